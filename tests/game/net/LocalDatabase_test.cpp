// The local cache on a real SQLite file in a temporary writable directory.
#include "game/net/LocalDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "game/net/NetFixture.h"

namespace {

namespace DB = LocalDatabase;

class LocalDatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = (std::filesystem::temp_directory_path() / ("quorvel-db-" + std::to_string(getpid())))
                   .string();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::FileUtils::getInstance()->setWritablePath(dir_);
        DB::reset();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The player (game id 100, messenger id pl_me) and three friends A 9000, B 7000, the player
    // 5000.
    void seedRanking() {
        DB::writeContacts(
            {"pl_me", "100", "me", "u_me"},
            {{"pl_a", "101", "A", "u_a"}, {"pl_b", "102", "B", "u_b"}, {"pl_c", "", "C", ""}});
        DB::markInstalled({"pl_a", "pl_b"});
        DB::replaceRankings({{"100", 5000}, {"101", 9000}, {"102", 7000}});
    }

    static std::string readBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void writeBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    std::string dir_;
};

TEST_F(LocalDatabaseTest, FileIsSaveDbInTheWritableDirectory) {
    EXPECT_EQ(DB::path(), dir_ + "/save.db");
    EXPECT_TRUE(std::filesystem::exists(DB::path()));
}

TEST_F(LocalDatabaseTest, TablesHaveTheColumnsOtherScreensRead) {
    const std::pair<const char*, const char*> tables[] = {
        {"contacts",
         "parlo_user_id|varchar(30)|NULL|1\ngame_user_id|varchar(30)|NULL|0\n"
         "parlo_display_name|varchar(30)|NULL|0\nparlo_image_url|text|NULL|0"},
        {"contact_status",
         "parlo_user_id|varchar(30)|NULL|1\ninstall_flg|integer|0|0\ninvitation_flg|integer|0|0\n"
         "request_datetime|integer|0|0\npresent_datetime|integer|0|0"},
        {"rankings", "game_user_id|varchar(30)|NULL|1\nhigh_score|integer|0|0"},
        {"receiveds", "id|integer|NULL|0\ntype|integer|NULL|0"},
        {"mails",
         "id|integer|NULL|1\ntype|integer|NULL|0\nlog_id|integer|NULL|0\nreceive_flg|integer|0|0\n"
         "datetime|integer|0|0\nitem_id|integer|0|0\nnumber|integer|0|0\nfrom_user_id|varchar(30)|"
         "NULL|0\n"
         "was_present|integer|0|0\nrequest_id|integer|0|0"},
    };
    for (const auto& [table, columns] : tables) {
        EXPECT_EQ(
            nettest::query(
                DB::path(),
                std::string("SELECT name, lower(type), dflt_value, pk FROM pragma_table_info('") +
                    table + "')"),
            columns)
            << table;
    }
    EXPECT_EQ(nettest::query(
                  DB::path(),
                  "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"),
              "0");
}

TEST_F(LocalDatabaseTest, ApostropheNameIsStoredAndListedUnchanged) {
    DB::writeContacts({"pl_me", "100", "me", ""},
                      {{"pl_o", "105", "O'Brien'); DROP TABLE contacts;--", "u'o"}});
    DB::markInstalled({"pl_o"});
    DB::replaceRankings({{"100", 10}, {"105", 20}});
    auto rows = DB::rankingList();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].displayName, "O'Brien'); DROP TABLE contacts;--");
    EXPECT_EQ(rows[0].imageUrl, "u'o");
    EXPECT_EQ(rows[0].parloUserId, "pl_o");
}

TEST_F(LocalDatabaseTest, SecondContactsRefreshKeepsStatusFlagsAndTimes) {
    DB::writeContacts({"pl_me", "100", "me", ""},
                      {{"pl_a", "101", "A", ""}, {"pl_r", "", "R", ""}});
    DB::markInstalled({"pl_a"});
    DB::setInvited("pl_r");
    DB::setRequestDatetime(1700000000, "pl_a");
    DB::setPresentDatetime(1700000100, "pl_a");
    DB::replaceRankings({{"100", 1}, {"101", 2}});

    DB::writeContacts({"pl_me", "100", "me", ""},
                      {{"pl_a", "101", "A2", ""}, {"pl_r", "", "R", ""}});
    auto rows = DB::rankingList();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].displayName, "A2");
    EXPECT_EQ(rows[0].presentDatetime, 1700000100);
    EXPECT_TRUE(DB::contactsToInvite("100").empty());  // pl_r stays invited
    EXPECT_TRUE(
        DB::friendsToRequest("100", 1700000000).empty());  // asked at that time, not before it
    EXPECT_EQ(DB::friendsToRequest("100", 1700000001).size(), 1u);
}

