/*
 * Drives a director by hand, one tick with a chosen time step after another, and checks what each
 * tick leaves behind. Scene changes are requested first and take effect in a later tick, so the
 * tests request, tick, and then look at the running scene and at the log their scenes write.
 * Drawing goes to a NullRenderer, whose transform and frame statistics take the place of a
 * picture. Other cases cover the order of queued and scheduled work within a tick, a stopped
 * animation, and a clock that moves with the ticks.
 */
#include "engine/director/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/MainQueue.h"
#include "engine/director/TransitionScene.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/DirectorFixture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

using DirectorTest = test::DirectorTest;

// One frame size with the policy, visible area and mapping expected for it. scale is frame pixels
// per design unit. pixelOffset counts upward from the bottom, so the test subtracts its y from the
// frame height before comparing it with a pixel y that grows downward.
struct PolicyCase {
    float frameW, frameH;
    ResolutionPolicy policy;
    Size visible;
    float scale;
    Vec2 pixelOffset;  // where design (0, 0) lands, from the bottom-left of the frame
};

TEST_F(DirectorTest, ResolutionPoliciesGiveVisibleAreaAndPixelMapping) {
    // For 1080 x 1920 the scale is 1080 / 640 = 1.6875, so the visible height is 1920 / 1.6875,
    // about 1137.8. For 768 x 1024 the height limits the scale to about 1.067; the design then
    // covers about 682.7 px of the width and leaves a border of about 42.7 px on each side.
    const PolicyCase cases[] = {
        // Tall phone: width fixed, visible height follows the aspect.
        {1080,
         1920,
         ResolutionPolicy::FixedWidth,
         {640, 1920.0f * 640 / 1080},
         1080.0f / 640,
         {0, 0}},
        // Tablet (wider than the design): the height fits, borders left and right.
        {768,
         1024,
         ResolutionPolicy::ShowAll,
         {640, 960},
         1024.0f / 960,
         {(768 - 640 * 1024.0f / 960) / 2, 0}},
        // Ratio exactly 1.55 is shown whole: 16 px borders top and bottom.
        {640, 992, ResolutionPolicy::ShowAll, {640, 960}, 1.0f, {0, 16}},
        // Wide frame: borders left and right.
        {2000, 960, ResolutionPolicy::ShowAll, {640, 960}, 1.0f, {680, 0}},
    };
    NullRenderer renderer;
    director()->setRenderer(&renderer);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameW << "x" << c.frameH);
        // The policy is picked from the frame's height over its width alone: about 1.78 gives
        // FixedWidth, while 1.33, 1.55 and 0.48 give ShowAll.
        EXPECT_EQ(Director::policyForFrame(c.frameW, c.frameH), c.policy);
        director()->setFrameSize(c.frameW, c.frameH);
        director()->setDesignResolution(640, 960, c.policy);
        EXPECT_NEAR(director()->getVisibleSize().width, c.visible.width, 1e-3);
        EXPECT_NEAR(director()->getVisibleSize().height, c.visible.height, 1e-3);
        EXPECT_EQ(director()->getVisibleOrigin(), (Vec2{0, 0}));
        EXPECT_EQ(director()->getWinSize(), director()->getVisibleSize());

        // Design origin maps to the bottom-left of the content area (pixel y grows down).
        const Vec2 origin = renderer.designToPixels().apply({0, 0});
        EXPECT_NEAR(origin.x, c.pixelOffset.x, 1e-2);
        EXPECT_NEAR(origin.y, c.frameH - c.pixelOffset.y, 1e-2);
        // The top right corner of the visible area shows the scale on both axes: its pixel
        // distance from the origin must be the design distance times scale. The y difference is
        // origin minus top because pixel y shrinks towards the top.
        const Vec2 top = renderer.designToPixels().apply({640, c.visible.height});
        EXPECT_NEAR(top.x - origin.x, 640 * c.scale, 1e-2);
        EXPECT_NEAR(origin.y - top.y, c.visible.height * c.scale, 1e-2);
        EXPECT_EQ(renderer.frameWidth(), static_cast<int>(c.frameW));

        // A click in window pixels comes back as the design point under it.
        const Vec2 back = director()->convertToGL(top);
        EXPECT_NEAR(back.x, 640, 1e-2);
        EXPECT_NEAR(back.y, c.visible.height, 1e-2);
    }
}

