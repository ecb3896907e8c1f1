// Every endpoint's body and reply shape, as the game reads them.
#include <cctype>

#include "ServerFixture.h"

using namespace servertest;

namespace {

// Every test gets a fresh demo world with the clock pinned to the same moment, so the ids, weekly
// scores and mail counts expected below are fixed numbers. A change to the demo data or to this
// date changes them.
class Endpoints : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        startServer(true, localTime(2026, 12, 23, 12, 0, 0));  // a Wednesday
    }
};

bool isDigits(const std::string& s) {
    // all_of is true for an empty range, so the empty text is refused first. The lambda takes
    // unsigned char because isdigit is undefined for negative values.
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "YYYY-MM-DD HH:MM:SS"
bool isDateText(const std::string& s) {
    // A 'd' stands for any digit and every other character for itself: "2026-12-23 12:00:00"
    // passes, while a 'T' in place of the space fails at index 10. Only the shape is checked, not
    // the ranges of month or hour.
    const std::string shape = "dddd-dd-dd dd:dd:dd";
    if (s.size() != shape.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(s[i])) : s[i] != shape[i])
            return false;
    return true;
}

}  // namespace

// Follows one new guest from registration through login, a heart change and the two profile calls.
// The id from the "new" reply goes into each later body, which is why that status is asserted and
// not merely expected.
TEST_F(Endpoints, AccountsAnswerWithTheMembersTheGameReads) {
    Reply boot = api("boot", "");
    ASSERT_EQ(boot.status, 200);
    expectShape(boot.json, {{"max_heart", J::Text}});
    EXPECT_STREQ(boot.json["max_heart"].GetString(), "5");

    Reply guest = api("new", "token=&career=Android");
    ASSERT_EQ(guest.status, 200);
    expectShape(guest.json, {{"game_user_id", J::Text}});
    const std::string guestId = guest.json["game_user_id"].GetString();
    EXPECT_TRUE(isDigits(guestId));
    // newGuest registers a second time with the same body, so equal ids would mean that the server
    // had recognised the first guest again.
    EXPECT_NE(guestId, newGuest()) << "every guest registration is a new account";

    Reply login = api("login", "game_user_id=" + guestId + "&gem=50&coin=1000&heart=5");
    EXPECT_EQ(login.status, 200);
    EXPECT_TRUE(login.json.IsObject());
    Reply heart =
        api("heart", "game_user_id=" + guestId + "&heart_count=-1&fluctuation=4&reason=gameStart");
    EXPECT_EQ(heart.status, 200);
    EXPECT_TRUE(heart.json.IsObject());

    // A guest has no Parlo profile: the reply says so by leaving "parlo_user" out.
    Reply guestUpdate = api("update", "game_user_id=" + guestId);
    ASSERT_EQ(guestUpdate.status, 200);
    EXPECT_FALSE(guestUpdate.json.HasMember("parlo_user"));
    Reply guestFriends = api("playUserList", "game_user_id=" + guestId);
    // The list is the bare top-level array, and a guest gets an empty one rather than an error or
    // an object.
    ASSERT_TRUE(guestFriends.json.IsArray());
    EXPECT_EQ(guestFriends.json.Size(), 0u);
}

TEST_F(Endpoints, ParloPlayerGetsProfileContactsAndPlayingFriends) {
    const std::string id = loginParlo("pl_hana");
    EXPECT_EQ(id, kHana) << "the Parlo account continues its existing game account";

    Reply up = api("update", "game_user_id=" + id);
    ASSERT_EQ(up.status, 200);
    expectShape(up.json, {{"parlo_user", J::Object}, {"parlo_address", J::Array}});
    expectShape(up.json["parlo_user"],
                {{"user_id", J::Text}, {"display_name", J::TextOrNull}, {"image_url", J::Text}});
    EXPECT_STREQ(up.json["parlo_user"]["user_id"].GetString(), "pl_hana");
    EXPECT_STREQ(up.json["parlo_user"]["display_name"].GetString(), "はな");
    // A map makes the comparison independent of the order of the contacts. "-" stands in for a
    // null game_user_id, a contact who has no game account.
    std::map<std::string, std::string> gameIds;
    for (const auto& c : up.json["parlo_address"].GetArray()) {
        expectShape(c, {{"follower_parlo_user_id", J::Text},
                        {"game_user_id", J::TextOrNull},
                        {"parlo_display_name", J::TextOrNull},
                        {"parlo_image_url", J::TextOrNull}});
        gameIds[c["follower_parlo_user_id"].GetString()] =
            c["game_user_id"].IsNull() ? "-" : c["game_user_id"].GetString();
    }
    EXPECT_EQ(gameIds, (std::map<std::string, std::string>{{"pl_aoi", "-"},
                                                           {"pl_kuma", kKuma},
                                                           {"pl_mitsu", kMitsu},
                                                           {"pl_obrien", kOBrien},
                                                           {"pl_ren", "-"},
                                                           {"pl_suzu", kSuzu},
                                                           {"pl_hachi", "100006"},
                                                           {"pl_momo", "100007"},
                                                           {"pl_yuzu", "100008"},
                                                           {"pl_sora", "100009"},
                                                           {"pl_kaede", "100010"},
                                                           {"pl_riku", "100011"},
                                                           {"pl_nana", "100012"}}));

    Reply players = api("playUserList", "game_user_id=" + id);
    ASSERT_TRUE(players.json.IsArray());
    // These are the contacts above without the two marked "-", pl_aoi and pl_ren: 13 contacts, 11
    // of them playing.
    std::set<std::string> playing;
    for (const auto& p : players.json.GetArray()) {
        expectShape(p, {{"parlo_user_id", J::Text}});
        playing.insert(p["parlo_user_id"].GetString());
    }
    EXPECT_EQ(playing, (std::set<std::string>{"pl_kuma", "pl_mitsu", "pl_obrien", "pl_suzu",
                                              "pl_hachi", "pl_momo", "pl_yuzu", "pl_sora",
                                              "pl_kaede", "pl_riku", "pl_nana"}));
}