TEST_F(LocalDatabaseTest, EmptyContactListLeavesOnlyThePlayersOwnRow) {
    seedRanking();
    DB::writeContacts({"pl_me", "100", "me", ""}, {});
    auto rows = DB::rankingList();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].gameUserId, "100");
}

TEST_F(LocalDatabaseTest, RankingListJoinsPlayersWhoPlayBestFirstWithThePlayer) {
    seedRanking();
    auto rows = DB::rankingList();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].gameUserId, "101");
    EXPECT_EQ(rows[1].gameUserId, "102");
    EXPECT_EQ(rows[2].gameUserId, "100");
    EXPECT_EQ(rows[2].highScore, 5000);
    auto invite = DB::contactsToInvite("100");
    ASSERT_EQ(invite.size(), 1u);
    EXPECT_EQ(invite[0].parloUserId, "pl_c");
    DB::setInvited("pl_c");
    EXPECT_TRUE(DB::contactsToInvite("100").empty());
}

TEST_F(LocalDatabaseTest, FirstRowReachedCountsPlacesAndEqualScores) {
    seedRanking();
    const struct {
        int score;
        int position;
        int rivalScore;
    } cases[] = {
        {9500, 1, 9000}, {9000, 1, 9000}, {7000, 2, 7000}, {5500, 3, 5000}, {5000, 3, 5000}};
    for (const auto& c : cases) {
        auto row = DB::firstRowReachedBy(c.score);
        ASSERT_TRUE(row) << c.score;
        EXPECT_EQ(row->position, c.position) << c.score;
        EXPECT_EQ(row->highScore, c.rivalScore) << c.score;
    }
    EXPECT_EQ(DB::firstRowReachedBy(7000)->displayName, "B");
    EXPECT_FALSE(DB::firstRowReachedBy(4999));
}

TEST_F(LocalDatabaseTest, GuestRowsAndSocialClear) {
    DB::writeGuest({"", "200", "ゲスト", ""});
    DB::writeGuest({"", "200", "ゲスト", ""});
    auto rows = DB::rankingList();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].highScore, 0);
    DB::replaceRankings({{"200", 300}});
    DB::writeGuest({"", "200", "ゲスト", ""});  // insert-or-ignore keeps the score
    EXPECT_EQ(DB::rankingList()[0].highScore, 300);
    DB::clearSocial();
    EXPECT_TRUE(DB::rankingList().empty());
}

TEST_F(LocalDatabaseTest, MailsListedOncePerLogNewestFirstUntilReceived) {
    seedRanking();
    DB::insertMails({{1, 10, 100, 1, 50, "101", 0, 0},
                     {1, 10, 100, 1, 50, "101", 0, 0},
                     {2, 11, 300, 3, 1, "102", 0, 7},
                     {3, 12, 200, 2, 5, "", 0, 0}});
    auto mails = DB::mailList();
    ASSERT_EQ(mails.size(), 3u);
    EXPECT_EQ(mails[0].logId, 11);
    EXPECT_EQ(mails[0].displayName, "B");
    EXPECT_EQ(mails[0].requestId, 7);
    EXPECT_EQ(mails[1].logId, 12);
    EXPECT_EQ(mails[1].gameUserId, "");
    DB::markReceived(mails[0].id);
    EXPECT_EQ(DB::mailList().size(), 2u);
    std::vector<int> ids;
    for (const auto& m : DB::mailList()) ids.push_back(m.id);
    DB::markReceived(ids);
    // Receiving the listed row of the duplicated log 10 receives its other copy too.
    EXPECT_TRUE(DB::mailList().empty());
    EXPECT_EQ(nettest::query(DB::path(), "SELECT count(*) FROM mails WHERE receive_flg = 0"), "0");
}

TEST_F(LocalDatabaseTest, ReceivingOneCopyReceivesOnlyItsOwnTypeAndLog) {
    DB::insertMails({{0, 20, 100, 2, 1, "101", 0, 0},
                     {0, 20, 100, 2, 1, "101", 0, 0},
                     {2, 20, 100, 0, 9, "", 0, 0},
                     {0, 21, 100, 2, 1, "101", 0, 0}});
    DB::markReceived(1);
    EXPECT_EQ(nettest::query(DB::path(), "SELECT id, receive_flg FROM mails ORDER BY id"),
              "1|1\n2|1\n3|0\n4|0");
}

