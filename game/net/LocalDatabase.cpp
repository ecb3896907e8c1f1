#include "game/net/LocalDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStoreFile.h"
#include "game/net/LocalDatabaseStatements.h"

namespace S = LocalDatabaseStatements;

namespace LocalDatabase {

namespace {

// One open of the file for the length of one operation. Reads never create the file: a
// missing cache is simply empty.
enum class Access { Write, Read };

// The file last found sound in this run; checked again when it changes or a statement reports
// damage. Only the main thread uses the cache.
std::string checkedPath;

bool isDamage(int code) {
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

void createAll(sqlite3* db, bool empty);

// Whether an open file is a sound database; the reason in `why` when it is not. A file that
// cannot be read for another reason (busy, no permission) is not called damaged.
bool damaged(sqlite3* db, std::string& why) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1);", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    bool bad = false;
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        const std::string answer = text ? reinterpret_cast<const char*>(text) : "";
        if (answer != "ok") {
            bad = true;
            // The check's report may run over several lines; the message stays one.
            why = answer;
            std::replace(why.begin(), why.end(), '\n', ' ');
        }
    } else if (isDamage(rc)) {
        bad = true;
        why = sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    return bad;
}

class Handle {
  public:
    explicit Handle(Access access = Access::Write) {
        const std::string file = path();
        const int flags = access == Access::Write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                  : SQLITE_OPEN_READWRITE;
        if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
            return;
        }
        if (checkedPath == file) return;
        std::string why;
        if (damaged(db_, why)) {
            sqlite3_close(db_);
            db_ = nullptr;
            rebuild(file, why);
            return;
        }
        checkedPath = file;
    }
    ~Handle() { sqlite3_close(db_); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    explicit operator bool() const { return db_ != nullptr; }
    sqlite3* get() const { return db_; }
    // Whether the statements ran to their end.
    bool exec(const char* sql) const {
        return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

  private:
    // A damaged cache is kept aside for a person to look at (as the settings file is) and the
    // game goes on with empty tables: the server still holds everything the cache lists.
    void rebuild(const std::string& file, const std::string& why) {
        const std::string aside = engine::setFileAside(file);
        if (aside.empty()) {
            std::fprintf(stderr, "quorvel: %s is damaged (%s) and cannot be moved aside\n",
                         file.c_str(), why.c_str());
            return;
        }
        // A journal left beside the damaged file belongs to it, not to the new one.
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            std::rename((file + suffix).c_str(), (aside + suffix).c_str());
        std::fprintf(stderr, "quorvel: %s is damaged (%s); kept it as %s and started it empty\n",
                     file.c_str(), why.c_str(), aside.c_str());
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
            return;
        }
        createAll(db_, false);
        checkedPath = file;
    }

    sqlite3* db_ = nullptr;
};

// A prepared statement; an unusable one (prepare failed) makes every step a no-op.
class Statement {
  public:
    Statement(const Handle& db, const char* sql) {
        if (!db) return;
        const int rc = sqlite3_prepare_v2(db.get(), sql, -1, &stmt_, nullptr);
        if (rc != SQLITE_OK) {
            noteDamage(rc);
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
        }
    }
    Statement(const Handle& db, const std::string& sql) : Statement(db, sql.c_str()) {}
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return stmt_ != nullptr; }
    Statement& bind(int index, const std::string& text) {
        if (stmt_)
            sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, int value) {
        if (stmt_) sqlite3_bind_int(stmt_, index, value);
        return *this;
    }
    // True while a row is available.
    bool row() {
        if (!stmt_) return false;
        const int rc = sqlite3_step(stmt_);
        noteDamage(rc);
        return rc == SQLITE_ROW;
    }
    // Runs a write and makes the statement ready for the next group of values; whether the
    // write was made.
    bool run() {
        if (!stmt_) return false;
        const int rc = sqlite3_step(stmt_);
        noteDamage(rc);
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        return rc == SQLITE_DONE;
    }
    std::string text(int column) const {
        const unsigned char* p = sqlite3_column_text(stmt_, column);
        return p ? std::string(reinterpret_cast<const char*>(p),
                               static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                 : std::string();
    }
    int integer(int column) const { return sqlite3_column_int(stmt_, column); }

  private:
    // Damage found while working makes the next open check the file again.
    static void noteDamage(int code) {
        if (isDamage(code)) checkedPath.clear();
    }

    sqlite3_stmt* stmt_ = nullptr;
};

void createAll(sqlite3* db, bool empty) {
    const char* creates[] = {S::CREATE_CONTACTS, S::CREATE_CONTACT_STATUS, S::CREATE_RANKINGS,
                             S::CREATE_RECEIVEDS, S::CREATE_MAILS};
    const char* deletes[] = {S::DELETE_CONTACTS, S::DELETE_CONTACT_STATUS, S::DELETE_RANKINGS,
                             S::DELETE_RECEIVEDS, S::DELETE_MAILS};
    for (std::size_t i = 0; i < 5; ++i) {
        sqlite3_exec(db, creates[i], nullptr, nullptr, nullptr);
        if (empty) sqlite3_exec(db, deletes[i], nullptr, nullptr, nullptr);
    }
}

void writeContactRow(Statement& replace, const Contact& c) {
    replace.bind(1, c.parloUserId)
        .bind(2, c.gameUserId)
        .bind(3, c.displayName)
        .bind(4, c.imageUrl)
        .run();
}

// SQLite's smallest limit on bound values per statement is 999; lists go in slices below it.
constexpr std::size_t kValuesPerStatement = 500;

template <class T>
void inSlices(const Handle& db, const std::string& head, const std::vector<T>& values,
              const char* tail = "") {
    for (std::size_t start = 0; start < values.size(); start += kValuesPerStatement) {
        const std::size_t n = std::min(kValuesPerStatement, values.size() - start);
        std::string sql = head + "(";
        for (std::size_t i = 0; i < n; ++i) sql += i ? ",?" : "?";
        sql += ")";
        sql += tail;
        sql += ";";
        Statement st(db, sql);
        for (std::size_t i = 0; i < n; ++i) st.bind(static_cast<int>(i + 1), values[start + i]);
        st.run();
    }
}

}  // namespace

