#include "engine/physics/PhysicsSprite.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "engine/scene/DirectorFixture.h"
#include "engine/scene/RecordingRenderer.h"

namespace engine {
namespace {

using PhysicsSpriteTest = test::DirectorTest;

TEST_F(PhysicsSpriteTest, DrawsWhereTheBodyIsWithTheRatioAndTheBodysTurn) {
    b2World world(b2Vec2(0, 0));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(0.25f, 0.5f);
    b2Body* body = world.CreateBody(&def);

    test::RecordingRenderer renderer;
    RefPtr<Texture> tex = renderer.createTexture(20, 10, nullptr, "ball");
    RefPtr<PhysicsSprite> sprite(PhysicsSprite::createWithTexture(tex.get()));
    ASSERT_TRUE(sprite);
    sprite->setB2Body(body);
    sprite->setPTMRatio(960);

    // Moved and turned by the world: the next draw shows it.
    body->SetTransform(b2Vec2(0.5f, 0.25f), kPi / 2);
    renderer.beginFrame({});
    sprite->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
    EXPECT_FLOAT_EQ(sprite->getPosition().x, 480);
    EXPECT_FLOAT_EQ(sprite->getPosition().y, 240);
    EXPECT_NEAR(sprite->getRotation(), -90, 1e-4);  // counter-clockwise body turn
    ASSERT_EQ(renderer.submissions.size(), 1u);
    // The 20 x 10 picture turned a quarter: its drawn hull is 10 wide and 20 high around
    // the body's position.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vertex& v : renderer.submissions[0].vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    EXPECT_NEAR(maxX - minX, 10, 1e-3);
    EXPECT_NEAR(maxY - minY, 20, 1e-3);
    EXPECT_NEAR((minX + maxX) / 2, 480, 1e-3);
    EXPECT_NEAR((minY + maxY) / 2, 240, 1e-3);

    // Placing the sprite places the body.
    sprite->setPosition(96, 192);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 0.1f);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 0.2f);

    // A stepped world carries the sprite along.
    body->SetLinearVelocity(b2Vec2(1, 0));
    world.Step(0.5f, 8, 3);
    sprite->syncFromBody();
    EXPECT_NEAR(sprite->getPosition().x, 96 + 480, 0.5);
}

}  // namespace
}  // namespace engine
