/*
 * Checks the outline, drawing and animation of a progress timer built over a 100 by 50 texture.
 * The first two cases set a percentage and compare visibleShape(), whose points are fractions of
 * the picture with y pointing up, so pixel sizes play no part in the expected lists. The last case
 * visits the node directly against a recording renderer, then puts it in a scene and lets director
 * ticks drive an action on it.
 */
#include "engine/scene/ProgressTimer.h"

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/scene/DirectorFixture.h"
#include "engine/scene/RecordingRenderer.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

class ProgressTimerTest : public test::DirectorTest {
  protected:
    void SetUp() override {
        DirectorTest::SetUp();
        tex_ = renderer_.createTexture(100, 50, nullptr, "ring");
        timer_ = ProgressTimer::create(Sprite::createWithTexture(tex_.get()));
    }
    std::vector<Vec2> shapeAt(float percent) {
        timer_->setPercentage(percent);
        return timer_->visibleShape();
    }
    test::RecordingRenderer renderer_;
    RefPtr<Texture> tex_;
    RefPtr<ProgressTimer> timer_;
};

void expectShape(const std::vector<Vec2>& got, const std::vector<Vec2>& want, const char* what) {
    // A size mismatch returns from this helper before the loop can index past the shorter list;
    // the calling test still goes on.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-4) << what << " point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-4) << what << " point " << i;
    }
}

TEST_F(ProgressTimerTest, RadialGrowsClockwiseFromTwelveOClock) {
    EXPECT_EQ(timer_->getContentSize(), Size(100, 50));
    EXPECT_EQ(timer_->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(shapeAt(0).empty());
    // The sweep is measured in the unit square: 45 degrees ends exactly on the corner (1, 1),
    // although the picture is twice as wide as it is high.
    expectShape(shapeAt(12.5f), {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}}, "an eighth");
    expectShape(shapeAt(25), {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0.5f}}, "a quarter");
    expectShape(shapeAt(50), {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0}, {0.5f, 0}}, "a half");
    // A full turn lists the 12 o'clock point again at the end, after all four corners.
    expectShape(shapeAt(150), {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {0.5f, 1}},
                "clamped full");
    EXPECT_FLOAT_EQ(timer_->getPercentage(), 100);
    timer_->setReverseDirection(true);
    expectShape(shapeAt(25), {{0.5f, 0.5f}, {0.5f, 1}, {0, 1}, {0, 0.5f}}, "counter-clockwise");
}

TEST_F(ProgressTimerTest, BarGrowsFromItsMidpointAlongTheChangingAxis) {
    timer_->setType(ProgressTimer::Type::Bar);
    timer_->setBarChangeRate({1, 0});
    struct Case {
        Vec2 midpoint;
        float lo, hi;
    };
    // At 30 percent the bar starts at midpoint * 0.7: 0.5 gives 0.35 to 0.65, and 1 gives 0.7 to
    // 1.
    const Case cases[] = {{{0, 0.5f}, 0, 0.3f}, {{1, 0.5f}, 0.7f, 1}, {{0.5f, 0.5f}, 0.35f, 0.65f}};
    for (const auto& c : cases) {
        timer_->setMidpoint(c.midpoint);
        expectShape(shapeAt(30), {{c.lo, 0}, {c.hi, 0}, {c.hi, 1}, {c.lo, 1}}, "bar");
    }
}

TEST_F(ProgressTimerTest, DrawsAFanOfThePictureAndFollowsProgressActions) {
    timer_->setPercentage(50);
    timer_->setPosition(200, 100);
    renderer_.beginFrame({});
    timer_->visit(renderer_, AffineTransform::identity());
    ASSERT_EQ(renderer_.submissions.size(), 1u);
    const auto& s = renderer_.submissions[0];
    EXPECT_EQ(s.texture, tex_.get());
    EXPECT_EQ(s.indices.size(), 9u);  // three triangles for half a rectangle
    // The fan's centre is the node's position (centred) and takes the picture's middle.
    EXPECT_FLOAT_EQ(s.vertices[0].x, 200);
    EXPECT_FLOAT_EQ(s.vertices[0].y, 100);
    EXPECT_FLOAT_EQ(s.vertices[0].u, 0.5f);
    EXPECT_FLOAT_EQ(s.vertices[1].v, 0.0f);  // 12 o'clock is the picture's top row

    RefPtr<Scene> scene(Scene::create());
    scene->addChild(timer_.get());
    director()->setRenderer(&renderer_);
    director()->runWithScene(scene.get());
    director()->tick(0);
    timer_->runAction(ProgressFromTo::create(1.0f, 0, 80));
    // Thirty ticks are half of the one-second action, so 80 * 0.5 = 40; one tick is worth about
    // 1.3, inside the tolerance of 2.
    for (int i = 0; i < 30; ++i) director()->tick(1.0f / 60);
    EXPECT_NEAR(timer_->getPercentage(), 40, 2);
    // Seventy ticks in total overrun the action, which must stop at exactly 80.
    for (int i = 0; i < 40; ++i) director()->tick(1.0f / 60);
    EXPECT_FLOAT_EQ(timer_->getPercentage(), 80);
}

}  // namespace
}  // namespace engine
