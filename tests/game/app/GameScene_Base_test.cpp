/*
 * Drives test scenes through the real launch on a null renderer and checks the covers that the
 * scene base class lays over them. A scene enters under the full loading screen, is built once its
 * sheet has arrived, and is then uncovered by an exit animation; a switch runs the entry animation
 * first unless the screen is still covered. The tests advance time frame by frame, so animation
 * lengths are checked as frame counts. Touches sent to a counting listener show whether a cover
 * really blocks input.
 */
#include "game/app/GameScene_Base.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/director/EventListener.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "tests/game/app/GameFrameFixture.h"

namespace quorvel::test {
namespace {

using engine::Node;
using engine::Vec2;

// Adds access to the loading screens by node name and a touch counter to the launch fixture. The
// counter belongs to the fixture, so it keeps adding up over one test.
class SceneFrameTest : public GameFrameTest {
  protected:
    // Launches on a plain frame with a first test scene and waits for its sheet.
    FrameTestScene* start(bool uncover = true, float width = 640, float height = 960) {
        FrameTestScene* scene = nullptr;
        // The factory runs inside launch and fills the scene pointer, which is why it can be used
        // right after. With uncover false the test scene never starts the exit animation and stays
        // covered.
        EXPECT_TRUE(
            launch(width, height, 4096, [&] { return FrameTestScene::make(&scene, uncover); }));
        EXPECT_TRUE(frameUntil([&] { return scene->settings > 0; }));
        return scene;
    }
    static Node* full(GameScene_Base* s) { return s->getChildByName("LoadingFullScreen"); }
    static Node* mini(GameScene_Base* s) { return s->getChildByName("LoadingMiniScreen"); }
    static Node* fullPart(GameScene_Base* s, const std::string& path) {
        return engine::findNodeByPath(full(s), "LoadingFullScreen_UI/" + path);
    }
    // A listener on the scene layer that counts the touches reaching it.
    int* countTouchesBelow(GameScene_Base* s) {
        auto* l = engine::EventListenerTouchOneByOne::create();
        // The incremented count is above zero, so the listener claims each touch it is offered as
        // well as counting it.
        l->onTouchBegan = [this](engine::Touch*, engine::Event*) { return ++touchesBelow_ > 0; };
        engine::Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(l,
                                                                                                 s);
        return &touchesBelow_;
    }
    int touchesBelow_ = 0;
};

TEST_F(SceneFrameTest, FirstEntryMakesTheSceneCurrentAndCoversItUntilItIsBuilt) {
    // A leftover value from an earlier scene; the 100 expected below shows that entering a scene
    // sets the counter back.
    GameScene_Base::currentModalZOrderCounts() = 105;
    FrameTestScene* scene = start(/*uncover=*/false);
    EXPECT_EQ(GameScene_Base::getInstance(), scene);
    EXPECT_EQ(GameScene_Base::currentModalZOrderCounts(), 100);
    EXPECT_EQ(scene->settings, 1);
    EXPECT_EQ(scene->lastSheet, "Common");

    struct Child {
        const char* name;
        int z;
        bool visible;
    };
    // The layers sit just under the largest int, 2147483647: endOverLayer on top, then the full
    // loading screen, then the small one. Only the full screen is visible at the start.
    for (const Child c : {Child{"LoadingFullScreen", 2147483642, true},
                          Child{"LoadingMiniScreen", 2147483637, false},
                          Child{"endOverLayer", 2147483645, false}}) {
        Node* n = scene->getChildByName(c.name);
        ASSERT_NE(n, nullptr) << c.name;
        EXPECT_EQ(n->getLocalZOrder(), c.z) << c.name;
        EXPECT_EQ(n->isVisible(), c.visible) << c.name;
    }
    // The first scene shows the first tip.
    auto* tip = dynamic_cast<engine::ui::Text*>(fullPart(scene, "Plate/TipText"));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getString(), Tips::tips[0]);