// A reply's mails are kept whole or not at all: a row refused in any slice of the insert
// leaves the table as it was, and the caller hears of it.
TEST_F(LocalDatabaseTest, MailsAreStoredWholeOrNotAtAll) {
    struct Case {
        const char* name;
        int refusedLogId;  // 0: nothing refused
        bool stored;
        const char* rows;
    };
    const Case cases[] = {
        {"first slice", 1, false, "0"},
        {"last slice", 100, false, "0"},
        {"nothing refused", 0, true, "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DB::reset();
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(DB::path().c_str(), &raw), SQLITE_OK);
        const std::string trigger =
            "CREATE TRIGGER refuse BEFORE INSERT ON mails WHEN NEW.log_id = " +
            std::to_string(c.refusedLogId) + " BEGIN SELECT RAISE(ABORT, 'full'); END;";
        EXPECT_EQ(sqlite3_exec(raw, trigger.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);

        std::vector<DB::NewMail> mails;
        for (int i = 1; i <= 100; ++i) mails.push_back({2, i, i, 0, 1, "", 0, 0});
        EXPECT_EQ(DB::insertMails(mails), c.stored);
        EXPECT_EQ(nettest::query(DB::path(), "SELECT count(*) FROM mails"), c.rows);
        // The file takes writes again afterwards: no transaction was left open.
        ASSERT_EQ(sqlite3_open(DB::path().c_str(), &raw), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw, "DROP TRIGGER refuse;", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
        EXPECT_TRUE(DB::insertMails({{2, 500, 1, 0, 1, "", 0, 0}}));
    }
}

TEST_F(LocalDatabaseTest, ResetEmptiesEveryTableCreateKeepsRows) {
    seedRanking();
    DB::createTables();
    EXPECT_EQ(DB::rankingList().size(), 3u);
    DB::reset();
    EXPECT_TRUE(DB::rankingList().empty());
}

// A save.db that a crash, a full disk or a person damaged: the first use of the cache in a run
// keeps the file aside, says so in one line naming it, and goes on with empty tables.
TEST_F(LocalDatabaseTest, DamagedFileIsKeptAsideAndTheCacheStartsEmpty) {
    seedRanking();
    std::vector<DB::NewMail> mails;
    for (int i = 1; i <= 400; ++i) mails.push_back({1, i, i, 1, 1, "pl_a", 0, 0});
    DB::insertMails(mails);
    const std::string sound = readBytes(DB::path());
    ASSERT_GT(sound.size(), 4u * 4096);

    std::string pageOverwritten = sound;
    std::fill(pageOverwritten.begin() + 2 * 4096, pageOverwritten.begin() + 3 * 4096, '\xab');
    std::string headerBroken = sound;
    headerBroken.replace(0, 16, "not a database!!");
    const std::pair<const char*, std::string> cases[] = {
        {"text", std::string(600, 'x')},
        {"header", headerBroken},
        {"page", pageOverwritten},
        {"truncated", sound.substr(0, sound.size() / 2 + 100)},
    };
    int n = 0;
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // A fresh directory per case: each is a new run's first look at its file.
        const std::string dir = dir_ + "/run" + std::to_string(++n);
        std::filesystem::create_directories(dir);
        engine::FileUtils::getInstance()->setWritablePath(dir);
        writeBytes(DB::path(), bytes);

        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(DB::rankingList().empty());
        const std::string said = ::testing::internal::GetCapturedStderr();

        std::vector<std::string> aside;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().starts_with("save.db.corrupt-"))
                aside.push_back(e.path().string());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0]), bytes);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(DB::path() + " is damaged"), std::string::npos) << said;
        EXPECT_NE(said.find(aside[0]), std::string::npos) << said;

        // The rebuilt cache has every table and works.
        seedRanking();
        EXPECT_EQ(DB::rankingList().size(), 3u);
        DB::insertMails({{1, 1, 1, 1, 1, "pl_a", 0, 0}});
        EXPECT_EQ(DB::mailList().size(), 1u);
    }
}

TEST_F(LocalDatabaseTest, UnopenableFileSkipsEveryOperation) {
    std::filesystem::remove(DB::path());
    std::filesystem::create_directories(DB::path());  // a directory where the file should be
    DB::reset();
    seedRanking();
    EXPECT_FALSE(DB::insertMails({{1, 1, 1, 1, 1, "", 0, 0}}));
    EXPECT_TRUE(DB::rankingList().empty());
    EXPECT_FALSE(DB::firstRowReachedBy(100000));
    EXPECT_TRUE(DB::mailList().empty());
}

}  // namespace
