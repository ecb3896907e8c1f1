/*
 * Drives a running play scene frame by frame and checks that it agrees with its model. Touches go
 * in through the scene's controller or the event dispatcher, the model changes its ball records,
 * and the next frames bring the sprites, the clock and the results into line, so most checks need
 * a tick between action and expectation. Other tests call the final score directly on a scene that
 * is never run and compare the results with the settings store. Time is counted in frames of 1/60
 * s.
 */
#include "game/play/GameMainScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/director/EventDispatcher.h"
#include "engine/io/SettingsStore.h"
#include "game/app/UserDataKeys.h"
#include "game/play/PlaySceneFixture.h"

namespace {

using playtest::PlaySceneTest;
using GameMainSceneTest = PlaySceneTest;

// Traces a chain through neighbouring balls, giving each the number it needs; the ids in
// order, or fewer when the jar offers no neighbour.
std::vector<int> traceChain(GameMainModel& model, const std::vector<int>& numbers) {
    std::vector<int> ids;
    for (const int number : numbers) {
        GameMainModel::BallInfoPtr next;
        for (const auto& r : model.peekBallsInfoList()) {
            // The number plays no part in the choice, as it is overwritten below; what matters is
            // that the ball can be selected now. The list is searched again for each number
            // because every accepted touch changes which balls qualify.
            if (r->presence && !r->selected && r->selectEnable &&
                r->type == GameMainModel::BallType::Normal) {
                next = r;
                break;
            }
        }
        if (!next) break;
        // The list holds shared pointers, so this writes to the model's own record, and it has to
        // happen before touchBall judges the ball.
        next->number = number;
        // A refused ball ends the chain without being listed, so the returned ids are those the
        // model accepted.
        if (!model.touchBall(next->id)) break;
        ids.push_back(next->id);
    }
    return ids;
}

bool contains(const std::vector<int>& v, int id) {
    return std::find(v.begin(), v.end(), id) != v.end();
}

TEST_F(GameMainSceneTest, AnErasedChainOfFourGoesToTheStocksFrontAndOtherSpritesTakeTheNewBalls) {
    GameMainScene* scene = startPlaying();
    tick(60);  // the pull has gathered the balls
    GameMainModel& model = scene->getModel();
    // 1 + 2 + 3 + 4 = 10, a sum that makes the release erase the chain instead of merging it.
    const std::vector<int> chain = traceChain(model, {1, 2, 3, 4});
    ASSERT_EQ(chain.size(), 4u);
    ASSERT_EQ(scene->getBallsList().size(), 26u);
    // The sprites are noted before the release, while their ids can still be looked up. Later they
    // are compared by address alone.
    std::vector<CustomPhysicsSprite*> chainSprites;
    for (int id : chain) chainSprites.push_back(scene->getBallAtId(id));
    const std::size_t stockBefore = scene->getBallsStock().size();
    scene->getController().touchEndedAt(scene);

    // The model hands over the vanish list and creates the four new records on release,
    // so the frame that animates the vanish also gives the new balls their sprites.
    tick(1);
    const auto& stock = scene->getBallsStock();
    // Four sprites come back to the stock and four leave it for the new balls, so its size ends
    // where it began.
    ASSERT_EQ(stock.size(), stockBefore);
    for (int i = 0; i < 4; ++i) {
        // Pushed to the front one after another: the last of the chain is first.
        EXPECT_EQ(stock[static_cast<std::size_t>(i)].get(),
                  chainSprites[static_cast<std::size_t>(3 - i)]);
    }
    const auto& inPlay = scene->getBallsList();
    ASSERT_EQ(inPlay.size(), 26u);
    const std::vector<int> models = ids(model.getBallsInfoList());
    // Ids are compared in order, not as sets: sprite i has to stand for record i.
    EXPECT_EQ(ids(inPlay), models);
    // With four of 26 records erased, the 22 survivors move up and the new ones take places 22 to
    // 25. Those must have new ids and must not wear a sprite the chain has just given back.
    for (std::size_t i = 22; i < 26; ++i) {
        EXPECT_FALSE(contains(chain, models[i]));
        for (CustomPhysicsSprite* gone : chainSprites) EXPECT_NE(inPlay[i].get(), gone);
    }
}

TEST_F(GameMainSceneTest, SpritesAreInTheModelsOrderWheneverPositionsAreSent) {
    GameMainScene* scene = startPlaying();
    tick(30);
    GameMainModel& model = scene->getModel();
    // Merges, erasures and a lone tap, each followed by frames; the frame loop sends the
    // positions right after checkBalls, so the lists are compared at that point.
    const std::vector<std::vector<int>> chains{{4, 3}, {5, 5},    {2},   {1, 2, 3, 4},
                                               {9},    {3, 3, 3}, {6, 4}};
    for (const auto& numbers : chains) {
        // The returned ids are ignored on purpose: if the jar offers fewer neighbours, a shorter
        // chain is released, and the order must hold for that as well.
        traceChain(model, numbers);
        scene->getController().touchEndedAt(scene);
        for (int f = 0; f < 20; ++f) {
            // Calling checkBalls here brings the sprites up to date with the release before
            // comparing; the tick afterwards lets the frame loop do its own pass and move the
            // balls.
            scene->checkBalls();
            ASSERT_EQ(ids(scene->getBallsList()), ids(model.getBallsInfoList()));
            tick(1);
        }
    }
}

TEST(GameMainUserControllerCircle, HitCircleIsThreeTenthsOfWidthPlusHeightAndIgnoresScale) {
    engine::RefPtr<engine::Node> node(engine::Node::create());
    node->setContentSize({100, 100});
    node->setPosition(200, 300);
    node->setScale(2.0f);
    struct Case {
        engine::Vec2 point;
        bool inside;
    };
    for (const Case c :
         {Case{{260, 300}, true}, Case{{260.01f, 300}, false}, Case{{200, 240}, true},
          Case{{242.4f, 342.4f}, true}, Case{{243, 343}, false}, Case{{200, 300}, true},
          Case{{100, 300}, false}}) {
        EXPECT_EQ(GameMainUserController::circleContainPoint(node.get(), c.point), c.inside)
            << c.point.x << "," << c.point.y;
    }
    node->setContentSize({40, 160});  // r = 0.3 x 200 = 60 for any shape with w + h = 200
    // 60 above the centre is on the edge and 61 is outside, so the taller shape does not stretch
    // the circle.
    EXPECT_TRUE(GameMainUserController::circleContainPoint(node.get(), {200, 360}));
    EXPECT_FALSE(GameMainUserController::circleContainPoint(node.get(), {200, 361}));
    EXPECT_FALSE(GameMainUserController::circleContainPoint(nullptr, {0, 0}));
    // This test has no fixture whose TearDown would empty the pool, so it drops its own reference
    // and drains the pool itself.
    node.reset();
    engine::AutoreleasePool::current().drain();
}

TEST_F(GameMainSceneTest, OnlyTheFirstSpriteUnderTheFingerIsAsked) {
    GameMainScene* scene = startPlaying();
    tick(10);
    GameMainModel& model = scene->getModel();
    CustomPhysicsSprite* first = scene->getBallsList()[0].get();
    CustomPhysicsSprite* second = scene->getBallsList()[1].get();
    // Five pixels apart, both hit circles cover the first ball's centre, so the touch below lies
    // on two sprites at once.
    second->setPosition(first->getPosition() + engine::Vec2{5, 0});
    // The first ball cannot join (more than the target on its own); the second could.
    model.getBallsInfoList()[0]->number = 11;
    model.getBallsInfoList()[1]->number = 2;
    // The refusal by the first ball must end the search. If the controller went on to the next
    // sprite, the 2 would be selected and the touch accepted.
    EXPECT_FALSE(scene->getController().touchBeganAt(first->getPosition(), scene));
    EXPECT_TRUE(model.getSelectedBallsInfoList().empty());

    // The point stays the same and just the number changes, which shows that the earlier refusal
    // came from the number and not from the position.
    model.getBallsInfoList()[0]->number = 3;
    EXPECT_TRUE(scene->getController().touchBeganAt(first->getPosition(), scene));
    ASSERT_EQ(model.getSelectedBallsInfoList().size(), 1u);
    EXPECT_EQ(model.getSelectedBallsInfoList()[0]->id, first->getId());
}

TEST_F(GameMainSceneTest, AFingerThatLandsOnNoBallDrawsNothingWhereverItMoves) {
    GameMainScene* scene = startPlaying();
    tick(60);
    GameMainModel& model = scene->getModel();
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    const auto& balls = scene->getBallsList();
    // These are copies of the positions, while the balls go on moving. The touch-down at a further
    // below comes four frames later and needs a ball still under that point, hence the second of
    // gathering first.
    const engine::Vec2 a = balls[0]->getPosition();
    const engine::Vec2 b = balls[1]->getPosition();
    engine::Node* lines = scene->getEffectsContainer()->getChildByName("DrawNodeContainer");
    ASSERT_NE(lines, nullptr);

    events->dispatchTouch(engine::TouchPhase::Began, 0, {2, 2});
    for (engine::Vec2 p : {a, b, a}) {
        events->dispatchTouch(engine::TouchPhase::Moved, 0, p);
        tick(1);
        EXPECT_TRUE(model.getSelectedBallsInfoList().empty());
        for (engine::Node* line : lines->getChildren()) EXPECT_FALSE(line->isVisible());
    }
    // The first touch has to end before the same touch id can begin again on a ball.
    events->dispatchTouch(engine::TouchPhase::Ended, 0, a);
    tick(1);

    // The same moves after a touch-down on a ball do reach the model.
    events->dispatchTouch(engine::TouchPhase::Began, 0, a);
    EXPECT_EQ(model.getSelectedBallsInfoList().size(), 1u);
    events->dispatchTouch(engine::TouchPhase::Ended, 0, a);
}

TEST_F(GameMainSceneTest, PauseStopsPhysicsClockAndChecksAndResumeGoesOnFromThere) {
    GameMainScene* scene = startPlaying();
    tick(30);
    GameMainModel& model = scene->getModel();
    const float timeLeft = model.getTimeLeft();
    const engine::Vec2 ball = scene->getBallsList()[3]->getPosition();
    const int seconds = scene->getDisplayedSeconds();

    ASSERT_TRUE(scene->gamePause());
    EXPECT_FALSE(scene->gamePause());  // already paused
    EXPECT_EQ(CustomPhysicsSprite::GM, 0.0f);
    tick(120);
    // Compared exactly, not within a tolerance: during these two seconds not even one small step
    // may reach the clock.
    EXPECT_EQ(model.getTimeLeft(), timeLeft);
    EXPECT_EQ(scene->getBallsList()[3]->getPosition(), ball);
    EXPECT_EQ(scene->getDisplayedSeconds(), seconds);

    scene->gameContinue();
    EXPECT_FLOAT_EQ(CustomPhysicsSprite::GM, 0.1f);
    tick(60);
    // 60 frames are one second, and the tolerance of 0.02 s is a little more than one frame. The
    // two paused seconds must not be made up on resuming.
    EXPECT_NEAR(model.getTimeLeft(), timeLeft - 1.0f, 0.02f);
}

TEST_F(GameMainSceneTest,
       TheThirtySecondAlertSoundsOnceAndTimeUpWithNothingLeftGivesResultsThreeSecondsLater) {
    GameMainScene* scene = startPlaying();
    int resultsCalls = 0;
    scene->routes().results = [&](GameMainScene&, const GameScoreData&) { ++resultsCalls; };
    // From 60 s down to 28 takes about 32 s, inside the 40 s limit. Stopping below 30 makes sure
    // the alert's moment has passed.
    ASSERT_TRUE(tickUntil([scene] { return scene->getDisplayedSeconds() <= 28; }, 60 * 40));
    EXPECT_EQ(scene->alert30Plays(), 1);

    ASSERT_TRUE(tickUntil([scene] { return scene->isTimeup(); }, 60 * 40));
    EXPECT_EQ(scene->alert30Plays(), 1);
    EXPECT_FALSE(scene->getModel().hasLastBonus());
    EXPECT_FALSE(scene->isTouchListenerAttached());
    int frames = 0;
    // The cap of 600 frames keeps the loop finite; if results never come, the ten seconds counted
    // fail the check that follows.
    while (!scene->hasResults() && frames < 600) {
        tick(1);
        ++frames;
    }
    // 3.0 s are 180 frames, and 2.5 frames of slack accept 178 to 182.
    EXPECT_NEAR(frames * PlaySceneTest::kFrame, 3.0f, 2.5f * PlaySceneTest::kFrame);
    EXPECT_EQ(resultsCalls, 1);
    tick(300);
    EXPECT_EQ(resultsCalls, 1);  // one record per play
}

TEST_F(GameMainSceneTest,
       WithARareHoneyLeftTheLastBonusUsesItAndResultsFollowOneSecondAfterTheLastCheck) {
    GameMainScene* scene = startPlaying();
    scene->routes().results = [](GameMainScene&, const GameScoreData&) {};
    GameMainModel& model = scene->getModel();
    const int pointsBefore = model.getTotalPoints();
    // One ball becomes a rare honey a little before time up.
    ASSERT_TRUE(tickUntil([&] { return model.getTimeLeft() < 1.0f; }, 60 * 70));
    // The record is changed inside the model's own list, and one ball is enough for the last bonus
    // to have something to use.
    for (const auto& r : model.peekBallsInfoList()) {
        if (r->presence && r->type == GameMainModel::BallType::Normal) {
            r->type = GameMainModel::BallType::SubtractionBall1;
            r->number = 0;
            break;
        }
    }
    ASSERT_TRUE(tickUntil([scene] { return scene->isTimeup(); }, 120));
    ASSERT_TRUE(model.hasLastBonus());
    int frames = 0;
    bool sawStart = false;
    while (!scene->hasResults() && frames < 60 * 20) {
        tick(1);
        ++frames;
        // The flag is sampled in each frame and kept once seen, so the check does not depend on
        // its value when the results arrive.
        sawStart = sawStart || scene->getIsLastBonusStarted();
    }
    EXPECT_TRUE(sawStart);
    EXPECT_FALSE(model.hasLastBonus());
    EXPECT_GT(model.getTotalPoints(), pointsBefore);  // the honey lowered or erased balls
    // 3.0 s to the announcement, 2.5 s to the honey, 2.5 s of its effect, then 1.0 s.
    EXPECT_NEAR(frames * PlaySceneTest::kFrame, 9.0f, 0.1f);
}

TEST_F(GameMainSceneTest, TheCutInStopsTheClockAtOnceAndThePhysicsForOneAndAHalfSeconds) {
    GameMainScene* scene = startPlaying();
    tick(30);
    GameMainModel& model = scene->getModel();
    scene->setSpecialWeaponAnimation();
    EXPECT_TRUE(scene->getIsModelStopped());
    EXPECT_FALSE(scene->getIsPhysicsStopped());
    EXPECT_FALSE(scene->isTouchListenerAttached());
    const float timeLeft = model.getTimeLeft();
    struct Step {
        int frames;
        bool modelStopped, physicsStopped, listener;
        float gm;
    };
    // Frame counts are from the call: the physics stops at 1.0 s and both resume at 2.5 s.
    int at = 0;
    // The counts are totals, so each step ticks just the difference: 55, 10, 80 and 10 frames.
    // They sit five frames either side of the switches at frame 60 (1.0 s) and frame 150 (2.5 s).
    for (const Step st :
         {Step{55, true, false, false, 0.1f}, Step{65, true, true, false, 0.0f},
          Step{145, true, true, false, 0.0f}, Step{155, false, false, true, 0.1f}}) {
        tick(st.frames - at);
        at = st.frames;
        EXPECT_EQ(scene->getIsModelStopped(), st.modelStopped) << at;
        EXPECT_EQ(scene->getIsPhysicsStopped(), st.physicsStopped) << at;
        EXPECT_EQ(scene->isTouchListenerAttached(), st.listener) << at;
        EXPECT_FLOAT_EQ(CustomPhysicsSprite::GM, st.gm) << at;
        if (st.modelStopped) {
            EXPECT_EQ(model.getTimeLeft(), timeLeft) << at;
        }
    }
    tick(60);
    // The clock has run since about frame 150, so by frame 215 some 1.08 s are gone, comfortably
    // more than the 0.9 s asked for.
    EXPECT_LT(model.getTimeLeft(), timeLeft - 0.9f);
}

// ---- final score ----

struct FinalScoreCase {
    const char* what;
    int base;
    std::vector<int> items;
    int level, storedExp, lifePoints;
    // The final score is the base plus both bonuses. The level bonus is the level in percent of
    // the base: at level 7, 10000 gives 700, and with 1300 for the items the total is 12000.
    int finalScore, itemBonus, levelBonus, experience;
    // Without a level-up the stored experience stays as it was and the gain is reported in
    // deltaExp. With one, the remainder is stored and deltaExp is 0. The refill is what a level-up
    // adds to the life points, 2 + 3 = 5 in the second case.
    int levelUps, coins, storedExpAfter, deltaExp, refill;
};

class FinalScoreTest : public PlaySceneTest,
                       public ::testing::WithParamInterface<FinalScoreCase> {};

TEST_P(FinalScoreTest, BonusesExperienceAndLevelUps) {
    const FinalScoreCase& c = GetParam();
    ItemSelectedState items(8, false);
    for (int i : c.items) items[static_cast<std::size_t>(i)] = true;
    engine::RefPtr<GameMainScene> scene(
        GameMainScene::createWithItemSelectedState(items, std::make_shared<SeededRandomSource>(3)));
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    // Written after the scene was created, yet the results depend on them, so these values are not
    // fixed at creation.
    store.setIntegerForKey(UserDataKeys::LEVEL, c.level);
    store.setIntegerForKey(UserDataKeys::EXP, c.storedExp);
    store.setIntegerForKey(UserDataKeys::LIFE_POINTS, c.lifePoints);
    scene->getModel().calculateTotalPoints(c.base, 0);
    GameScoreData sent;
    scene->routes().results = [&](GameMainScene&, const GameScoreData& r) { sent = r; };

    scene->calculateFinalScore();
    const GameScoreData& r = scene->getResults();
    EXPECT_EQ(r.getFinalScore(), c.finalScore);
    EXPECT_EQ(r.getItemBonusScore(), c.itemBonus);
    EXPECT_EQ(r.getLevelBonusScore(), c.levelBonus);
    EXPECT_EQ(r.getLevelBonusPercent(), c.level);
    EXPECT_EQ(r.getExperiencePoints(), c.experience);
    EXPECT_EQ(r.getDelta_level(), c.levelUps);
    EXPECT_EQ(r.getDelta_coins(), c.coins);
    EXPECT_EQ(r.getDelta_exp(), c.deltaExp);
    EXPECT_EQ(r.getDelta_lifePoints(), c.refill);
    // The default of -1 tells a missing key from a stored 0, which one of the cases expects.
    EXPECT_EQ(store.getIntegerForKey(UserDataKeys::EXP, -1), c.storedExpAfter);
    const auto up = r.getLevelUpAnimationInfo();
    EXPECT_EQ(up.isEnabled, c.levelUps > 0);
    if (c.levelUps > 0) {
        EXPECT_EQ(up.level, c.level + c.levelUps);
        EXPECT_EQ(up.levelBonusPercent, c.level + c.levelUps);
        EXPECT_EQ(up.coins, c.coins);
    }
    // No frame is ticked in this test, so the route must have been called before
    // calculateFinalScore returned.
    EXPECT_EQ(sent.getFinalScore(), c.finalScore);
}

// In the third case 1150 + 50 = 1200 experience carries level 1 up three times, leaves 450 and
// pays 3 x 1000 coins, so one play can gain several levels. The last case shows that a score of 0
// earns no bonus and no experience, even with items selected.
INSTANTIATE_TEST_SUITE_P(
    Cases, FinalScoreTest,
    ::testing::Values(
        FinalScoreCase{"items 0 and 4 at level 7",
                       10000,
                       {0, 4},
                       7,
                       0,
                       5,
                       12000,
                       1300,
                       700,
                       150,
                       0,
                       0,
                       0,
                       150,
                       0},
        FinalScoreCase{
            "460 + 100 at level 4", 5000, {}, 4, 460, 2, 5200, 0, 200, 100, 1, 1000, 10, 0, 3},
        FinalScoreCase{"1,200 at level 1", 100, {}, 1, 1150, 5, 101, 0, 1, 50, 3, 3000, 450, 0, 0},
        FinalScoreCase{
            "item 1 on a 100 step", 5000, {1}, 1, 0, 5, 5050, 0, 50, 150, 1, 1000, 100, 0, 0},
        FinalScoreCase{"nothing scored", 0, {0, 4}, 3, 40, 5, 0, 0, 0, 0, 0, 0, 40, 0, 0}),
    [](const ::testing::TestParamInfo<FinalScoreCase>& param) {
        // Test names may hold only letters, digits and underscores, so the index is used instead
        // of the descriptive text.
        return "case" + std::to_string(param.index);
    });

TEST_F(PlaySceneTest, HighScoresAreStoredOnlyWhenBeatenAndTheWeeklyOneIsAnnounced) {
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    struct Case {
        int weekly, best, base;
        bool announced;
        int weeklyAfter, bestAfter;
    };
    // The first case beats the weekly score but not the all-time one, and is still announced. In
    // the third, 0 against 0 changes nothing, as equalling a score does not beat it. In the last,
    // 0 does beat -5, so a score of 0 can be a record.
    for (const Case c : {Case{3000, 20000, 10000, true, 10000, 20000},
                         Case{12000, 11000, 10000, false, 12000, 11000}, Case{0, 0, 0, false, 0, 0},
                         Case{-5, -5, 0, true, 0, 0}}) {
        // At level 0 with no items there are no bonuses, so the final score equals the base and
        // can be compared directly.
        store.setIntegerForKey(UserDataKeys::LEVEL, 0);
        store.setIntegerForKey(UserDataKeys::WEEKLY_HIGH_SCROE, c.weekly);
        store.setIntegerForKey(UserDataKeys::ALL_HIGH_SCROE, c.best);
        engine::RefPtr<GameMainScene> scene(GameMainScene::createWithItemSelectedState(
            ItemSelectedState(8, false), std::make_shared<SeededRandomSource>(3)));
        scene->routes().results = [](GameMainScene&, const GameScoreData&) {};
        scene->getModel().calculateTotalPoints(c.base, 0);
        scene->calculateFinalScore();
        const GameScoreData& r = scene->getResults();
        EXPECT_EQ(r.getHighScoreAnimationInfo().isEnabled, c.announced) << c.weekly;
        if (c.announced) {
            EXPECT_EQ(r.getHighScoreAnimationInfo().score, c.base);
        }
        EXPECT_EQ(store.getIntegerForKey(UserDataKeys::WEEKLY_HIGH_SCROE, 1), c.weeklyAfter);
        EXPECT_EQ(store.getIntegerForKey(UserDataKeys::ALL_HIGH_SCROE, 1), c.bestAfter);
        // The results carry the high scores as they stand after this play, not the ones it set out
        // to beat.
        EXPECT_EQ(r.getHighScoreInThisWeek(), c.weeklyAfter);
        EXPECT_EQ(r.getHighScoreInThePast(), c.bestAfter);
    }
}

}  // namespace