std::string path() {
    return engine::FileUtils::getInstance()->getWritablePath() + "save.db";
}

void reset() {
    Handle db;
    if (db) createAll(db.get(), true);
}

void createTables() {
    Handle db;
    if (db) createAll(db.get(), false);
}

void clearSocial() {
    Handle db;
    if (!db) return;
    db.exec(S::DELETE_CONTACTS);
    db.exec(S::DELETE_CONTACT_STATUS);
    db.exec(S::DELETE_RANKINGS);
}

void writeContacts(const Contact& self, const std::vector<Contact>& contacts) {
    Handle db;
    if (!db) return;
    db.exec(S::DELETE_CONTACTS);
    {
        Statement replace(db, S::REPLACE_CONTACT);
        writeContactRow(replace, self);
        for (const Contact& c : contacts) writeContactRow(replace, c);
    }
    Statement status(db, S::INSERT_CONTACT_STATUS);
    status.bind(1, self.parloUserId).bind(2, 1).run();
    for (const Contact& c : contacts) status.bind(1, c.parloUserId).bind(2, 0).run();
}

void markInstalled(const std::vector<std::string>& parloUserIds) {
    Handle db;
    if (!db) return;
    inSlices(db, "UPDATE contact_status SET install_flg = 1 WHERE parlo_user_id IN ", parloUserIds);
}

void writeGuest(const Contact& self) {
    Handle db;
    if (!db) return;
    {
        Statement replace(db, S::REPLACE_CONTACT);
        writeContactRow(replace, self);
    }
    Statement(db, S::INSERT_CONTACT_STATUS).bind(1, self.parloUserId).bind(2, 1).run();
    Statement(db, S::INSERT_RANKING).bind(1, self.gameUserId).bind(2, 0).run();
}

void clearRankings() {
    Handle db;
    if (db) db.exec(S::DELETE_RANKINGS);
}

void replaceRankings(const std::vector<RankingEntry>& rows) {
    Handle db;
    if (!db) return;
    Statement replace(db, S::REPLACE_RANKING);
    for (const RankingEntry& r : rows) replace.bind(1, r.gameUserId).bind(2, r.highScore).run();
}

std::vector<RankingListRow> rankingList() {
    std::vector<RankingListRow> out;
    Handle db(Access::Read);
    Statement st(db, S::SELECT_RANKING_LIST);
    while (st.row()) {
        out.push_back(
            {st.text(0), st.text(1), st.text(2), st.integer(3), st.integer(4), st.text(5)});
    }
    return out;
}

