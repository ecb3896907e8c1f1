// After a play: the ranking-up search on the local cache, the score submission to the real
// stand-in server and the profile credited on its reply.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/network/HttpClient.h"
#include "engine/network/LoopbackHttpServer.h"
#include "game/app/AppConfig.h"
#include "game/app/GameConst.h"
#include "game/app/UserDataKeys.h"
#include "game/net/LocalDatabase.h"
#include "game/net/NetFixture.h"
#include "game/net/Urls.h"
#include "game/play/GameMainScene.h"
#include "game/play/PlaySceneFixture.h"

namespace nettest {
namespace {

namespace K = UserDataKeys;

// A started play scene with its settings, cache and any server database in the test's own
// directory. Tests call the scene's submission methods directly, without playing a game through,
// then tick until the reply has had its effect.
class SubmissionTest : public playtest::PlaySceneTest {
  protected:
    // The writable path is set before the config is loaded, the cache reset and the scene started,
    // so files resolved through it afterwards land in the test directory.
    void SetUp() override {
        PlaySceneTest::SetUp();
        engine::FileUtils::getInstance()->setWritablePath(dir_.string());
        ASSERT_TRUE(AppConfig::instance().load(configPath()));
        LocalDatabase::reset();
        scene = start();
    }
    // The HTTP client goes before the base class takes down the play, so no late reply meets a
    // scene that is gone.
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        PlaySceneTest::TearDown();
    }
    engine::SettingsStore& store() { return engine::SettingsStore::getInstance(); }
    // Ticks frames until the condition holds, at most 5000 times with a pause of at least 1 ms
    // each, so a lost reply fails the test instead of hanging it. The condition is asked once more
    // at the end so that the last tick counts too.
    bool pumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Friends A 9000 and B 7000 and the player (game id 100) with last week's 5000.
    void seedRanking() {
        // By score the order is A, B, player, which puts the player at place 3.
        LocalDatabase::writeContacts({"pl_me", "100", "わたし", "u_me"},
                                     {{"pl_a", "101", "A", "u_a"}, {"pl_b", "102", "B", "u_b"}});
        LocalDatabase::replaceRankings({{"100", 5000}, {"101", 9000}, {"102", 7000}});
        store().setStringForKey(K::USER_DISPLAY_NAME, "わたし");
        store().setStringForKey(K::USER_IMAGE_URL, "u_me");
    }
    // What one play earns: one level, no experience, 30 coins collected plus 1000 more, and 3 life
    // points. The final score here equals the one passed for submission.
    static GameScoreData creditRecord() {
        GameScoreData r;
        r.setFinalScore(12000);
        r.setDelta_level(1);
        r.setDelta_exp(0);
        r.setGameCoinsNumber(30);
        r.setDelta_coins(1000);
        r.setDelta_lifePoints(3);
        return r;
    }

    GameMainScene* scene = nullptr;
};

// The highest row whose score the play reaches gives the new place, and it is announced only if it
// is better than the stored one. With 9500 the play passes A's 9000, so place 3 becomes 1 and A is
// the rival; with 5500 it reaches only the player's own 5000.
TEST_F(SubmissionTest, RankingUpAgainstTheCachedFriendsRanking) {
    seedRanking();
    const struct {
        int storedRank, finalScore;
        bool announced;
        int newRank, rankAfter;
    } cases[] = {
        {3, 7000, true, 2, 2},   // B reached: an equal score counts
        {3, 5500, false, 0, 3},  // only the player's own row is reached, at the same place
        {2, 8000, false, 0, 2},  // B at place 2 is no gain on place 2
        {3, 9500, true, 1, 1},  {3, 4000, false, 0, 3},  // no row reached
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finalScore);
        // All cases share one scene and store, and an announced case changes the stored place, so
        // it is set again each time. The record is new for the same reason.
        store().setIntegerForKey(K::SELF_RANKING, c.storedRank);
        GameScoreData record;
        scene->checkRankingUp(record, c.finalScore);
        const auto info = record.getRankingUpAnimationInfo();
        EXPECT_EQ(info.isEnabled, c.announced);
        EXPECT_EQ(store().getIntegerForKey(K::SELF_RANKING), c.rankAfter);
        // Without an announcement the record must stay unfilled, so no rival or place is left in
        // it.
        if (!c.announced) {
            EXPECT_EQ(info.myNewRank, 0);
            EXPECT_TRUE(info.rivalName.empty());
            continue;
        }
        EXPECT_EQ(info.myName, "わたし");
        EXPECT_EQ(info.myScore, c.finalScore);
        EXPECT_EQ(info.myOldRank, c.storedRank);
        EXPECT_EQ(info.myImageUrl, "u_me");
        EXPECT_EQ(info.myNewRank, c.newRank);
        EXPECT_EQ(info.rivalName, c.newRank == 2 ? "B" : "A");
        EXPECT_EQ(info.rivalScore, c.newRank == 2 ? 7000 : 9000);
        EXPECT_EQ(info.rivalImageUrl, c.newRank == 2 ? "u_b" : "u_a");
    }
}

TEST_F(SubmissionTest, WithoutAUsableCacheNothingIsAnnounced) {
    // The file is removed after SetUp has reset the cache, so the search finds no database. The
    // score 100000 is above every seeded score used elsewhere, so only the missing cache can hold
    // back an announcement.
    std::filesystem::remove(LocalDatabase::path());
    store().setIntegerForKey(K::SELF_RANKING, 3);
    GameScoreData record;
    scene->checkRankingUp(record, 100000);
    EXPECT_FALSE(record.getRankingUpAnimationInfo().isEnabled);
    EXPECT_EQ(store().getIntegerForKey(K::SELF_RANKING), 3);
    EXPECT_FALSE(std::filesystem::exists(LocalDatabase::path()));  // a read creates no file
}

