// The ranking week starts on Monday 00:00 local time; last week's prize is paid once.
#include "ServerFixture.h"

using namespace servertest;

namespace {

// There is no SetUp here because each test picks its own starting moment and data.
class RankingWeek : public ServerFixture {
  protected:
    std::string body(const char* id) { return std::string("game_user_id=") + id; }
};

}  // namespace

TEST_F(RankingWeek, SundayNightBelongsToTheOldWeekAndMondayMidnightStartsANewOne) {
    const int64_t sundayLast = localTime(2026, 12, 27, 23, 59, 59);
    const int64_t mondayStart = localTime(2026, 12, 28, 0, 0, 0);
    startServer(false, sundayLast);
    const std::string me = newGuest();
    ASSERT_EQ(api("clear", "game_user_id=" + me + "&score=4200").status, 200);
    Reply same = api("oldRanking", "game_user_id=" + me);
    // The score belongs to the week still running, so the old ranking has nothing for this player
    // yet.
    EXPECT_TRUE(same.json["my_ranking_score"].IsNull()) << "Sunday 23:59:59 is still this week";

    pin(mondayStart);
    Reply old = api("oldRanking", "game_user_id=" + me);
    ASSERT_TRUE(old.json["my_ranking_score"].IsObject());
    EXPECT_STREQ(old.json["my_ranking_score"]["score"].GetString(), "4200");
    ASSERT_EQ(api("clear", "game_user_id=" + me + "&score=100").status, 200);
    // Seven days of 86400 seconds less one reach the following Sunday at 23:59:59, the last second
    // of the new week.
    pin(mondayStart + 7 * 86400 - 1);
    // The 100 played on Monday must not replace the 4200 until its own week is over.
    EXPECT_STREQ(
        api("oldRanking", "game_user_id=" + me).json["my_ranking_score"]["score"].GetString(),
        "4200")
        << "Monday's play opened the new week";
}

TEST_F(RankingWeek, NewWeekShowsTheParloPlayerWithoutAScore) {
    const int64_t wednesday = localTime(2026, 12, 23, 12, 0, 0);
    startServer(true, wednesday);
    ASSERT_EQ(api("clear", body(kHana) + "&score=5000").status, 200);
    // Shows that the score counts in the current week, so the null after the clock moves is due to
    // the new week.
    ASSERT_TRUE(api("ranking", body(kHana)).json["my_ranking_score"].IsObject());
    pin(localTime(2026, 12, 28, 0, 0, 0));
    Reply r = api("ranking", body(kHana));
    ASSERT_EQ(r.status, 200);
    EXPECT_TRUE(r.json["my_ranking_score"].IsNull());
    // The rows are members named by digits, not array elements. Players without a play in the new
    // week stay listed with a score of "0".
    for (const char* k : {"0", "1", "2", "3"})
        EXPECT_STREQ(r.json[k]["score"].GetString(), "0") << k;
    EXPECT_TRUE(api("ranking", body(newGuest().c_str())).json.HasMember("error"))
        << "a guest has no friends ranking";
}

TEST_F(RankingWeek, PrizeIsPaidOncePerPlayerAndWeekToTheTopThree) {
    const int64_t wednesday = localTime(2026, 12, 23, 12, 0, 0);
    startServer(true, wednesday);
    // Last week: mitsu 15200, hana 12000, kuma 9800, O'Brien 4300.
    const std::vector<std::pair<const char*, const char*>> paid = {
        {kMitsu, "2,000"}, {kHana, "1,000"}, {kKuma, "500"}};
    // A paid claim answers with an array and a repeated one with something else, both with status
    // 200, so the shape of the reply tells them apart. The amounts are text with a thousands
    // separator.
    for (const auto& [who, amount] : paid) {
        Reply first = api("prize", body(who));
        ASSERT_TRUE(first.json.IsArray()) << who << ": " << first.body;
        EXPECT_STREQ(first.json[0]["number"].GetString(), amount) << who;
        Reply again = api("prize", body(who));
        EXPECT_EQ(again.status, 200);
        EXPECT_FALSE(again.json.IsArray())
            << "a second claim in the same week pays nothing: " << again.body;
    }
    // Places count among each player's own friends: O'Brien's only friend is hana.
    Reply obrien = api("prize", body(kOBrien));
    ASSERT_TRUE(obrien.json.IsArray()) << obrien.body;
    // Against hana's 12000 his 4300 comes second, which pays 1,000, although he would be fourth in
    // the list above.
    EXPECT_STREQ(obrien.json[0]["number"].GetString(), "1,000");
    EXPECT_FALSE(api("prize", body(kSuzu)).json.IsArray()) << "no play last week, no prize";

    // The next week pays for the week that has just ended: kuma 11300, mitsu 8800, suzu 6400,
    // hana 100 -- hana is fourth among her friends and kuma first among his.
    ASSERT_EQ(api("clear", body(kHana) + "&score=100").status, 200);
    // One week on, the week of 23 December has become last week.
    pin(localTime(2026, 12, 30, 12, 0, 0));
    Reply fourth = api("prize", body(kHana));
    EXPECT_EQ(fourth.status, 200);
    EXPECT_FALSE(fourth.json.IsArray()) << "fourth place has no prize: " << fourth.body;
    // Kuma was already paid for the earlier week; the claim is counted per week, so he is paid
    // again here, once.
    Reply kuma = api("prize", body(kKuma));
    ASSERT_TRUE(kuma.json.IsArray()) << kuma.body;
    EXPECT_STREQ(kuma.json[0]["number"].GetString(), "2,000");
    EXPECT_FALSE(api("prize", body(kKuma)).json.IsArray());
}