// Records the life-cycle hooks of a scene.
class HookScene : public Scene {
  public:
    // The hooks write through log without a null check, so it has to be set before the scene is
    // entered and must outlive the scene. The scene comes back autoreleased, so someone has to
    // take it over before the pool is drained.
    static HookScene* create(std::vector<std::string>* log, std::string name) {
        auto* s = createAutoreleased<HookScene>();
        s->log_ = log;
        s->setName(std::move(name));
        return s;
    }
    // Each hook calls its base before it logs, so a child that hears the event through the base
    // call is logged ahead of its parent, as late.finish is before b.finish in the slide test.
    void onEnter() override {
        Scene::onEnter();
        log_->push_back(getName() + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        log_->push_back(getName() + ".finish");
    }
    void onExit() override {
        Scene::onExit();
        log_->push_back(getName() + ".exit");
    }
    void cleanup() override {
        Scene::cleanup();
        log_->push_back(getName() + ".cleanup");
    }

  private:
    std::vector<std::string>* log_ = nullptr;
};

// The log outlives the director's reset in TearDown, which still runs the hooks.
class SceneHooksTest : public DirectorTest {
  protected:
    std::vector<std::string> log;
};

TEST_F(SceneHooksTest, SceneSwitchesHappenOnTheNextTickWithHooksInOrder) {
    auto* a = HookScene::create(&log, "a");
    director()->runWithScene(a);
    // The request alone changes nothing; until the tick there is no running scene.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    director()->tick(0.016f);
    EXPECT_EQ(director()->getRunningScene(), a);

    auto* b = HookScene::create(&log, "b");
    director()->pushScene(b);
    director()->tick(0.016f);
    auto* c = HookScene::create(&log, "c");
    director()->replaceScene(c);
    director()->tick(0.016f);
    director()->popScene();
    director()->tick(0.016f);
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_EQ(log,
              (std::vector<std::string>{"a.enter", "a.finish",            // run
                                        "a.exit", "b.enter", "b.finish",  // push keeps a
                                        "b.exit", "b.cleanup", "c.enter", "c.finish",     // replace
                                        "c.exit", "c.cleanup", "a.enter", "a.finish"}));  // pop
    // a is the last scene on the stack, so popping it ends the director at once, without a further
    // tick.
    director()->popScene();
    EXPECT_TRUE(director()->isEnded());
}

TEST_F(SceneHooksTest, SlideInDrawsBothScenesAndFinishesAfterItsDuration) {
    NullRenderer renderer;
    director()->setRenderer(&renderer);
    auto tex = renderer.createTexture(8, 8, nullptr, "t");
    auto* a = HookScene::create(&log, "a");
    a->addChild(Sprite::createWithTexture(tex.get()));
    director()->runWithScene(a);
    director()->tick(0);
    log.clear();

    auto* b = HookScene::create(&log, "b");
    b->addChild(LayerColor::create({0, 0, 0, 255}, 10, 10));
    director()->pushScene(TransitionSlideInB::create(0.2f, b));
    director()->tick(0.0f);
    // On the first frame of the slide only b is entered. a stays entered because it is still
    // drawn, and its exit and the finish of b wait until the slide is over.
    EXPECT_EQ(log, (std::vector<std::string>{"b.enter"}));
    EXPECT_EQ(renderer.lastFrameStats().drawCalls, 2);  // old scene's sprite + new scene's layer
    // A node added while the scene slides in hears the end of the slide once, at the end.
    auto* late = HookScene::create(&log, "late");
    b->addChild(late);
    director()->tick(0.1f);
    // Half of the 0.2 s has passed, so b must be strictly between its two end positions.
    EXPECT_LT(b->getPosition().y, 0);  // still coming up from below
    EXPECT_GT(b->getPosition().y, -960);
    // This completes the 0.2 s, and the hand-over happens within the same tick: the running scene
    // is then b itself and no longer the transition around it.
    director()->tick(0.1f);
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_EQ(b->getPosition(), (Vec2{0, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"b.enter", "late.enter", "a.exit", "late.finish",
                                             "b.finish"}));

    // Back with a slide from the top: b is let go, a comes back.
    log.clear();
    director()->popSceneWithTransition<TransitionSlideInT>(0.2f);
    director()->tick(0.0f);
    EXPECT_GT(a->getPosition().y, 0);
    director()->tick(0.2f);
    EXPECT_EQ(director()->getRunningScene(), a);
    // Both exits in b's tree come before the cleanups, and a hears its finish last, after b has
    // been let go.
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "late.exit", "b.exit", "late.cleanup",
                                             "b.cleanup", "a.finish"}));
}

