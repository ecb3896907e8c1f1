#pragma once
// One SQLite connection shared by the request threads behind a mutex. WAL journal with
// synchronous=FULL: a reply is sent only after its transaction is on disk.
#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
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

    sqlite3* handle() { return db_; }
    std::mutex& mutex() { return mutex_; }
    void exec(const char* sql);
    int64_t lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
    int changes() const { return sqlite3_changes(db_); }

private:
    void createSchema();
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

// BEGIN IMMEDIATE .. COMMIT; rolls back unless commit() ran (an exception leaves nothing).
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void commit();

private:
    Database& db_;
    bool done_ = false;
};

}  // namespace server
