// Every endpoint through the request helper against the real stand-in server with its demo
// world: the bodies the game builds are accepted, the replies have the shapes the game reads,
// and the contacts refresh and the ranking land in the local cache as the screens list them.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/io/SettingsStore.h"
#include "game/app/AppConfig.h"
#include "game/net/FormBody.h"
#include "game/net/HelperFixture.h"
#include "game/net/LocalDatabase.h"
#include "game/net/Replies.h"
#include "game/net/RequestBodies.h"

namespace nettest {
namespace {

// Each test starts its own server on a database file in the fixture's directory, so scores, claims
// and mail left by one test are not seen by the next. Tests talk to it through ok() when a call
// must succeed, or through exchange() directly when a refusal is expected.
class EndpointsTest : public HelperTest {
  protected:
    // The base SetUp comes first because the database path is built from dir_. The server must be
    // running before its root is handed to Urls. A failed ASSERT here also keeps the test body
    // from running.
    void SetUp() override {
        HelperTest::SetUp();
        ASSERT_TRUE(server_.start(dir_.string() + "/server.db", true));
        Urls::setApiRoot(server_.apiRoot());
        LocalDatabase::reset();
    }
    // An exchange that must end in the callback with no error dialog.
    rapidjson::Document ok(const std::string& url, const std::string& body) {
        Exchange e = exchange(url, body);
        // These are EXPECT and not ASSERT because an ASSERT returns without a value, which does
        // not compile in a function that returns a Document. Printing the url and body tells which
        // of the many calls failed.
        EXPECT_EQ(e.calls, 1) << url << " " << body;
        EXPECT_EQ(errorDialog(), nullptr) << url << " " << body;
        // Closing the dialog even after a failure keeps it from being counted against the next
        // exchange.
        closeErrorDialog();
        rapidjson::Document d;
        // The deep copy uses d's own allocator, so the returned document stays valid after the
        // exchange and its memory are gone.
        d.CopyFrom(e.first, d.GetAllocator());
        return d;
    }
    // Success without data is exactly {}; null, [] or an object with members does not count.
    bool isEmptyObject(const rapidjson::Value& v) { return v.IsObject() && v.MemberCount() == 0; }