TEST_F(Endpoints, RankingsListFriendsFromZeroWithScoresAsTexts) {
    // The lower score is sent second on purpose: a server that kept the latest result would answer
    // 7000 and fail the check for 9000.
    ASSERT_EQ(api("clear", std::string("game_user_id=") + kHana + "&score=9000").status, 200);
    ASSERT_EQ(api("clear", std::string("game_user_id=") + kHana + "&score=7000").status, 200);

    Reply r = api("ranking", std::string("game_user_id=") + kHana);
    ASSERT_EQ(r.status, 200);
    ASSERT_TRUE(r.json.IsObject());
    EXPECT_FALSE(r.json.HasMember("error"));
    expectShape(r.json["my_ranking_score"], {{"game_user_id", J::Text}, {"score", J::Text}});
    EXPECT_STREQ(r.json["my_ranking_score"]["score"].GetString(), "9000")
        << "the week's best, not the last";
    // Friends who play, best first; one who has not played this week shows 0.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"100006", "14500"}, {kKuma, "11300"},   {kMitsu, "8800"},   {"100007", "7200"},
        {kSuzu, "6400"},     {"100008", "5100"}, {"100009", "3300"}, {"100010", "2100"},
        {kOBrien, "0"},      {"100011", "0"},    {"100012", "0"}};
    // The 11 friends sit under the names "0" to "10" of the same object as my_ranking_score, which
    // makes 12 members.
    EXPECT_EQ(r.json.MemberCount(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i) {
        // The places are member names and not array indexes, so the number has to be turned into
        // text for the lookup.
        const auto& e = r.json[std::to_string(i).c_str()];
        expectShape(e, {{"game_user_id", J::Text}, {"score", J::Text}});
        EXPECT_EQ(e["game_user_id"].GetString(), expected[i].first);
        EXPECT_EQ(e["score"].GetString(), expected[i].second);
    }

    // Last week's entries also carry a name and an image, both always texts here, where the
    // contact list allows null.
    Reply old = api("oldRanking", std::string("game_user_id=") + kHana);
    ASSERT_EQ(old.status, 200);
    // The named list keeps its backing array alive as long as `entry` itself, so it can be passed
    // to expectShape several times.
    const std::initializer_list<std::pair<const char*, J>> entry = {{"game_user_id", J::Text},
                                                                    {"score", J::Text},
                                                                    {"parlo_display_name", J::Text},
                                                                    {"parlo_image_url", J::Text}};
    expectShape(old.json["my_ranking_score"], entry);
    EXPECT_STREQ(old.json["my_ranking_score"]["score"].GetString(), "12000");
    // Last week only the friends who played take a place (suzu did not).
    EXPECT_EQ(old.json.MemberCount(), 4u);
    // Three friends and the player's own entry account for the four members counted above.
    for (const char* k : {"0", "1", "2"}) expectShape(old.json[k], entry);
    EXPECT_STREQ(old.json["0"]["score"].GetString(), "15200");
    EXPECT_STREQ(old.json["2"]["parlo_display_name"].GetString(), "O'Brien");

    Reply prize = api("prize", std::string("game_user_id=") + kHana);
    ASSERT_EQ(prize.status, 200);
    ASSERT_TRUE(prize.json.IsArray());
    // Asserted, because reading prize.json[0] needs an element to be there.
    ASSERT_EQ(prize.json.Size(), 1u);
    expectShape(prize.json[0], {{"number", J::Text}});
    // The amount is a text with a thousands separator, so a plain "1000" would fail.
    EXPECT_STREQ(prize.json[0]["number"].GetString(), "1,000") << "second place last week";
}