TEST_F(DirectorTest, TickRunsWorkerCompletionsFirstAndDrainsTheAutoreleasePool) {
    std::vector<std::string> order;
    auto* scene = Scene::create();
    director()->runWithScene(scene);
    director()->tick(0);
    scene->schedule([&](float) { order.push_back("schedule"); }, "k");
    MainQueue::instance().post([&] { order.push_back("queue"); });
    auto* floating = Node::create();  // nobody keeps it
    EXPECT_TRUE(AutoreleasePool::current().contains(floating));
    // The callbacks were registered with the scheduled one first, so the expected log shows the
    // order kept by the tick and not the order of registration.
    director()->tick(0.016f);
    EXPECT_EQ(order, (std::vector<std::string>{"queue", "schedule"}));
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
    // The tick(0) that started the scene counts as a frame too.
    EXPECT_EQ(director()->getTotalFrames(), 2u);
}

TEST_F(DirectorTest, StoppedAnimationOnlyRunsTheMainQueue) {
    auto* scene = Scene::create();
    director()->runWithScene(scene);
    director()->tick(0);
    int scheduled = 0, queued = 0;
    scene->schedule([&](float) { ++scheduled; }, "k");
    director()->stopAnimation();
    MainQueue::instance().post([&] { ++queued; });
    director()->tick(0.016f);
    // Posted work has to arrive even while the animation stands still, whereas node schedules wait
    // and the frame count stays at the one tick made before the stop.
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(scheduled, 0);
    EXPECT_EQ(director()->getTotalFrames(), 1u);
    director()->startAnimation();
    director()->tick(0.016f);
    EXPECT_EQ(scheduled, 1);
}

TEST_F(DirectorTest, PinnedClockAdvancesOnlyWithFrames) {
    Clock::instance().pin(1'700'000'000.0);
    director()->tick(0.5f);
    director()->tick(0.75f);
    // 1'700'000'000 + 0.5 + 0.75; both steps are exact in binary, and nowSeconds drops the quarter
    // second.
    EXPECT_DOUBLE_EQ(Clock::instance().now(), 1'700'000'001.25);
    EXPECT_EQ(Clock::instance().nowSeconds(), 1'700'000'001);
    Clock::instance().unpin();
    EXPECT_GT(Clock::instance().nowSeconds(), 1'700'000'000);
}

TEST_F(DirectorTest, NullRendererCountsOneDrawCallPerRunOfTextureAndBlend) {
    NullRenderer renderer;
    director()->setRenderer(&renderer);
    auto t1 = renderer.createTexture(4, 4, nullptr, "1");
    auto t2 = renderer.createTexture(4, 4, nullptr, "2");
    auto* scene = Scene::create();
    auto add = [&](Texture* t, BlendMode mode) {
        auto* s = Sprite::createWithTexture(t);
        s->setBlendMode(mode);
        scene->addChild(s);
    };
    add(t1.get(), BlendMode::Normal);
    add(t1.get(), BlendMode::Normal);    // same run
    add(t1.get(), BlendMode::Additive);  // blend change splits
    add(t2.get(), BlendMode::Additive);  // texture change splits
    add(t2.get(), BlendMode::Additive);
    add(t1.get(), BlendMode::Normal);
    director()->runWithScene(scene);
    director()->tick(0);
    // The runs are t1 Normal with two sprites, t1 Additive with one, t2 Additive with two and t1
    // Normal with one. The last sprite matches the first run but cannot join it, because sprites
    // are drawn in order. Six sprites of two triangles each make 12.
    EXPECT_EQ(renderer.lastFrameStats().drawCalls, 4);
    EXPECT_EQ(renderer.lastFrameStats().triangles, 12);
}

}  // namespace
}  // namespace engine