std::optional<ReachedRow> firstRowReachedBy(int finalScore) {
    Handle db(Access::Read);
    Statement st(db, S::SELECT_RANKING_UP);
    int position = 0;
    while (st.row()) {
        ++position;
        const int score = st.integer(2);
        if (score <= finalScore) return ReachedRow{position, st.text(0), st.text(1), score};
    }
    return std::nullopt;
}

std::vector<InviteCandidate> contactsToInvite(const std::string& selfGameUserId) {
    std::vector<InviteCandidate> out;
    Handle db(Access::Read);
    Statement st(db, S::SELECT_INVITE);
    st.bind(1, selfGameUserId);
    while (st.row()) out.push_back({st.text(0), st.text(1), st.text(2), st.text(3)});
    return out;
}

void setInvited(const std::string& parloUserId) {
    Handle db;
    Statement(db, S::UPDATE_INVITED).bind(1, parloUserId).run();
}

std::vector<RequestCandidate> friendsToRequest(const std::string& selfGameUserId, int before) {
    std::vector<RequestCandidate> out;
    Handle db(Access::Read);
    Statement st(db, S::SELECT_REQUESTABLE);
    st.bind(1, selfGameUserId).bind(2, before);
    while (st.row()) out.push_back({st.text(0), st.text(1), st.text(2), st.text(3)});
    return out;
}

void setRequestDatetime(int time, const std::string& parloUserId) {
    Handle db;
    Statement(db, S::UPDATE_REQUEST_DATETIME).bind(1, time).bind(2, parloUserId).run();
}

void setPresentDatetime(int time, const std::string& parloUserId) {
    Handle db;
    Statement(db, S::UPDATE_PRESENT_DATETIME).bind(1, time).bind(2, parloUserId).run();
}

bool insertMails(const std::vector<NewMail>& mails) {
    if (mails.empty()) return true;
    Handle db;
    if (!db) return false;
    // One statement of many rows (in slices below SQLite's limit on bound values), so that a
    // reply's mails are stored together or not at all.
    constexpr std::size_t kColumns = 8;
    constexpr std::size_t kRowsPerStatement = kValuesPerStatement / kColumns;
    if (!db.exec("BEGIN;")) return false;
    bool stored = true;
    for (std::size_t start = 0; stored && start < mails.size(); start += kRowsPerStatement) {
        const std::size_t n = std::min(kRowsPerStatement, mails.size() - start);
        std::string sql = S::INSERT_MAILS_HEAD;
        for (std::size_t i = 0; i < n; ++i)
            sql += i ? ",(?, ?, ?, ?, ?, ?, ?, ?)" : "(?, ?, ?, ?, ?, ?, ?, ?)";
        sql += ";";
        Statement insert(db, sql);
        for (std::size_t i = 0; i < n; ++i) {
            const NewMail& m = mails[start + i];
            const int k = static_cast<int>(i * kColumns);
            insert.bind(k + 1, m.type).bind(k + 2, m.logId).bind(k + 3, m.datetime);
            insert.bind(k + 4, m.itemId).bind(k + 5, m.number).bind(k + 6, m.fromUserId);
            insert.bind(k + 7, m.wasPresent).bind(k + 8, m.requestId);
        }
        stored = insert.run();
    }
    if (stored && db.exec("COMMIT;")) return true;
    // Slices already written must not stay without the rest of their reply.
    db.exec("ROLLBACK;");
    return false;
}

void markReceived(int id) {
    Handle db;
    Statement(db, S::UPDATE_RECEIVED).bind(1, id).run();
}

void markReceived(const std::vector<int>& ids) {
    Handle db;
    if (!db) return;
    inSlices(db, S::UPDATE_RECEIVED_LIST_HEAD, ids, ")");
}

std::vector<MailRow> mailList() {
    std::vector<MailRow> out;
    Handle db(Access::Read);
    Statement st(db, S::SELECT_MAIL_LIST);
    while (st.row()) {
        out.push_back({st.integer(0), st.integer(1), st.integer(2), st.integer(3), st.integer(4),
                       st.integer(5), st.integer(6), st.text(7), st.text(8), st.text(9),
                       st.integer(10)});
    }
    return out;
}

}  // namespace LocalDatabase