// Checks the three kinds of mail in one reply and gathers their ids in a single set, so that an id
// shared between two kinds shows up as a smaller count at the end.
TEST_F(Endpoints, MailListCarriesPresentsRequestsAndNoticesAsTexts) {
    Reply r = api("list", std::string("list=all&game_user_id=") + kHana);
    ASSERT_EQ(r.status, 200);
    expectShape(r.json, {{"present", J::Array}, {"request", J::Array}, {"advertising", J::Array}});
    std::set<std::string> ids;
    // Ordinary presents, an answer to a request and a present sent back.
    ASSERT_EQ(r.json["present"].Size(), 6u);
    // A multiset, because it matters how often each kind occurs: four "0", one "1" and one "2".
    std::multiset<std::string> kinds;
    for (const auto& p : r.json["present"].GetArray()) {
        expectShape(p, {{"id", J::Text},
                        {"present_at", J::Text},
                        {"game_user_id", J::Text},
                        {"was_present", J::Text},
                        {"request_id", J::TextOrNull}});
        EXPECT_TRUE(isDateText(p["present_at"].GetString())) << p["present_at"].GetString();
        kinds.insert(p["was_present"].GetString());
        // Both sides are truth values: request_id must be null exactly when was_present is not
        // "1". For "1" the right side is false, so an id has to be present; for "0" and "2" it has
        // to be null.
        EXPECT_EQ(p["request_id"].IsNull(), std::string(p["was_present"].GetString()) != "1");
        ids.insert(p["id"].GetString());
    }
    EXPECT_EQ(kinds, (std::multiset<std::string>{"0", "0", "0", "0", "1", "2"}));
    ASSERT_EQ(r.json["request"].Size(), 1u);
    expectShape(r.json["request"][0],
                {{"id", J::Text}, {"request_at", J::Text}, {"game_user_id", J::Text}});
    EXPECT_STREQ(r.json["request"][0]["game_user_id"].GetString(), kSuzu);
    ids.insert(r.json["request"][0]["id"].GetString());
    // Notices come as an array of arrays, with the server's item codes 1 coins, 2 jewels, 3 lives.
    ASSERT_EQ(r.json["advertising"].Size(), 1u);
    // The outer array holds one element, which is itself the array of notices, hence the second
    // index in the loop below.
    ASSERT_TRUE(r.json["advertising"][0].IsArray());
    std::set<std::string> items;
    for (const auto& n : r.json["advertising"][0].GetArray()) {
        expectShape(n, {{"advertising_id", J::Text},
                        {"advertising_at", J::Text},
                        {"item_id", J::Text},
                        {"number", J::Text}});
        items.insert(n["item_id"].GetString());
        ids.insert(n["advertising_id"].GetString());
    }
    EXPECT_EQ(items, (std::set<std::string>{"1", "2", "3"}));
    // Six presents and one request leave four ids for the notices. As those show only three item
    // codes, two notices give the same kind of item.
    EXPECT_EQ(ids.size(), 11u) << "the game groups mails by id, so ids never repeat across kinds";

    // Runs after the checks above, since receiving may change what the list holds. The box call
    // then names an id taken from that earlier list.
    EXPECT_EQ(api("receive", std::string("receive=all&game_user_id=") + kHana).status, 200);
    EXPECT_EQ(
        api("box", std::string("game_user_id=") + kHana + "&id[]=" + *ids.begin() + "&box=all")
            .status,
        200);
}

// Sends each kind of social message once, with presents in two variants, and requires a JSON
// object from all of them.
TEST_F(Endpoints, SocialSendsAnswerWithJsonObjects) {
    // The addresses go in unescaped, with their colons and slashes, so the server has to accept
    // such values in a form body.
    const std::string ret =
        "url_parameter=quorvel://x-callback-url/1.0/acceptTranslation&image_url=http://"
        "127.0.0.1:8765/static/icon.png";
    // The second present puts the same address parameters at the end of the body, so their
    // position must not matter. The invitation names its target by Parlo id, because pl_ren has no
    // game account whose id could be sent.
    const std::vector<std::pair<std::string, std::string>> calls = {
        {"present",
         ret + "&game_user_id=" + kHana + "&present_game_user_id=" + kKuma + "&was_present=0"},
        {"present", std::string("game_user_id=") + kHana + "&present_game_user_id=" + kMitsu +
                        "&was_present=2&image_url=http://127.0.0.1:8765/static/icon.png"
                        "&url_parameter=quorvel://x-callback-url/1.0/acceptTranslation"},
        {"request", ret + "&game_user_id=" + kHana + "&request_game_user_id=" + kSuzu},
        {"invitation",
         "url_parameter=http://127.0.0.1:8765/share&image_url=http://127.0.0.1:8765/static/icon.png"
         "&game_user_id=" +
             std::string(kHana) + "&invitation_parlo_user_id=pl_ren"},
    };
    for (const auto& [piece, body] : calls) {
        Reply r = api(piece, body);
        // EXPECT lets the loop go on after a failure, and the piece in the message tells which
        // call it was.
        EXPECT_EQ(r.status, 200) << piece << ": " << r.body;
        EXPECT_TRUE(r.json.IsObject()) << piece << " must answer with a non-empty JSON body";
    }
}
