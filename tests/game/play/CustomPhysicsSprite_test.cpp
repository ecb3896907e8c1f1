/*
 * Tests the ball sprite of the play scene: its pull towards the middle of the window, the pictures
 * it shows, its physics shape and its burst when it vanishes. The pull is a static function and is
 * checked by numbers alone. The other tests take real balls from a scene built by the
 * PlaySceneTest fixture, read their state, their Box2D body and the scene's effect pool, and run
 * frames where timing matters.
 */
#include "game/play/CustomPhysicsSprite.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/SpriteFrame.h"
#include "game/play/PlaySceneFixture.h"

namespace {

using playtest::PlaySceneTest;
using CustomPhysicsSpriteTest = PlaySceneTest;

TEST_F(CustomPhysicsSpriteTest,
       CentralForcePullsTowardsTheMiddleByTheInverseSquareAndNotAtTheMiddle) {
    // GM is a static shared by all balls and is put back at the end. The checks in between are
    // EXPECTs, since a failed ASSERT would return before that.
    const float saved = CustomPhysicsSprite::GM;
    CustomPhysicsSprite::GM = 0.1f;
    const engine::Size window{640, 960};
    struct Case {
        engine::Vec2 at;
        float mass;
    };
    for (const Case c :
         {Case{{320, 480}, 2.0f}, Case{{320 + 96, 480}, 1.0f}, Case{{320, 480 - 192}, 3.0f},
          Case{{20, 900}, 0.5f}, Case{{320 + 50, 480}, 1.0f}}) {
        const engine::Vec2 f = CustomPhysicsSprite::centralForce(c.mass, c.at, window);
        const engine::Vec2 towards = engine::Vec2{320, 480} - c.at;
        // Distance is measured in window heights. For the ball 96 points to the right, d = 0.1 and
        // the pull is 1 x 0.1 / 0.01 = 10.
        const float d = towards.length() / 960.0f;
        // In the very middle there is no direction to pull in, so the force must be zero rather
        // than a division by zero.
        if (d == 0) {
            EXPECT_EQ(f.x, 0.0f);
            EXPECT_EQ(f.y, 0.0f);
            continue;
        }
        EXPECT_NEAR(f.length(), c.mass * 0.1f / (d * d), 1e-3f * f.length())
            << c.at.x << "," << c.at.y;
        // The length alone would not tell a pull from a push.
        EXPECT_GT(f.dot(towards), 0.0f);
    }
    // Nearer than half a ball the pull stays at its value there: no fling out of the jar.
    const engine::Vec2 core = CustomPhysicsSprite::centralForce(1.0f, {320 + 50, 480}, window);
    // At 50 points the pull is 0.1 x (960 / 50)² = about 36.9. The bare law would give four times
    // that at 25 points and grow without limit closer in.
    for (const float dx : {25.0f, 1.0f, 0.01f}) {
        const engine::Vec2 f = CustomPhysicsSprite::centralForce(1.0f, {320 + dx, 480}, window);
        EXPECT_FLOAT_EQ(f.length(), core.length()) << dx;
        EXPECT_LT(f.x, 0.0f);
    }
    CustomPhysicsSprite::GM = saved;
}

TEST_F(CustomPhysicsSpriteTest, PictureFamiliesForNormalRareAndDisabledBalls) {
    GameMainScene* scene = startBuilt();
    ASSERT_FALSE(scene->getBallsList().empty());
    CustomPhysicsSprite* ball = scene->getBallsList().front().get();
    // A running action could change the picture or colour while the cases are checked.
    ball->stopAllActions();
    struct Case {
        int textureType;
        int ballType;
        int number;
        std::string frame;
        engine::Color3B color;
        int subtractionLevel;
    };
    const engine::Color3B white = engine::Color3B::white();
    // The cases share one ball and run in order, so the white expected after the tinted second
    // case shows that the tint is taken off again. A level of -1 means the level is not checked.
    const Case cases[] = {
        {1, 5, 3, CustomPhysicsSprite::subtractionFrameName(2), white, -1},
        {2, 0, 7, CustomPhysicsSprite::normalFrameName(7), engine::Color3B{134, 150, 191}, -1},
        {0, 6, 0, CustomPhysicsSprite::subtractionFrameName(3), white, 3},
        {1, 0, 4, CustomPhysicsSprite::selectedFrameName(4), white, -1},
        {0, 0, 9, CustomPhysicsSprite::normalFrameName(9), white, -1},
    };
    for (const Case& c : cases) {
        ball->setNumber(c.number);
        ball->changeTexture(c.textureType, c.ballType);
        EXPECT_TRUE(ball->isFrameDisplayed(engine::SpriteFrame::findByName(c.frame))) << c.frame;
        EXPECT_EQ(ball->getColor(), c.color) << c.frame;
        EXPECT_EQ(ball->getBallTextureType(), c.textureType);
        if (c.subtractionLevel > 0) {
            EXPECT_EQ(ball->getSubtractionLevel(), c.subtractionLevel);
        }
    }
    // An unknown family leaves the picture alone but is recorded.
    ball->changeTexture(7, 0);
    // The last case left the picture of a normal 9, and it must still be there.
    EXPECT_TRUE(ball->isFrameDisplayed(
        engine::SpriteFrame::findByName(CustomPhysicsSprite::normalFrameName(9))));
    EXPECT_EQ(ball->getBallTextureType(), 7);
}

TEST_F(CustomPhysicsSpriteTest, ARareHoneyBackInStockHasTheBallShapeAgain) {
    GameMainScene* scene = startBuilt();
    ASSERT_FALSE(scene->getBallsList().empty());
    CustomPhysicsSprite* ball = scene->getBallsList().front().get();
    // Looks up the fixture anew on each call, because the shape changes during the test, and
    // converts metres to points. A body without a fixture gives 0.
    auto radius = [ball] {
        const b2Fixture* f = ball->getB2Body()->GetFixtureList();
        return f ? f->GetShape()->m_radius * CustomPhysicsSprite::kPointsPerMetre : 0.0f;
    };
    EXPECT_NEAR(radius(), 48, 1e-3);
    ball->changeAnimation_bounceWithExplosion(scene, 0);
    EXPECT_TRUE(ball->getHasSubtractionShape());
    EXPECT_NEAR(radius(), 54, 1e-3);
    // Has to undo the honey's larger shape as well as hide the ball and disable its body;
    // otherwise a reused ball would keep the radius of 54.
    ball->setNegative();
    EXPECT_FALSE(ball->getHasSubtractionShape());
    EXPECT_NEAR(radius(), 48, 1e-3);
    EXPECT_FALSE(ball->isVisible());
    EXPECT_FALSE(ball->getB2Body()->IsEnabled());
}

TEST_F(CustomPhysicsSpriteTest, ThirtyErasedBallsStaggerTheirBurstsOverOnePointSevenFourSeconds) {
    GameMainScene* scene = startBuilt();
    const std::size_t before = scene->pools().burstEffectsLeft();
    std::vector<CustomPhysicsSprite*> balls;
    for (const auto& s : scene->getBallsList()) balls.push_back(s.get());
    // The jar alone holds too few balls, so the stock fills the list up to 30.
    for (const auto& s : scene->getBallsStock()) {
        if (balls.size() >= 30) break;
        balls.push_back(s.get());
    }
    ASSERT_EQ(balls.size(), 30u);
    // The end of a burst is seen by the ball turning invisible, so every ball has to be visible
    // first.
    for (CustomPhysicsSprite* b : balls) b->setVisible(true);
    for (int k = 0; k < 30; ++k)
        balls[static_cast<std::size_t>(k)]->vanishAnimation_explosion(scene, k, false);
    // All 30 effects are taken from the pool at the call, not when each delay runs out.
    EXPECT_EQ(scene->pools().burstEffectsLeft(), before - 30);
    // Each ball leaves the screen 0.1 s after its burst starts (0.05 s grow, then 0.05 s).
    int firstGone = -1;
    int lastGone = -1;
    for (int frame = 1; frame <= 240 && lastGone < 0; ++frame) {
        tick(1);
        if (firstGone < 0 && !balls.front()->isVisible()) firstGone = frame;
        if (lastGone < 0 && !balls.back()->isVisible()) lastGone = frame;
    }
    ASSERT_GT(firstGone, 0);
    ASSERT_GT(lastGone, 0);
    // Both ends include the same 0.1 s, which cancels out. What remains is 29 gaps of 0.06 s =
    // 1.74 s, with 2.5 frames of slack because times are only seen in whole frames.
    EXPECT_NEAR((lastGone - firstGone) * PlaySceneTest::kFrame, 1.74f,
                2.5f * PlaySceneTest::kFrame);
    // Every effect has to return to the pool, or later bursts would run short.
    EXPECT_TRUE(tickUntil([&] { return scene->pools().burstEffectsLeft() == before; }, 120));
}

}  // namespace