    StandInServer server_;
};

// The steps form one session and their order matters: the player has no weekly score until CLEAR
// is sent, and the present ids handed to BOX come from the LIST reply before it.
TEST_F(EndpointsTest, DemoPlayerThroughEveryEndpoint) {
    const std::string icon = AppConfig::instance().get("icon_url");

    auto boot = ok(Urls::BOOT, "");
    // A missing or unreadable value becomes 0 and so fails the check along with a real zero.
    EXPECT_GT(Replies::bootMaxHeart(boot).value_or(0), 0);

    // The messenger stand-in hands a token for the demo account; registering with it continues
    // はな.
    auto login = ok(server_.root() + "parlo/api/login",
                    "user_id=pl_hana&password=" +
                        FormBody::encode(AppConfig::instance().get("parlo_demo_password")));
    auto token = Replies::textMember(login, "token");
    ASSERT_TRUE(token);
    auto reg = ok(Urls::NEW, RequestBodies::registration(*token));
    ASSERT_EQ(Replies::newGameUserId(reg), "100001");
    const std::string id = "100001";

    EXPECT_TRUE(isEmptyObject(ok(Urls::LOGIN, RequestBodies::login(id, 3, 1200, 5))));

    // Contacts refresh: the reply's contacts and who of them plays, into the local cache.
    auto update = Replies::update(ok(Urls::UPDATE, RequestBodies::gameUserId(id)));
    ASSERT_TRUE(update);
    EXPECT_EQ(update->self.parloUserId, "pl_hana");
    EXPECT_EQ(update->contacts.size(), 13u);
    // The player's own entry gets its game id here, before the write, because the ranking below is
    // expected to list a row with this id.
    update->self.gameUserId = id;
    LocalDatabase::writeContacts(update->self, update->contacts);
    auto players = Replies::playUserList(ok(Urls::PLAYUSERLIST, RequestBodies::gameUserId(id)));
    ASSERT_TRUE(players);
    // 11 of the 13 contacts play, which leaves the two that the next test finds as contacts to
    // invite.
    EXPECT_EQ(players->size(), 11u);
    LocalDatabase::markInstalled(*players);

    // This week's ranking: はな has not played yet; her friends are listed.
    auto ranking = Replies::ranking(ok(Urls::RANKING, RequestBodies::gameUserId(id)));
    EXPECT_TRUE(ranking.isObject);
    EXPECT_FALSE(ranking.hasError);
    // No own entry is expected yet; the same request after CLEAR must return one.
    EXPECT_FALSE(ranking.mine);
    EXPECT_EQ(ranking.entries.size(), 11u);
    // The reply leaves the player out, so the row with score 0 is added by hand. With the 11
    // friends that makes the 12 rows expected back from the cache.
    std::vector<LocalDatabase::RankingEntry> rows{{id, 0}};
    for (const auto& r : ranking.entries) rows.push_back({r.gameUserId, r.score});
    LocalDatabase::replaceRankings(rows);
    auto listed = LocalDatabase::rankingList();
    ASSERT_EQ(listed.size(), 12u);
    // The apostrophe would end a quoted SQL literal if a name were pasted into a statement
    // unescaped, so finding this name whole shows that it passed through server and cache intact.
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(),
                            [](const auto& r) { return r.displayName == "O'Brien"; }));
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(),
                            [&](const auto& r) { return r.gameUserId == id; }));

    auto old = Replies::ranking(ok(Urls::OLD_RANKING, RequestBodies::gameUserId(id)));
    // Last week has an entry for the player although this week does not. It is asserted because
    // the next line dereferences it.
    ASSERT_TRUE(old.mine);
    EXPECT_GT(old.mine->score, 0);
    ASSERT_FALSE(old.entries.empty());
    EXPECT_FALSE(old.entries[0].displayName.empty());

    EXPECT_TRUE(isEmptyObject(ok(Urls::CLEAR, RequestBodies::clear(id, 12000))));
    auto after = Replies::ranking(ok(Urls::RANKING, RequestBodies::gameUserId(id)));
    ASSERT_TRUE(after.mine);
    // The score sent by CLEAR must come back unchanged as the player's own score for this week.
    EXPECT_EQ(after.mine->score, 12000);

    // One heart spent out of three: the body carries the change -1 and the 2 that remain. The log
    // row read next holds -1 in heart_count and 2 in fluctuation.
    EXPECT_TRUE(isEmptyObject(ok(Urls::HEART, RequestBodies::heart(id, -1, 3 - 1, "gameStart"))));
    // Reading the server's database directly checks what was stored, which the empty reply cannot
    // show. Descending id with LIMIT 1 picks the newest row.
    EXPECT_EQ(query(dir_.string() + "/server.db",
                    "SELECT heart_count, fluctuation, reason FROM heart_log WHERE user_id = 100001 "
                    "ORDER BY id DESC LIMIT 1"),
              "-1|2|gameStart");

    auto mail = ok(Urls::LIST, RequestBodies::list(id));
    ASSERT_TRUE(mail.IsObject());
    for (const char* kind : {"present", "request", "advertising"}) {
        // Presence is asserted before indexing, because rapidjson's operator[] requires the member
        // to exist.
        ASSERT_TRUE(mail.HasMember(kind)) << kind;
        EXPECT_TRUE(mail[kind].IsArray()) << kind;
    }
    std::vector<int> presents;
    // The reply carries ids as strings while the box body takes integers; std::stoi throws on an
    // id that does not start with a number, which fails the test.
    for (const auto& p : mail["present"].GetArray())
        presents.push_back(std::stoi(p["id"].GetString()));
    EXPECT_EQ(presents.size(), 6u);
    EXPECT_TRUE(isEmptyObject(ok(Urls::RECEIVE, RequestBodies::receive(id))));
    EXPECT_TRUE(isEmptyObject(ok(Urls::BOX, RequestBodies::box(id, presents, "present"))));

    EXPECT_TRUE(isEmptyObject(ok(Urls::PRESENT, RequestBodies::present(icon, id, "100002", -1))));
    EXPECT_TRUE(isEmptyObject(ok(Urls::REQUEST, RequestBodies::request(icon, id, "100003"))));
    EXPECT_TRUE(isEmptyObject(ok(
        Urls::INVITATION,
        RequestBodies::invitation(AppConfig::instance().get("share_link"), icon, id, "pl_ren"))));
    EXPECT_EQ(Replies::prizeNumber(ok(Urls::PRIZE, RequestBodies::gameUserId(id))), 1000);
    // Once per week: the second claim pays nothing.
    EXPECT_EQ(Replies::prizeNumber(ok(Urls::PRIZE, RequestBodies::gameUserId(id))), std::nullopt);
}

