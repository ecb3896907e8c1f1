// Reading the server's replies: shapes as sent, and shapes the server should never send.
#include "game/net/Replies.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "game/net/HttpClientHelper.h"

namespace {

// Parse copies strings into the document's own memory, so the result does not depend on the
// literal. Malformed JSON is not reported here.
rapidjson::Document parse(const char* json) {
    rapidjson::Document d;
    d.Parse(json);
    return d;
}

// Entries are looked up by the keys "0", "1" and so on until one is missing. Key "2" is absent, so
// "3" is never reached and two entries remain. Scores are strings that may hold thousands
// separators: "1,500" reads as 1500.
TEST(Replies, RankingReadsNumberedEntriesUpToTheFirstGap) {
    auto d = parse(R"({"my_ranking_score":{"game_user_id":"1","score":"1,500"},
        "0":{"game_user_id":"2","score":"900"},"1":{"game_user_id":"3","score":"40"},
        "3":{"game_user_id":"4","score":"7"}})");
    Replies::RankingReply r = Replies::ranking(d);
    EXPECT_TRUE(r.isObject);
    EXPECT_FALSE(r.hasError);
    ASSERT_TRUE(r.mine);
    EXPECT_EQ(r.mine->gameUserId, "1");
    EXPECT_EQ(r.mine->score, 1500);
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[0].gameUserId, "2");
    EXPECT_EQ(r.entries[1].score, 40);
}

TEST(Replies, RankingOfOtherShapes) {
    struct Case {
        const char* json;
        bool isObject, hasError, hasMine;
        std::size_t entries;
    };
    // An error member counts by its presence, even when null. Ids and scores must be strings, so a
    // numeric one makes its entry unreadable. An unreadable "0" ends the list just as a gap does,
    // which is why the valid "1" after it is not counted. A null display name does not spoil an
    // entry.
    const Case cases[] = {
        {R"({"my_ranking_score":null})", true, false, false, 0},
        {R"({"error":"no_ranking"})", true, true, false, 0},
        {R"({"error":null,"my_ranking_score":null})", true, true, false, 0},
        {R"([{"game_user_id":"1","score":"3"}])", false, false, false, 0},
        {R"("text")", false, false, false, 0},
        {R"({"my_ranking_score":{"game_user_id":1,"score":"3"},"0":{"game_user_id":"2","score":5}})",
         true, false, false, 0},
        {R"({"my_ranking_score":[],"0":[],"1":{"game_user_id":"2","score":"5"}})", true, false,
         false, 0},
        {R"({"0":{"game_user_id":"2","score":"5","parlo_display_name":null}})", true, false, false,
         1},
    };
    for (const Case& c : cases) {
        auto d = parse(c.json);
        Replies::RankingReply r = Replies::ranking(d);
        // A failed row prints its JSON and the loop goes on, so one run shows every shape that is
        // misread.
        EXPECT_EQ(r.isObject, c.isObject) << c.json;
        EXPECT_EQ(r.hasError, c.hasError) << c.json;
        EXPECT_EQ(r.mine.has_value(), c.hasMine) << c.json;
        EXPECT_EQ(r.entries.size(), c.entries) << c.json;
    }
}

TEST(Replies, ScalarReplies) {
    EXPECT_EQ(Replies::bootMaxHeart(parse(R"({"max_heart":"1,000"})")), 1000);
    // A number in place of the string is refused, not converted.
    EXPECT_EQ(Replies::bootMaxHeart(parse(R"({"max_heart":5})")), std::nullopt);
    EXPECT_EQ(Replies::bootMaxHeart(parse(R"([])")), std::nullopt);
    EXPECT_EQ(Replies::newGameUserId(parse(R"({"game_user_id":"100007"})")), "100007");
    EXPECT_EQ(Replies::newGameUserId(parse(R"({"game_user_id":null})")), std::nullopt);
    // The prize is read from the first element of an array. An empty array, an error object or an
    // element that is not an object all mean no prize.
    EXPECT_EQ(Replies::prizeNumber(parse(R"([{"number":"2,000"}])")), 2000);
    EXPECT_EQ(Replies::prizeNumber(parse(R"([])")), std::nullopt);
    EXPECT_EQ(Replies::prizeNumber(parse(R"({"error":"no_prize"})")), std::nullopt);
    EXPECT_EQ(Replies::prizeNumber(parse(R"([7])")), std::nullopt);
}

// Null text fields read as empty strings, but a contact needs its follower id: the entry with only
// a game id and the bare 7 are skipped, leaving one of three.
TEST(Replies, UpdateAndPlayUserList) {
    auto d = parse(R"({"parlo_user":{"user_id":"pl_hana","display_name":null,"image_url":"u"},
        "parlo_address":[{"follower_parlo_user_id":"pl_ren","game_user_id":null,"parlo_display_name":"れん",
        "parlo_image_url":null},{"game_user_id":"3"},7]})");
    auto u = Replies::update(d);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->self.parloUserId, "pl_hana");
    EXPECT_EQ(u->self.displayName, "");
    ASSERT_EQ(u->contacts.size(), 1u);
    EXPECT_EQ(u->contacts[0].gameUserId, "");
    EXPECT_EQ(u->contacts[0].displayName, "れん");
    EXPECT_FALSE(Replies::update(parse(R"({"error":"no_parlo_user"})")));
    EXPECT_FALSE(Replies::update(parse(R"({"parlo_user":"x"})")));
    // A default-constructed document holds null, as when nothing has been parsed into it; reading
    // it must give no result instead of failing on a member lookup.
    rapidjson::Document null;
    EXPECT_FALSE(Replies::update(null));

    auto ids = Replies::playUserList(
        parse(R"([{"parlo_user_id":"a"},{"parlo_user_id":3},{},"b",{"parlo_user_id":"c"}])"));
    ASSERT_TRUE(ids);
    // Only the first and last of the five elements are objects with a string id. The rest are
    // skipped without rejecting the list, and the order is kept.
    EXPECT_EQ(*ids, (std::vector<std::string>{"a", "c"}));
    EXPECT_FALSE(Replies::playUserList(parse(R"({"parlo_user_id":"a"})")));
}

}  // namespace

namespace {

// A parser that recurses once per level would need 500000 nested calls for this body, so
// parseReply has to work without recursion.
TEST(Replies, DeeplyNestedReplyParsesWithoutExhaustingTheStack) {
    const std::size_t depth = 500000;
    const std::string body = std::string(depth, '[') + std::string(depth, ']');
    rapidjson::Document d;
    EXPECT_TRUE(HttpClientHelper::parseReply(body, d));
    EXPECT_TRUE(d.IsArray());
    // The document is valid JSON but an array at the top, so both readers must turn it down.
    EXPECT_FALSE(Replies::update(d));
    EXPECT_FALSE(Replies::ranking(d).isObject);
    rapidjson::Document broken;
    // An object key must be a string, so the second brace is already an error, and parseReply has
    // to report it.
    EXPECT_FALSE(HttpClientHelper::parseReply(std::string(depth, '{'), broken));
}

}  // namespace
