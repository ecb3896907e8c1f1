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

class SubmissionTest : public playtest::PlaySceneTest {
  protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        engine::FileUtils::getInstance()->setWritablePath(dir_.string());
        ASSERT_TRUE(AppConfig::instance().load(configPath()));
        LocalDatabase::reset();
        scene = start();
    }
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        PlaySceneTest::TearDown();
    }
    engine::SettingsStore& store() { return engine::SettingsStore::getInstance(); }
    bool pumpUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Friends A 9000 and B 7000 and the player (game id 100) with last week's 5000.
    void seedRanking() {
        LocalDatabase::writeContacts({"pl_me", "100", "わたし", "u_me"},
                                     {{"pl_a", "101", "A", "u_a"}, {"pl_b", "102", "B", "u_b"}});
        LocalDatabase::replaceRankings({{"100", 5000}, {"101", 9000}, {"102", 7000}});
        store().setStringForKey(K::USER_DISPLAY_NAME, "わたし");
        store().setStringForKey(K::USER_IMAGE_URL, "u_me");
    }
    // One level-up bought with 100 experience at level 4 (460 stored + 100 - 550 leaves 10).
    static GameScoreData creditRecord() {
        GameScoreData r;
        r.setFinalScore(12000);
        r.setExperiencePoints(100);
        r.setDelta_level(1);
        r.setDelta_exp(0);
        r.setGameCoinsNumber(30);
        r.setDelta_coins(1000);
        r.setDelta_lifePoints(3);
        return r;
    }

    GameMainScene* scene = nullptr;
};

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
        store().setIntegerForKey(K::SELF_RANKING, c.storedRank);
        GameScoreData record;
        scene->checkRankingUp(record, c.finalScore);
        const auto info = record.getRankingUpAnimationInfo();
        EXPECT_EQ(info.isEnabled, c.announced);
        EXPECT_EQ(store().getIntegerForKey(K::SELF_RANKING), c.rankAfter);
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
    std::filesystem::remove(LocalDatabase::path());
    store().setIntegerForKey(K::SELF_RANKING, 3);
    GameScoreData record;
    scene->checkRankingUp(record, 100000);
    EXPECT_FALSE(record.getRankingUpAnimationInfo().isEnabled);
    EXPECT_EQ(store().getIntegerForKey(K::SELF_RANKING), 3);
    EXPECT_FALSE(std::filesystem::exists(LocalDatabase::path()));  // a read creates no file
}

TEST_F(SubmissionTest, BodyIsUserIdAndScore) {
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
    scene->sendDataAfterClear(GameScoreData(), 12000);
    ASSERT_TRUE(pumpUntil([&] { return menus == 1; }));
    const auto requests = server.requests();
    EXPECT_EQ(requests[0].target, "/common/api/clear/quorvel.json");
    EXPECT_EQ(requests[0].body, "game_user_id=100&score=12000");
}

TEST_F(SubmissionTest, ScoreReachesTheServerAndTheReplyCreditsTheProfile) {
    StandInServer server;
    ASSERT_TRUE(server.start((dir_ / "server.db").string(), true));
    Urls::setApiRoot(server.apiRoot());
    store().setStringForKey(K::USER_ID, "100001");
    store().setIntegerForKey(K::LEVEL, 4);
    store().setIntegerForKey(K::EXP, 460);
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
        if (r) handedToMenu = *r;
        return static_cast<engine::Scene*>(nullptr);
    };
    GameConst::restartFlag = false;

    scene->sendDataAfterClear(creditRecord(), 12000);
    EXPECT_TRUE(GameConst::restartFlag);  // at once, whatever the reply
    ASSERT_TRUE(pumpUntil([&] { return menus == 1; }));
    EXPECT_EQ(query((dir_ / "server.db").string(),
                    "SELECT score FROM plays WHERE user_id = 100001 ORDER BY id DESC LIMIT 1"),
              "12000");
    EXPECT_EQ(store().getIntegerForKey(K::LEVEL), 5);
    EXPECT_EQ(store().getIntegerForKey(K::EXP), 10);
    EXPECT_EQ(store().getIntegerForKey(K::COINS), 1530);
    EXPECT_EQ(store().getIntegerForKey(K::JEWELS), 7);
    EXPECT_EQ(store().getIntegerForKey(K::LIFE_POINTS), 5);
    EXPECT_EQ(handedToMenu.getFinalScore(), 12000);
    EXPECT_EQ(handedToMenu.getDelta_coins(), 1000);
}

