/*
 * Runs all SQLite work over one writing connection and a pool of read-only ones. A write job is
 * queued by runDurably(), which blocks while commitLoop() runs the whole queue inside one
 * transaction and reports each outcome. A read job runs on the caller's own thread, which read()
 * ties to a pooled connection through a thread-local lease. handle() consults that lease, so the
 * same query code works in both settings. Two mutexes guard the job queue and the reader pool, and
 * a third guards the writing connection.
 */
#include "server/Database.h"

#include <stdexcept>

namespace server {
namespace {

// Readers beyond this many wait for one to come free; each holds its own page cache.
constexpr size_t kMaxReaders = 16;

// Names the database as well as the connection, so a lease from one Database is not mistaken for a
// lease from another on the same thread.
struct ReadLease {
    const Database* owner = nullptr;
    sqlite3* conn = nullptr;
};
thread_local ReadLease tlsLease;

}  // namespace

Statement::Statement(sqlite3* db, const char* sql) : db_(db) {
    // On failure SQLite leaves stmt_ null, so nothing is left to finalize although the destructor
    // does not run after this throw.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("prepare: ") + sqlite3_errmsg(db));
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

// Indexes start at 1, as in SQLite; bindAll() shifts its zero-based positions to match.
Statement& Statement::bind(int index, const SqlValue& v) {
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::nullptr_t>(v)) {
        rc = sqlite3_bind_null(stmt_, index);
    } else if (const auto* i = std::get_if<int64_t>(&v)) {
        rc = sqlite3_bind_int64(stmt_, index, *i);
    } else {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the value may be a temporary that is
        // gone before step().
        const auto& s = std::get<std::string>(v);
        rc =
            sqlite3_bind_text(stmt_, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) throw std::runtime_error(std::string("bind: ") + sqlite3_errmsg(db_));
    return *this;
}

Statement& Statement::bindAll(const std::vector<SqlValue>& values) {
    for (size_t i = 0; i < values.size(); ++i) bind(static_cast<int>(i + 1), values[i]);
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("step: ") + sqlite3_errmsg(db_));
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    // Resetting keeps the old bindings, so they are cleared separately; a parameter not bound
    // again then reads as NULL. The return code only repeats an error that step() has already
    // thrown.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

bool Statement::isNull(int col) const {
    return sqlite3_column_type(stmt_, col) == SQLITE_NULL;
}
int64_t Statement::getInt(int col) const {
    return sqlite3_column_int64(stmt_, col);
}

std::string Statement::getText(int col) const {
    // The text is fetched before its length because this call may convert the column, and the byte
    // count must be that of the converted text. Using the count also keeps embedded zero bytes.
    const auto* p = sqlite3_column_text(stmt_, col);
    if (!p) return {};
    return std::string(reinterpret_cast<const char*>(p),
                       static_cast<size_t>(sqlite3_column_bytes(stmt_, col)));
}

std::optional<std::string> Statement::getOptText(int col) const {
    if (isNull(col)) return std::nullopt;
    return getText(col);
}

Database::Database(const std::string& path) : path_(path) {
    // SQLite's memory statistics take one process-wide lock on every allocation, which makes
    // the reader connections queue behind each other; nothing here reads those statistics.
    // (Refused, harmlessly, once SQLite is already initialised.)
    static const int memstatusOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)memstatusOff;
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before the close. The handle is
        // null when SQLite could not even allocate it.
        const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("open " + path + ": " + msg);
    }
    sqlite3_busy_timeout(db_, 5000);
    exec("PRAGMA journal_mode=WAL;");
    exec("PRAGMA synchronous=FULL;");
    // SQLite keeps this setting per connection, not in the file, so it has to be made at every
    // open.
    exec("PRAGMA foreign_keys=ON;");
    createSchema();
    // Started last, so the thread finds the connection configured and the schema in place.
    committer_ = std::thread([this] { commitLoop(); });
}

// Joining comes before closing because commitLoop() still works off the jobs already queued. Only
// idle readers are closed here, so no read() may be in progress.
Database::~Database() {
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    committer_.join();
    for (sqlite3* r : idleReaders_) sqlite3_close(r);
    sqlite3_close(db_);
}

sqlite3* Database::handle() {
    return tlsLease.owner == this ? tlsLease.conn : db_;
}

