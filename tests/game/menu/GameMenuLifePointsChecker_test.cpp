// Life points on the menu: the catch-up at entry, the countdown, recoveries while the menu
// stays open and spending a point for a play, on a pinned clock against the real server.
#include "game/menu/GameMenuLifePointsChecker.h"

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/menu/LifePointsRecovery.h"
#include "game/menu/MenuFixture.h"
#include "game/play/PlayText.h"

namespace menutest {
namespace {

class LifePointsTest : public MenuTest {
  protected:
    // Three panels of five icons each and three time labels, as the pages carry them.
    GameMenuLifePointsChecker* enter() {
        auto* checker = GameMenuLifePointsChecker::create();
        scene_->addChild(checker);
        engine::Node* nodes[6];
        for (int page = 0; page < 3; ++page) {
            engine::Node* panel = engine::Node::create();
            for (int i = 0; i < 5; ++i) panel->addChild(engine::Node::create());
            scene_->addChild(panel);
            nodes[page * 2] = panel;
            nodes[page * 2 + 1] = engine::ui::Text::create("", "", 20);
            scene_->addChild(nodes[page * 2 + 1]);
        }
        checker->setLifePointsUIs(nodes[0], nodes[1], nodes[2], nodes[3], nodes[4], nodes[5]);
        return checker;
    }
    static int iconsShown(const GameMenuLifePointsChecker* c, int page) {
        int n = 0;
        for (engine::Node* icon : c->getPanel(page)->getChildren()) n += icon->isVisible();
        return n;
    }
    // Every page shows the same count and the same text.
    static void expectShown(const GameMenuLifePointsChecker* c, int icons,
                            const std::string& text) {
        for (int page = 0; page < 3; ++page) {
            EXPECT_EQ(iconsShown(c, page), icons) << "page " << page;
            EXPECT_EQ(PlayText::get(c->getTimeLabel(page)), text) << "page " << page;
        }
    }
    void seed(int points, std::int32_t threshold) {
        store().setIntegerForKey(K::LIFE_POINTS, points);
        store().setIntegerForKey(K::LIFE_POINTS_TIMER_THRESHOLD_DATE, threshold);
        store().flush();
    }
    int stored(const char* key) { return store().getIntegerForKey(key); }
};

TEST_F(LifePointsTest, EntryCatchesUpAndShowsTheCountdownOrTheSurplus) {
    const struct {
        int points;
        int thresholdAgo;
        int pointsAfter;
        int thresholdAfterAgo;  // where the stored threshold ends up, seconds before now
        int icons;
        const char* text;
        bool running;
    } cases[] = {
        {3, 1000, 4, 100, 4, "13:20", true},  // one interval used, 100 s into the next
        {2, 5000, 5, 500, 5, "+0コ", false},  // five intervals, capped at full
        {0, 0, 0, 0, 0, "15:00", true},       // a fresh interval
        {4, 899, 4, 899, 4, "00:01", true},   // not yet a whole interval
        {12, 0, 12, 0, 5, "+7コ", false},     // above full: no timer, the surplus shown
        {5, 99999, 5, 99999, 5, "+0コ", false},
        // The device clock was set back: nothing is recovered or taken away, and the running
        // interval starts again from now.
        {3, -100, 3, 0, 3, "15:00", true},
        {3, -5000, 3, 0, 3, "15:00", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " points, " << c.thresholdAgo << " s ago");
        seed(c.points, kNow - c.thresholdAgo);
        GameMenuLifePointsChecker* checker = enter();
        frame();
        EXPECT_EQ(stored(K::LIFE_POINTS), c.pointsAfter);
        EXPECT_EQ(stored(K::LIFE_POINTS_TIMER_THRESHOLD_DATE), kNow - c.thresholdAfterAgo);
        EXPECT_EQ(checker->isTimerRunning(), c.running);
        expectShown(checker, c.icons, c.text);
        checker->removeFromParent();
    }
}

TEST_F(LifePointsTest, RecoveriesWhileOpenAdvanceTheThresholdOneIntervalEach) {
    seed(2, kNow);
    GameMenuLifePointsChecker* checker = enter();
    frame();
    expectShown(checker, 2, "15:00");
    at(901);
    frame();
    EXPECT_EQ(stored(K::LIFE_POINTS), 3);
    EXPECT_EQ(stored(K::LIFE_POINTS_TIMER_THRESHOLD_DATE), kNow + 900);
    expectShown(checker, 3, "14:59");
    // A long absence still adds one point per frame.
    at(1801);
    frame();
    EXPECT_EQ(stored(K::LIFE_POINTS), 4);
    EXPECT_EQ(stored(K::LIFE_POINTS_TIMER_THRESHOLD_DATE), kNow + 1800);
    expectShown(checker, 4, "14:59");
    checker->removeFromParent();

    // A new entry 50 s after the second recovery.
    at(1850);
    checker = enter();
    frame();
    EXPECT_EQ(stored(K::LIFE_POINTS), 4);
    expectShown(checker, 4, "14:10");

    // The fifth point stops the timer.
    at(2701);
    frame();
    EXPECT_EQ(stored(K::LIFE_POINTS), 5);
    EXPECT_FALSE(checker->isTimerRunning());
    expectShown(checker, 5, "+0コ");
}

TEST_F(LifePointsTest, OneRecoveryPerFrameAfterALongWait) {
    seed(1, kNow);
    GameMenuLifePointsChecker* checker = enter();
    frame();
    at(4 * 900 + 30);
    for (int expected = 2; expected <= 5; ++expected) {
        frame();
        EXPECT_EQ(stored(K::LIFE_POINTS), expected);
        EXPECT_EQ(stored(K::LIFE_POINTS_TIMER_THRESHOLD_DATE), kNow + (expected - 1) * 900);
    }
    EXPECT_FALSE(checker->isTimerRunning());
}

TEST_F(LifePointsTest, SpendingReportsToTheServerAndCountsDownFromFull) {
    startServer();
    const std::string id = registerGuest();
    ASSERT_FALSE(id.empty());

    seed(5, 0);
    GameMenuLifePointsChecker* checker = enter();
    int spent = 0;
    checker->useLifePoint([&] { ++spent; }, [] { FAIL() << "not empty"; });
    // Nothing changes before the reply.
    EXPECT_EQ(stored(K::LIFE_POINTS), 5);
    ASSERT_TRUE(settle());
    frame();
    EXPECT_EQ(spent, 1);
    EXPECT_EQ(stored(K::LIFE_POINTS), 4);
    // The interval starts when the reply came (the frames waiting for it moved the clock).
    const int startedAt = stored(K::LIFE_POINTS_TIMER_THRESHOLD_DATE);
    EXPECT_NEAR(startedAt, kNow, 30);
    EXPECT_TRUE(checker->isTimerRunning());
    at(startedAt - kNow);
    frame();
    EXPECT_EQ(PlayText::get(checker->getTimeLabel(0)), "15:00");
    // The spent point's icon leaves the other pages at once; nothing can be touched now.
    EXPECT_EQ(iconsShown(checker, 0), 4);
    EXPECT_EQ(iconsShown(checker, 2), 4);
    EXPECT_NE(scene_->getChildByName("GameMenuLifePointsChecker_swallow"), nullptr);
    checker->removeFromParent();
    scene_->removeChildByName("GameMenuLifePointsChecker_swallow");

    // Spending at 3 keeps the running countdown.
    at(0);
    seed(3, kNow - 300);
    checker = enter();
    frame();
    EXPECT_EQ(PlayText::get(checker->getTimeLabel(1)), "10:00");
    checker->useLifePoint([&] { ++spent; }, nullptr);
    ASSERT_TRUE(settle());
    at(1);
    frame();
    EXPECT_EQ(spent, 2);
    EXPECT_EQ(stored(K::LIFE_POINTS), 2);
    EXPECT_EQ(stored(K::LIFE_POINTS_TIMER_THRESHOLD_DATE), kNow - 300);
    EXPECT_EQ(PlayText::get(checker->getTimeLabel(1)), "09:59");

    EXPECT_EQ(nettest::query(
                  serverDb(),
                  "SELECT heart_count, fluctuation, reason FROM heart_log WHERE user_id = " + id +
                      " ORDER BY id"),
              "-1|4|gameStart\n-1|2|gameStart");
}

TEST_F(LifePointsTest, NoPointLeftOpensTheEmptyLifeWayAndSendsNothing) {
    seed(0, kNow);
    GameMenuLifePointsChecker* checker = enter();
    int empty = 0;
    checker->useLifePoint([] { FAIL() << "spent"; }, [&] { ++empty; });
    EXPECT_EQ(empty, 1);
    EXPECT_EQ(scene_->getLoadingMiniScreenCount(), 0);
    EXPECT_EQ(stored(K::LIFE_POINTS), 0);
}

TEST_F(LifePointsTest, AFailedReportSpendsNothing) {
    // No server listens at this root: the request fails without a reply.
    Urls::setApiRoot("http://127.0.0.1:9/common/api/");
    store().setStringForKey(K::USER_ID, "100001");
    seed(3, kNow);
    GameMenuLifePointsChecker* checker = enter();
    int spent = 0;
    checker->useLifePoint([&] { ++spent; }, nullptr);
    ASSERT_TRUE(settle());
    EXPECT_EQ(spent, 0);
    EXPECT_EQ(stored(K::LIFE_POINTS), 3);
    EXPECT_NE(errorDialog(), nullptr);
    EXPECT_EQ(iconsShown(checker, 1), 3);
}

}  // namespace
}  // namespace menutest