    // Covered: nothing below takes a touch, and it stays covered while the scene is not built.
    int* below = countTouchesBelow(scene);
    tap(Vec2(320, 480));
    EXPECT_EQ(*below, 0);
    seconds(5);
    EXPECT_FALSE(scene->isLoadingFullScreenOutDone());
    EXPECT_TRUE(full(scene)->isVisible());
}

TEST_F(SceneFrameTest, ExitAnimationUncoversAfterBearsThenPanels) {
    FrameTestScene* scene = start();
    // Time is taken from the frame in which sceneSetting started the exit, not from the point
    // where the test resumes.
    const unsigned long long begun = scene->settingFrame;
    // Bear down 0.3 s, a pause of 0.1 s, then the ground fades out in 0.6 s.
    frameUntil([&] { return scene->isLoadingFullScreenOutDone(); }, 200);
    // The three steps add up to 1.0 s, or 60 frames at 1/60 s; the bounds of 58 and 64 leave room
    // for frames spent starting and chaining the actions.
    const unsigned long long took = engine::Director::getInstance()->getTotalFrames() - begun;
    EXPECT_GE(took, 58u);
    EXPECT_LE(took, 64u);
    EXPECT_FALSE(full(scene)->isVisible());
    int* below = countTouchesBelow(scene);
    tap(Vec2(320, 480));
    EXPECT_EQ(*below, 1);
    // Panels went their ways; the plate is back in place but transparent.
    EXPECT_EQ(fullPart(scene, "Plate")->getOpacity(), 0);
    EXPECT_FLOAT_EQ(fullPart(scene, "Plate")->getPositionY(), 500.0f);
    EXPECT_FALSE(fullPart(scene, "BearContainer_r/Bear_r")->isVisible());
    EXPECT_FLOAT_EQ(fullPart(scene, "BearContainer_r/Bear_r")->getPositionY(), -200.0f);
}

TEST_F(SceneFrameTest, SwitchWhileStillCoveredReplacesAtOnce) {
    FrameTestScene* first = start(/*uncover=*/false);
    FrameTestScene* second = nullptr;
    first->gotoNextScene(FrameTestScene::make(&second));
    // No entry animation on the old screen's panels: the switch is already under way.
    EXPECT_EQ(fullPart(first, "Header")->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(fullPart(first, "BG")->getNumberOfRunningActions(), 0u);
    // A single frame is enough for the replacement, because no animation has to finish first.
    frame();
    EXPECT_EQ(running()->getChildren().front(), second);
}

TEST_F(SceneFrameTest, SwitchAfterUncoveringRunsTheEntryAnimationAndReleasesOldScenes) {
    FrameTestScene* first = start();
    ASSERT_TRUE(frameUntil([&] { return first->isLoadingFullScreenOutDone(); }));
    FrameTestScene* second = nullptr;
    first->gotoNextScene(FrameTestScene::make(&second));
    EXPECT_TRUE(full(first)->isVisible());
    // The ground fades back in over 0.8 s before the switch.
    seconds(0.7f);
    EXPECT_EQ(running()->getChildren().front(), first);
    seconds(0.2f);
    frame();
    EXPECT_EQ(running()->getChildren().front(), second);
    // The tip drawn by the entry animation is what the next loading screen shows.
    auto* tip = dynamic_cast<engine::ui::Text*>(fullPart(second, "Plate/TipText"));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getString(), Tips::tips[static_cast<std::size_t>(Tips::tipIndex)]);

    // Each switch gives back the reference the previous one took: old scenes go, the running
    // one stays.
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(FrameTestScene::alive, 1);
    ASSERT_TRUE(frameUntil([&] { return second->isLoadingFullScreenOutDone(); }));
    FrameTestScene* third = nullptr;
    second->gotoNextScene(FrameTestScene::make(&third));
    ASSERT_TRUE(frameUntil([&] { return running()->getChildren().front() == third; }));
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(FrameTestScene::alive, 1);
    // The running scene changes before this is awaited; the current instance must follow to the
    // new layer as well.
    ASSERT_TRUE(frameUntil([&] { return GameScene_Base::getInstance() == third; }));
}

TEST_F(SceneFrameTest, SmallLoadingScreenIsSharedByPendingRequests) {
    FrameTestScene* scene = start();
    ASSERT_TRUE(frameUntil([&] { return scene->isLoadingFullScreenOutDone(); }));
    Node* screen = mini(scene);
    Node* caption = engine::findNodeByPath(screen, "LoadingMiniScreen_UI/NowloadingContainer");
    ASSERT_NE(caption, nullptr);
    ASSERT_FALSE(caption->getChildren().empty());
    int* below = countTouchesBelow(scene);

    // Two requests are now pending, so the first hide below must leave the screen up and only the
    // second may take it down.
    scene->showLoadingMiniScreen();
    scene->showLoadingMiniScreen();
    EXPECT_TRUE(screen->isVisible());
    // One wave, not two: each letter runs one action.
    for (Node* letter : caption->getChildren()) EXPECT_EQ(letter->getNumberOfRunningActions(), 1u);
    // Runs the wave for 21 frames, so the later checks that the letters have no action and stand
    // at height 0 apply to a wave that was under way.
    seconds(0.35f);
    tap(Vec2(320, 480));
    EXPECT_EQ(*below, 0);

    scene->hideLoadingMiniScreen();
    EXPECT_TRUE(screen->isVisible());
    scene->hideLoadingMiniScreen();
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(scene->getLoadingMiniScreenCount(), 0);
    for (Node* letter : caption->getChildren()) {
        EXPECT_EQ(letter->getNumberOfRunningActions(), 0u);
        EXPECT_FLOAT_EQ(letter->getPositionY(), 0.0f);
    }
    tap(Vec2(320, 480));
    EXPECT_EQ(*below, 1);
}

TEST_F(SceneFrameTest, AfterTheEndButtonEveryNewSceneIsCoveredAtOnce) {
    FrameTestScene* first = start();
    ASSERT_TRUE(frameUntil([&] { return first->isLoadingFullScreenOutDone(); }));
    // The flag is static and outlives the scene, which is how the next scene learns of it. The
    // fixture clears it in TearDown so that later tests start without the cover.
    GameScene_Base::clickedEndButton();
    EXPECT_TRUE(first->getChildByName("endOverLayer")->isVisible());

    FrameTestScene* second = nullptr;
    first->gotoNextScene(FrameTestScene::make(&second));
    ASSERT_TRUE(frameUntil([&] { return GameScene_Base::getInstance() == second; }));
    Node* over = second->getChildByName("endOverLayer");
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(over->isVisible());
    EXPECT_EQ(over->getOpacity(), 160);
    // Still covered once the loading screen has gone.
    ASSERT_TRUE(frameUntil([&] { return second->isLoadingFullScreenOutDone(); }));
    int* below = countTouchesBelow(second);
    tap(Vec2(320, 480));
    EXPECT_EQ(*below, 0);
}

TEST_F(SceneFrameTest, EndAlertPausesOnlyARunningPlay) {
    FrameTestScene* scene = start();
    // The scene is not a play yet, so the alert must not pause it. Afterwards the count rises to 1
    // for a running play and stays there once time is up.
    GameScene_Base::showEndAlertDialog();
    EXPECT_EQ(scene->pauses, 0);
    scene->play = true;
    GameScene_Base::showEndAlertDialog();
    EXPECT_EQ(scene->pauses, 1);
    scene->timeup = true;
    GameScene_Base::showEndAlertDialog();
    EXPECT_EQ(scene->pauses, 1);
}

TEST_F(SceneFrameTest, TallWindowsCentreTheDesignAreaVertically) {
    struct Case {
        float width, height;
        float raised;
    };
    // Scaled to a width of 640, a 1080 x 1920 frame is 1137.78 high, which is 177.78 more than
    // 960; half of that is 88.888. A 768 x 1024 frame scales to only 853.33, so nothing is raised.
    for (const Case c : {Case{1080, 1920, 88.888f}, Case{640, 960, 0}, Case{768, 1024, 0}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // Each case launches again within the same test, so the director is reset first, as SetUp
        // does.
        engine::Director::getInstance()->reset();
        FrameTestScene* scene = start(true, c.width, c.height);
        EXPECT_NEAR(scene->getPositionY(), c.raised, 0.01);
    }
}

TEST_F(SceneFrameTest, BearsTakeTurnsAndBothOrdersOccur) {
    std::set<std::string> firstBears;
    // Tries fixed seeds until both orders have been seen, 16 at most, so the outcome is the same
    // on each run.
    for (std::uint64_t seed = 1; seed <= 16 && firstBears.size() < 2; ++seed) {
        engine::Director::getInstance()->reset();
        // Seeded before the launch, because the order of the bears is drawn while the loading
        // screen starts. The scene stays covered so that no exit animation pulls the bears down.
        engine::RandomSource::instance().seed(seed);
        FrameTestScene* scene = start(/*uncover=*/false);
        Node* right = fullPart(scene, "BearContainer_r/Bear_r");
        Node* left = fullPart(scene, "BearContainer_l/Bear_l");
        // The first bear is up between 0.3 s and 0.8 s of its cycle, the other one still down.
        const bool rightUp = right->getPositionY() > -200.0f;
        const bool leftUp = left->getPositionY() > -200.0f;
        // If both bears or neither are up, the sample does not tell which came first and is left
        // out.
        if (rightUp != leftUp) firstBears.insert(rightUp ? "right" : "left");
    }
    EXPECT_EQ(firstBears.size(), 2u);
}

}  // namespace
}  // namespace quorvel::test