void Database::read(const std::function<void()>& job) {
    // A nested call shares the outer transaction and its view of the data. Taking a second
    // connection instead could deadlock once all readers are held by threads waiting for another.
    if (tlsLease.owner == this) return job();  // already reading on this thread
    sqlite3* conn = nullptr;
    {
        std::unique_lock<std::mutex> lock(readersMutex_);
        readerFree_.wait(lock, [&] { return !idleReaders_.empty() || openReaders_ < kMaxReaders; });
        if (!idleReaders_.empty()) {
            conn = idleReaders_.back();
            idleReaders_.pop_back();
        } else {
            // The slot is counted under the lock, so the slow open can happen outside it without
            // exceeding the cap.
            ++openReaders_;
        }
    }
    if (!conn) {
        if (sqlite3_open_v2(path_.c_str(), &conn, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            sqlite3_close(conn);
            // Gives the reserved slot back and wakes a waiter, which may then try to open a
            // connection itself.
            std::lock_guard<std::mutex> lock(readersMutex_);
            --openReaders_;
            readerFree_.notify_one();
            throw std::runtime_error("open reader: " + path_);
        }
        sqlite3_busy_timeout(conn, 5000);
    }
    // Declared before End and so destroyed after it: the transaction is over before the connection
    // returns to the pool. It also returns the connection when BEGIN fails.
    struct Return {
        Database& db;
        sqlite3* conn;
        ~Return() {
            tlsLease = {};
            std::lock_guard<std::mutex> lock(db.readersMutex_);
            db.idleReaders_.push_back(conn);
            db.readerFree_.notify_one();
        }
    } giveBack{*this, conn};
    tlsLease = {this, conn};
    // One read transaction: every statement of the job sees the same commit.
    if (sqlite3_exec(conn, "BEGIN;", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("begin read: ") + sqlite3_errmsg(conn));
    struct End {
        sqlite3* conn;
        ~End() { sqlite3_exec(conn, "COMMIT;", nullptr, nullptr, nullptr); }
    } end{conn};
    job();
}

// The Job lives on this stack frame, and the wait keeps it alive while the commit thread holds its
// address. Do not call this while holding mutex(), which the commit thread needs, or from inside a
// job, where that thread would wait for itself.
void Database::runDurably(const std::function<void()>& job) {
    Job j{&job, nullptr};
    {
        std::unique_lock<std::mutex> lock(queueMutex_);
        if (stopping_) throw std::runtime_error("database closing");
        queue_.push_back(&j);
        queued_.notify_one();
        // All callers share this condition variable, so each checks its own flag after a wake-up.
        finished_.wait(lock, [&] { return j.done; });
    }
    if (j.error) std::rethrow_exception(j.error);
}

void Database::commitLoop() {
    for (;;) {
        std::deque<Job*> batch;
        {
            std::unique_lock<std::mutex> lock(queueMutex_);
            queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping with nothing left
            // Takes everything queued so far; jobs arriving during this commit form the next
            // group.
            batch.swap(queue_);
        }
        std::exception_ptr commitError;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            try {
                exec("BEGIN IMMEDIATE;");
                for (Job* j : batch) {
                    // The savepoint isolates a job: if the second of three throws, its changes are
                    // undone, the other two still commit, and only its caller gets the exception.
                    exec("SAVEPOINT job;");
                    try {
                        (*j->fn)();
                        exec("RELEASE job;");
                    } catch (...) {
                        j->error = std::current_exception();
                        // Rolling back to a savepoint leaves it open, so the RELEASE after it is
                        // needed to remove it.
                        exec("ROLLBACK TO job;");
                        exec("RELEASE job;");
                    }
                }
                exec("COMMIT;");
            } catch (...) {
                commitError = std::current_exception();
                // The result is ignored because SQLite may already have ended the transaction
                // itself after some errors.
                sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
            }
        }
        {
            std::lock_guard<std::mutex> lock(queueMutex_);
            for (Job* j : batch) {
                // Nothing of a group whose commit failed was kept: every job in it fails.
                if (commitError)
                    j->error = std::make_exception_ptr(std::runtime_error("commit failed"));
                // Once this is set and the lock released, the caller may return and destroy the
                // Job, so nothing may touch the batch's pointers afterwards.
                j->done = true;
            }
        }
        finished_.notify_all();
    }
}

// Works on the writing connection even when the thread is inside read(); it does not go through
// handle().
void Database::exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw std::runtime_error("exec: " + msg);
    }
}