// The reply credits the level and the experience left after the level-ups together, from the
// level and experience stored before the play; without a level-up the experience is added.
TEST_F(SubmissionTest, TheReplyCreditsLevelUpsWithTheirRemainder) {
    StandInServer server;
    ASSERT_TRUE(server.start((dir_ / "server.db").string(), true));
    Urls::setApiRoot(server.apiRoot());
    store().setStringForKey(K::USER_ID, "100001");
    int menus = 0;
    scene->routes().menu = [&](GameScene_Base::SceneType, GameScene_Base::MenuPageType,
                               const GameScoreData*) {
        ++menus;
        return static_cast<engine::Scene*>(nullptr);
    };
    const struct {
        const char* what;
        int level, exp, earned, levelUps, deltaExp;
        int levelAfter, expAfter;
    } cases[] = {
        {"1150 + 50 at level 1: three levels", 1, 1150, 50, 3, 0, 4, 450},
        {"460 + 100 at level 4: one level", 4, 460, 100, 1, 0, 5, 10},
        {"an exact level-up leaves nothing", 2, 150, 100, 1, 0, 3, 0},
        {"no level-up adds the experience", 2, 30, 100, 0, 100, 2, 130},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store().setIntegerForKey(K::LEVEL, c.level);
        store().setIntegerForKey(K::EXP, c.exp);
        GameScoreData record;
        record.setFinalScore(5000);
        record.setExperiencePoints(c.earned);
        record.setDelta_level(c.levelUps);
        record.setDelta_exp(c.deltaExp);
        const int before = menus;
        scene->sendDataAfterClear(record, 5000);
        ASSERT_TRUE(pumpUntil([&] { return menus == before + 1; }));
        EXPECT_EQ(store().getIntegerForKey(K::LEVEL), c.levelAfter);
        EXPECT_EQ(store().getIntegerForKey(K::EXP), c.expAfter);
    }
}

// A whole end of play whose submission fails: the high score is stored, but the level-ups the
// play earned are not credited, and the experience stays the one of before the play too, both
// in the settings file before the reply and in the profile after the failure.
TEST_F(SubmissionTest, FailedSubmissionKeepsLevelAndExperienceOfBeforeThePlay) {
    StandInServer server;
    ASSERT_TRUE(server.start((dir_ / "server.db").string(), true));
    Urls::setApiRoot(server.apiRoot());
    server.stop();
    store().setStringForKey(K::USER_ID, "100001");
    store().setIntegerForKey(K::LEVEL, 1);
    store().setIntegerForKey(K::EXP, 40);
    store().setIntegerForKey(K::WEEKLY_HIGH_SCROE, 0);
    store().flush();
    int menus = 0;
    scene->routes().menu = [&](GameScene_Base::SceneType, GameScene_Base::MenuPageType,
                               const GameScoreData*) {
        ++menus;
        return static_cast<engine::Scene*>(nullptr);
    };
    scene->getModel().calculateTotalPoints(12000, 0);
    scene->calculateFinalScore();
    ASSERT_TRUE(scene->hasResults());
    ASSERT_EQ(scene->getResults().getDelta_level(), 1);  // 40 + 150 buys level 2, 140 left
    {
        // What a game killed now would find on its next start.
        engine::SettingsStore onDisk(store().getFilePath());
        EXPECT_EQ(onDisk.getIntegerForKey(K::WEEKLY_HIGH_SCROE),
                  scene->getResults().getFinalScore());
        EXPECT_EQ(onDisk.getIntegerForKey(K::LEVEL), 1);
        EXPECT_EQ(onDisk.getIntegerForKey(K::EXP), 40);
    }
    for (int i = 0; i < 200; ++i) {
        tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(store().getIntegerForKey(K::WEEKLY_HIGH_SCROE), scene->getResults().getFinalScore());
    EXPECT_EQ(store().getIntegerForKey(K::LEVEL), 1);
    EXPECT_EQ(store().getIntegerForKey(K::EXP), 40);
}

TEST_F(SubmissionTest, FailedSubmissionCreditsNothingAndKeepsWhatWasStored) {
    StandInServer server;
    ASSERT_TRUE(server.start((dir_ / "server.db").string(), true));
    Urls::setApiRoot(server.apiRoot());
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