TEST_F(SubmissionTest, BodyIsUserIdAndScore) {
    // This server answers {} to everything and records the requests, which lets the test compare
    // the exact path and body.
    quorvel_test::LoopbackHttpServer server([](const quorvel_test::LoopbackHttpServer::Request&) {
        return quorvel_test::LoopbackHttpServer::reply(200, "{}");
    });
    Urls::setApiRoot(server.url("/common/api/"));
    store().setStringForKey(K::USER_ID, "100");
    int menus = 0;
    scene->routes().menu = [&](GameScene_Base::SceneType, GameScene_Base::MenuPageType,
                               const GameScoreData*) {
        ++menus;
        return static_cast<engine::Scene*>(nullptr);
    };
    // The record is left at its defaults, so the 12000 in the body can only come from the second
    // argument.
    scene->sendDataAfterClear(GameScoreData(), 12000);
    // The menu route runs after the reply, so once it has been called the request is certain to be
    // recorded and requests[0] exists.
    ASSERT_TRUE(pumpUntil([&] { return menus == 1; }));
    const auto requests = server.requests();
    EXPECT_EQ(requests[0].target, "/common/api/clear/quorvel.json");
    EXPECT_EQ(requests[0].body, "game_user_id=100&score=12000");
}

// The credit adds to what is stored: level 4 + 1 = 5, experience 20 + 0 = 20, coins 500 + 30 +
// 1000 = 1530 and life points 2 + 3 = 5. Jewels have no part in the record and stay at 7.
TEST_F(SubmissionTest, ScoreReachesTheServerAndTheReplyCreditsTheProfile) {
    StandInServer server;
    ASSERT_TRUE(server.start((dir_ / "server.db").string(), true));
    Urls::setApiRoot(server.apiRoot());
    store().setStringForKey(K::USER_ID, "100001");
    store().setIntegerForKey(K::LEVEL, 4);
    store().setIntegerForKey(K::EXP, 20);
    store().setIntegerForKey(K::COINS, 500);
    store().setIntegerForKey(K::JEWELS, 7);
    store().setIntegerForKey(K::LIFE_POINTS, 2);
    GameScoreData handedToMenu;
    int menus = 0;
    scene->routes().menu = [&](GameScene_Base::SceneType from, GameScene_Base::MenuPageType page,
                               const GameScoreData* r) {
        EXPECT_EQ(from, GameScene_Base::SceneType::Main);
        EXPECT_EQ(page, GameScene_Base::MenuPageType::Score);
        ++menus;
        // The record is copied inside the callback, so the checks below do not depend on how long
        // the pointer stays valid.
        if (r) handedToMenu = *r;
        return static_cast<engine::Scene*>(nullptr);
    };
    // The flag is global, so it is cleared first to show that the call itself sets it.
    GameConst::restartFlag = false;

    scene->sendDataAfterClear(creditRecord(), 12000);
    EXPECT_TRUE(GameConst::restartFlag);  // at once, whatever the reply
    ASSERT_TRUE(pumpUntil([&] { return menus == 1; }));
    EXPECT_EQ(query((dir_ / "server.db").string(),
                    "SELECT score FROM plays WHERE user_id = 100001 ORDER BY id DESC LIMIT 1"),
              "12000");
    EXPECT_EQ(store().getIntegerForKey(K::LEVEL), 5);
    EXPECT_EQ(store().getIntegerForKey(K::EXP), 20);
    EXPECT_EQ(store().getIntegerForKey(K::COINS), 1530);
    EXPECT_EQ(store().getIntegerForKey(K::JEWELS), 7);
    EXPECT_EQ(store().getIntegerForKey(K::LIFE_POINTS), 5);
    EXPECT_EQ(handedToMenu.getFinalScore(), 12000);
    EXPECT_EQ(handedToMenu.getDelta_coins(), 1000);
}

// The profile is credited on the reply alone, so with none the coins stay at 500 and the menu is
// not opened. The weekly high score and place stored beforehand must not be rolled back either.
TEST_F(SubmissionTest, FailedSubmissionCreditsNothingAndKeepsWhatWasStored) {
    StandInServer server;
    ASSERT_TRUE(server.start((dir_ / "server.db").string(), true));
    Urls::setApiRoot(server.apiRoot());
    // Stopping after the root was taken leaves a well-formed address where nothing answers any
    // more.
    server.stop();
    store().setStringForKey(K::USER_ID, "100001");
    store().setIntegerForKey(K::COINS, 500);
    store().setIntegerForKey(K::WEEKLY_HIGH_SCROE, 12000);
    store().setIntegerForKey(K::SELF_RANKING, 2);
    int menus = 0;
    scene->routes().menu = [&](GameScene_Base::SceneType, GameScene_Base::MenuPageType,
                               const GameScoreData*) {
        ++menus;
        return static_cast<engine::Scene*>(nullptr);
    };
    scene->sendDataAfterClear(creditRecord(), 12000);
    // There is no event to wait for when nothing should happen, so a fixed 200 ticks give a wrong
    // credit or menu call time to show up.
    for (int i = 0; i < 200; ++i) {
        tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(store().getIntegerForKey(K::COINS), 500);
    EXPECT_EQ(store().getIntegerForKey(K::WEEKLY_HIGH_SCROE), 12000);
    EXPECT_EQ(store().getIntegerForKey(K::SELF_RANKING), 2);
}

}  // namespace
}  // namespace nettest