// Runs at each open, so every statement tolerates what already exists; a changed column here does
// not alter an existing table. Seeding sqlite_sequence with 100000 makes the first user id 100001.
// The partial unique index admits a notice once per recipient and leaves mails without a notice
// unrestricted.
void Database::createSchema() {
    exec(R"SQL(
BEGIN;
CREATE TABLE IF NOT EXISTS parlo_users (
  user_id TEXT PRIMARY KEY,
  display_name TEXT,
  image_url TEXT NOT NULL,
  password_hash TEXT);
CREATE TABLE IF NOT EXISTS parlo_contacts (
  owner TEXT NOT NULL REFERENCES parlo_users(user_id),
  contact TEXT NOT NULL REFERENCES parlo_users(user_id),
  PRIMARY KEY (owner, contact));
CREATE TABLE IF NOT EXISTS parlo_tokens (
  token_hash TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES parlo_users(user_id),
  created_at INTEGER NOT NULL,
  revoked INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS parlo_messages (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  from_user TEXT NOT NULL,
  to_user TEXT NOT NULL,
  kind TEXT NOT NULL,
  text TEXT NOT NULL,
  url_parameter TEXT NOT NULL,
  image_url TEXT NOT NULL,
  sent_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS users (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  parlo_user_id TEXT UNIQUE REFERENCES parlo_users(user_id),
  token_hash TEXT,
  career TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  last_login_at INTEGER,
  gem INTEGER NOT NULL DEFAULT 0,
  coin INTEGER NOT NULL DEFAULT 0,
  heart INTEGER NOT NULL DEFAULT 0);
INSERT INTO sqlite_sequence (name, seq)
  SELECT 'users', 100000 WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'users');
CREATE TABLE IF NOT EXISTS plays (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id INTEGER NOT NULL REFERENCES users(id),
  score INTEGER NOT NULL,
  played_at INTEGER NOT NULL,
  week_start INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS plays_by_week ON plays (week_start, user_id, score);
CREATE TABLE IF NOT EXISTS heart_log (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id INTEGER NOT NULL REFERENCES users(id),
  heart_count INTEGER NOT NULL,
  fluctuation INTEGER NOT NULL,
  reason TEXT NOT NULL,
  logged_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS notices (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  title TEXT NOT NULL,
  item_id INTEGER NOT NULL,
  number INTEGER NOT NULL,
  starts_at INTEGER NOT NULL,
  ends_at INTEGER);
CREATE TABLE IF NOT EXISTS mails (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  to_user INTEGER NOT NULL REFERENCES users(id),
  kind TEXT NOT NULL,
  from_user INTEGER REFERENCES users(id),
  notice_id INTEGER REFERENCES notices(id),
  item_id INTEGER NOT NULL,
  number INTEGER NOT NULL,
  was_present INTEGER NOT NULL DEFAULT 0,
  request_id INTEGER,
  created_at INTEGER NOT NULL,
  listed_at INTEGER,
  delivered_at INTEGER,
  opened_at INTEGER);
CREATE INDEX IF NOT EXISTS mails_by_user ON mails (to_user, opened_at);
CREATE UNIQUE INDEX IF NOT EXISTS mails_notice_once ON mails (to_user, notice_id) WHERE notice_id IS NOT NULL;
CREATE TABLE IF NOT EXISTS prize_claims (
  user_id INTEGER NOT NULL REFERENCES users(id),
  week_start INTEGER NOT NULL,
  place INTEGER NOT NULL,
  amount INTEGER NOT NULL,
  claimed_at INTEGER NOT NULL,
  PRIMARY KEY (user_id, week_start));
COMMIT;
)SQL");
}

// Autocommit is off exactly while a transaction is open, which is how nesting is detected.
// Savepoints may share the name "tx", since SQLite resolves a name to the most recent one.
Transaction::Transaction(Database& db)
    : db_(db), nested_(sqlite3_get_autocommit(db.handle()) == 0) {
    db_.exec(nested_ ? "SAVEPOINT tx;" : "BEGIN IMMEDIATE;");
}

Transaction::~Transaction() {
    if (done_) return;
    if (nested_) {
        // Calls SQLite directly because exec() throws, and a throw from a destructor would end the
        // process.
        sqlite3_exec(db_.handle(), "ROLLBACK TO tx; RELEASE tx;", nullptr, nullptr, nullptr);
    } else {
        sqlite3_exec(db_.handle(), "ROLLBACK;", nullptr, nullptr, nullptr);
    }
}

void Transaction::commit() {
    // When nested, this only merges the changes into the outer transaction, which can still undo
    // them. If the statement throws, done_ stays false and the destructor rolls back.
    db_.exec(nested_ ? "RELEASE tx;" : "COMMIT;");
    done_ = true;
}

}  // namespace server
