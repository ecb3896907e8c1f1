#pragma once
// One writing SQLite connection shared by the request threads, and a few reading ones. WAL
// journal with synchronous=FULL: a reply is sent only after its transaction is on disk. Write
// work goes through runDurably(), which groups the jobs that arrive while the disk is busy into
// one commit, so the cost of a sync is shared instead of paid per request. Read work goes
// through read(): WAL lets a reader see the last commit while the writer works, so reads
// neither queue behind the commit thread nor take the writer's mutex.
#include <sqlite3.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace server {

using SqlValue = std::variant<std::nullptr_t, int64_t, std::string>;

class Statement {
  public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const SqlValue& v);
    Statement& bindAll(const std::vector<SqlValue>& values);
    // True while a row is available.
    bool step();
    // Runs to completion; throws on failure.
    void run();
    void reset();

    bool isNull(int col) const;
    int64_t getInt(int col) const;
    std::string getText(int col) const;
    std::optional<std::string> getOptText(int col) const;

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

class Database {
  public:
    // Opens (creating) the file and the schema; throws std::runtime_error on failure.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The writing connection, or the reader connection while this thread is inside read().
    sqlite3* handle();
    // Held by whoever uses the connection; runDurably() takes it on its own thread.
    std::mutex& mutex() { return mutex_; }
    // Runs `job` on the commit thread inside the current group's transaction and returns once
    // that transaction is committed. An exception from `job` undoes only its own changes and
    // is rethrown here; a failed commit throws std::runtime_error.
    void runDurably(const std::function<void()>& job);
    // Runs `job` on this thread with handle() pointing at a read-only connection of its own;
    // exceptions from `job` pass through.
    void read(const std::function<void()>& job);
    void exec(const char* sql);
    int64_t lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
    int changes() const { return sqlite3_changes(db_); }

  private:
    struct Job {
        const std::function<void()>* fn;
        std::exception_ptr error;
        bool done = false;
    };
    void createSchema();
    void commitLoop();

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::mutex queueMutex_;
    std::condition_variable queued_;
    std::condition_variable finished_;
    std::deque<Job*> queue_;
    bool stopping_ = false;
    std::thread committer_;

    std::string path_;
    std::mutex readersMutex_;
    std::condition_variable readerFree_;
    std::vector<sqlite3*> idleReaders_;
    size_t openReaders_ = 0;
};

// BEGIN IMMEDIATE .. COMMIT, or a savepoint when a transaction is already open (inside
// runDurably); rolls back unless commit() ran, so an exception leaves nothing behind.
class Transaction {
  public:
    explicit Transaction(Database& db);
    ~Transaction();
    void commit();

  private:
    Database& db_;
    bool nested_ = false;
    bool done_ = false;
};

}  // namespace server
