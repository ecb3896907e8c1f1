// The play's physics shapes as the asset build ships them: the jar holds the balls, however
// hard they are thrown, and the ball and rare-honey shapes have the sizes the art is drawn for.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/physics/PhysicsShapeCache.h"

namespace {

constexpr float kPtm = 960.0f;
const std::string kShapes = std::string(QUORVEL_ASSET_DIR) + "/Physics/GameMainScenePhysics.plist";

struct PlayPhysicsAsset : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kShapes))
            << kShapes << " is built by the assets target";
        cache = engine::PhysicsShapeCache::getInstance();
        cache->removeAllShapes();
        ASSERT_TRUE(cache->addShapesWithFile(kShapes));
    }
    void TearDown() override { cache->removeAllShapes(); }
    engine::PhysicsShapeCache* cache = nullptr;
};

// A dynamic body with the named shape; balls pass through one another (one collision group), so
// each meets the walls on its own.
b2Body* throwBall(engine::PhysicsShapeCache* cache, b2World& world, const char* shape, b2Vec2 at,
                  b2Vec2 velocity) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at;
    b2Body* ball = world.CreateBody(&def);
    cache->addFixturesToBody(ball, shape);
    for (b2Fixture* f = ball->GetFixtureList(); f; f = f->GetNext()) {
        b2Filter filter = f->GetFilterData();
        filter.groupIndex = -1;
        f->SetFilterData(filter);
    }
    ball->SetLinearVelocity(velocity);
    return ball;
}

b2Body* jarIn(engine::PhysicsShapeCache* cache, b2World& world) {
    b2BodyDef jarDef;
    b2Body* jar = world.CreateBody(&jarDef);
    EXPECT_TRUE(cache->addFixturesToBody(jar, "GameMainScene_BG"));
    return jar;
}

TEST_F(PlayPhysicsAsset, BallsThrownInEveryDirectionStayInsideTheJar) {
    b2World world(b2Vec2(0, 0));
    jarIn(cache, world);

    // From a ring around the hole's post, one ball towards every 3 degrees: the walls are
    // closed all round.
    std::vector<b2Body*> balls;
    for (int i = 0; i < 120; ++i) {
        const float a = static_cast<float>(i) * 3.0f * 3.14159265f / 180.0f;
        const b2Vec2 dir(std::cos(a), std::sin(a));
        balls.push_back(
            throwBall(cache, world, i % 2 ? "GameMainScene_subtractionBall" : "GameMainScene_ball",
                      b2Vec2(dir.x * 120.0f / kPtm, dir.y * 120.0f / kPtm), 1.0f * dir));
    }
    // Two seconds: every ball has met its wall, some more than once.
    for (int step = 0; step < 120; ++step) world.Step(1.0f / 60.0f, 8, 3);

    // The jar's inside is 600 x 700 design units around its centre.
    for (size_t i = 0; i < balls.size(); ++i) {
        const b2Vec2 p = balls[i]->GetPosition();
        EXPECT_LT(std::abs(p.x) * kPtm, 300.0f) << "ball " << i << " left the jar";
        EXPECT_LT(std::abs(p.y) * kPtm, 350.0f) << "ball " << i << " left the jar";
    }
}

TEST_F(PlayPhysicsAsset, BallsThrownAtTheSidesStayWithinTheDrawnEdge) {
    // Where refills come in: the straight sides, up to 144 units above or below the centre. A
    // ball thrown hard at a side comes back with its whole circle inside the drawn edge (300
    // units from the centre), its rim at most the contact slop past it.
    for (float side : {-1.0f, 1.0f}) {
        for (float y : {-144.0f, 0.0f, 144.0f}) {
            SCOPED_TRACE(::testing::Message() << "side " << side << ", y " << y);
            b2World world(b2Vec2(0, 0));
            jarIn(cache, world);
            b2Body* ball =
                throwBall(cache, world, "GameMainScene_ball",
                          b2Vec2(side * 200.0f / kPtm, y / kPtm), b2Vec2(side * 2.0f, 0));
            float farthest = 0;
            for (int step = 0; step < 120; ++step) {
                world.Step(1.0f / 60.0f, 8, 3);
                farthest = std::max(farthest, std::abs(ball->GetPosition().x) * kPtm);
            }
            EXPECT_LE(farthest + 50.0f, 302.0f);
        }
    }
}

TEST_F(PlayPhysicsAsset, TheHoleStaysUncovered) {
    // A ball pulled straight at the middle stops at the post, clear of the hole's touch circle
    // (72 units for the 120-unit hole picture).
    b2World world(b2Vec2(0, 0));
    jarIn(cache, world);
    b2Body* ball =
        throwBall(cache, world, "GameMainScene_ball", b2Vec2(0, 250.0f / kPtm), b2Vec2(0, -1.0f));
    for (int step = 0; step < 120; ++step) {
        ball->ApplyForceToCenter(-0.05f * ball->GetMass() * ball->GetPosition(), true);
        world.Step(1.0f / 60.0f, 8, 3);
    }
    EXPECT_GT(ball->GetPosition().Length() * kPtm, 72.0f + 30.0f);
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