// The cache keeps marks the server does not send: who was invited and when a friend was last
// asked. A second refresh writes the same contacts again and must leave those marks alone.
TEST_F(EndpointsTest, SecondContactsRefreshKeepsStatusFlags) {
    auto login = ok(server_.root() + "parlo/api/login",
                    "user_id=pl_hana&password=" +
                        FormBody::encode(AppConfig::instance().get("parlo_demo_password")));
    auto reg = ok(Urls::NEW,
                  RequestBodies::registration(Replies::textMember(login, "token").value_or("")));
    const std::string id = Replies::newGameUserId(reg).value_or("");
    // Both replies are needed for a full refresh: one for the contacts, one for who plays. An
    // ASSERT that fails in here leaves only the lambda, not the test.
    auto refresh = [&] {
        auto update = Replies::update(ok(Urls::UPDATE, RequestBodies::gameUserId(id)));
        ASSERT_TRUE(update);
        update->self.gameUserId = id;
        LocalDatabase::writeContacts(update->self, update->contacts);
        LocalDatabase::markInstalled(
            Replies::playUserList(ok(Urls::PLAYUSERLIST, RequestBodies::gameUserId(id)))
                .value_or(std::vector<std::string>{}));
    };
    refresh();
    const auto toInvite = LocalDatabase::contactsToInvite(id);
    ASSERT_EQ(toInvite.size(), 2u);  // the two contacts who do not play
    LocalDatabase::setInvited(toInvite[0].parloUserId);
    const auto friends = LocalDatabase::friendsToRequest(id, 1000);
    ASSERT_EQ(friends.size(), 11u);
    // The stamp 5000 lies after the limit 1000 passed to friendsToRequest, so this friend must
    // drop out of the list.
    LocalDatabase::setRequestDatetime(5000, friends[0].parloUserId);
    refresh();
    // One of two contacts is now invited and one of eleven friends asked, leaving 1 and 10. Had
    // the refresh cleared the marks, the counts would be back at 2 and 11.
    EXPECT_EQ(LocalDatabase::contactsToInvite(id).size(), 1u);
    EXPECT_EQ(LocalDatabase::friendsToRequest(id, 1000).size(), 10u);
}

// The first id belongs to no player. The second decodes to "1&x", so it is no plain number, and
// the encoded ampersand must not be taken for a separator between fields.
TEST_F(EndpointsTest, RefusalsOfTheServerReachTheErrorDialog) {
    for (const std::string& body :
         {std::string("game_user_id=999999"), std::string("game_user_id=1%26x")}) {
        Exchange e = exchange(Urls::CLEAR, body + "&score=1");
        EXPECT_EQ(e.calls, 0) << body;  // a JSON refusal never reaches the handler
        EXPECT_NE(errorDialog(), nullptr) << body;
        closeErrorDialog();
    }
}

}  // namespace
}  // namespace nettest
