// The play's physics shapes as the asset build ships them: the jar holds the balls, however
// hard they are thrown, and the ball and rare-honey shapes have the sizes the art is drawn for.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/physics/PhysicsShapeCache.h"

namespace {

constexpr float kPtm = 960.0f;
const std::string kShapes = std::string(QUORVEL_ASSET_DIR) + "/Physics/GameMainScenePhysics.plist";

struct PlayPhysicsAsset : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kShapes)) << kShapes << " is built by the assets target";
        cache = engine::PhysicsShapeCache::getInstance();
        cache->removeAllShapes();
        ASSERT_TRUE(cache->addShapesWithFile(kShapes));
    }
    void TearDown() override { cache->removeAllShapes(); }
    engine::PhysicsShapeCache* cache = nullptr;
};

TEST_F(PlayPhysicsAsset, BallsThrownInEveryDirectionStayInsideTheJar) {
    b2World world(b2Vec2(0, 0));
    b2BodyDef jarDef;
    b2Body* jar = world.CreateBody(&jarDef);
    ASSERT_TRUE(cache->addFixturesToBody(jar, "GameMainScene_BG"));

    // One ball thrown from the middle towards every 3 degrees, the balls passing through one
    // another, so every stretch of wall is hit head-on.
    std::vector<b2Body*> balls;
    for (int i = 0; i < 120; ++i) {
        const float a = static_cast<float>(i) * 3.0f * 3.14159265f / 180.0f;
        b2BodyDef def;
        def.type = b2_dynamicBody;
        b2Body* ball = world.CreateBody(&def);
        ASSERT_TRUE(cache->addFixturesToBody(ball, i % 2 ? "GameMainScene_subtractionBall" : "GameMainScene_ball"));
        for (b2Fixture* f = ball->GetFixtureList(); f; f = f->GetNext()) {
            b2Filter filter = f->GetFilterData();
            filter.groupIndex = -1;
            f->SetFilterData(filter);
        }
        ball->SetLinearVelocity(b2Vec2(4.0f * std::cos(a), 4.0f * std::sin(a)));
        balls.push_back(ball);
    }
    for (int step = 0; step < 240; ++step) world.Step(1.0f / 60.0f, 8, 3);

    // The jar's inside is 600 x 700 design units around its centre.
    for (size_t i = 0; i < balls.size(); ++i) {
        const b2Vec2 p = balls[i]->GetPosition();
        EXPECT_LT(std::abs(p.x) * kPtm, 300.0f) << "ball " << i << " left the jar";
        EXPECT_LT(std::abs(p.y) * kPtm, 350.0f) << "ball " << i << " left the jar";
    }
}

TEST_F(PlayPhysicsAsset, BallShapesFitTheirPictures) {
    const auto* ball = cache->getShape("GameMainScene_ball");
    ASSERT_NE(ball, nullptr);
    ASSERT_EQ(ball->fixtures.size(), 1u);
    EXPECT_TRUE(ball->fixtures[0].isCircle);
    // Drawn 110 units across with its outline; the body is the disc inside the outline.
    EXPECT_NEAR(ball->fixtures[0].radius * kPtm, 50.0f, 0.01f);
    const auto* honey = cache->getShape("GameMainScene_subtractionBall");
    ASSERT_NE(honey, nullptr);
    ASSERT_EQ(honey->fixtures.size(), 1u);
    ASSERT_EQ(honey->fixtures[0].polygons.size(), 1u);
    EXPECT_EQ(honey->fixtures[0].polygons[0].points.size(), 6u);
    EXPECT_EQ(cache->anchorPointForShape("GameMainScene_BG"), engine::Vec2(0.5f, 0.5f));
}

}  // namespace
