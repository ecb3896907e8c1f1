/*
 * Checks how physics shapes described in a property list become Box2D fixtures. Each test loads
 * the same XML into the shared cache, attaches named shapes to a body in a weightless world, and
 * then reads geometry, material and anchor points back from Box2D and the cache. The later tests
 * cover switching a body's shape, unknown names, and input that is malformed or out of range.
 */
#include "engine/physics/PhysicsShapeCache.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Two shapes in points at 960 points per metre: a ball (one circle) and a jar wall made of
// two polygons plus a degenerate one (three points on a line) that must be dropped.
constexpr const char* kShapes = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>metadata</key><dict><key>format</key><integer>1</integer><key>ptm_ratio</key><real>960</real></dict>
  <key>bodies</key><dict>
    <key>ball</key><dict>
      <key>anchorpoint</key><string>{0.5,0.25}</string>
      <key>fixtures</key><array><dict>
        <key>density</key><real>2.5</real><key>friction</key><real>0.3</real>
        <key>restitution</key><real>0.6</real><key>fixture_type</key><string>CIRCLE</string>
        <key>circle</key><dict><key>x</key><real>96</real><key>y</key><real>0</real><key>radius</key><real>48</real></dict>
      </dict></array>
    </dict>
    <key>wall</key><dict>
      <key>anchorpoint</key><string>{0,0}</string>
      <key>fixtures</key><array><dict>
        <key>density</key><real>0</real><key>friction</key><real>0.5</real><key>restitution</key><real>0</real>
        <key>fixture_type</key><string>POLYGON</string>
        <key>polygons</key><array>
          <array><string>{0,0}</string><string>{96,0}</string><string>{96,96}</string></array>
          <array><string>{0,0}</string><string>{0,96}</string><string>{-96,96}</string><string>{-96,0}</string></array>
          <array><string>{0,0}</string><string>{10,10}</string><string>{20,20}</string></array>
        </array>
      </dict></array>
    </dict>
  </dict>
</dict></plist>)";

// The cache is one shared instance, so it is emptied both before and after each test; shapes left
// over from one test would otherwise be visible to the next.
struct ShapeCacheTest : ::testing::Test {
    void SetUp() override {
        cache = engine::PhysicsShapeCache::getInstance();
        cache->removeAllShapes();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against an
        // empty cache.
        ASSERT_TRUE(cache->addShapesWithData(kShapes));
        b2BodyDef def;
        // A dynamic body makes Box2D derive its mass from the attached fixtures, so density values
        // really take part in a computation.
        def.type = b2_dynamicBody;
        body = world.CreateBody(&def);
    }
    void TearDown() override { cache->removeAllShapes(); }

    engine::PhysicsShapeCache* cache = nullptr;
    // The world owns the body and frees it when the fixture is destroyed, which is why TearDown
    // only has the cache to clear.
    b2World world{b2Vec2(0, 0)};
    b2Body* body = nullptr;
};

// Box2D keeps a body's fixtures in a linked list, so they are counted by walking it to the null
// end.
int fixtureCount(const b2Body* body) {
    int n = 0;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

TEST_F(ShapeCacheTest, CircleFixtureCarriesMaterialAndMetreGeometry) {
    ASSERT_TRUE(cache->addFixturesToBody(body, "ball"));
    ASSERT_EQ(fixtureCount(body), 1);
    const b2Fixture* f = body->GetFixtureList();
    ASSERT_EQ(f->GetType(), b2Shape::e_circle);
    const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
    // Points are divided by the ratio of 960: the radius 48 / 960 = 0.05 and the centre 96 / 960 =
    // 0.1. Material values and the anchor point are not scaled.
    EXPECT_FLOAT_EQ(circle->m_radius, 0.05f);
    EXPECT_FLOAT_EQ(circle->m_p.x, 0.1f);
    EXPECT_FLOAT_EQ(f->GetDensity(), 2.5f);
    EXPECT_FLOAT_EQ(f->GetFriction(), 0.3f);
    EXPECT_FLOAT_EQ(f->GetRestitution(), 0.6f);
    EXPECT_EQ(cache->anchorPointForShape("ball"), engine::Vec2(0.5f, 0.25f));
}

TEST_F(ShapeCacheTest, PolygonsBecomeOneFixtureEachAndDegenerateOnesAreDropped) {
    ASSERT_TRUE(cache->addFixturesToBody(body, "wall"));
    // The wall lists three polygons, and the one whose points lie on a line yields no fixture.
    ASSERT_EQ(fixtureCount(body), 2);
    int corners = 0;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        ASSERT_EQ(f->GetType(), b2Shape::e_polygon);
        corners += static_cast<const b2PolygonShape*>(f->GetShape())->m_count;
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.5f);
    }
    // The triangle has 3 corners and the quadrilateral 4. The sum is compared because it does not
    // depend on the order in which Box2D lists the fixtures.
    EXPECT_EQ(corners, 7);
    EXPECT_EQ(cache->anchorPointForShape("wall"), engine::Vec2(0, 0));
}

TEST_F(ShapeCacheTest, SwitchingShapeReplacesFixturesAndUnknownNamesChangeNothing) {
    ASSERT_TRUE(cache->addFixturesToBody(body, "wall"));
    ASSERT_TRUE(cache->setBodyShape(body, "ball"));
    // The two wall fixtures are gone and only the ball's circle is left; if shapes were added
    // instead of replaced, this would be 3.
    EXPECT_EQ(fixtureCount(body), 1);
    // An unknown name is refused before the old fixtures are removed, so the body keeps its ball
    // shape, as the second count shows.
    EXPECT_FALSE(cache->setBodyShape(body, "missing"));
    EXPECT_FALSE(cache->addFixturesToBody(body, "missing"));
    EXPECT_EQ(fixtureCount(body), 1);
    // A shape the cache does not know reports the centre as its anchor point.
    EXPECT_EQ(cache->anchorPointForShape("missing"), engine::Vec2(0.5f, 0.5f));
    cache->removeAllShapes();
    EXPECT_FALSE(cache->hasShape("ball"));
}

TEST_F(ShapeCacheTest, MalformedFilesAreRejectedOrSkippedWithoutTouchingBox2D) {
    // Well-formed XML without a "bodies" entry is refused just like text that is not XML.
    EXPECT_FALSE(cache->addShapesWithData("<plist><dict></dict></plist>"));
    EXPECT_FALSE(cache->addShapesWithData("not xml at all"));
    // A shape whose fixtures are all unusable still loads, with no fixtures.
    ASSERT_TRUE(cache->addShapesWithData(R"(<plist><dict><key>bodies</key><dict>
      <key>bad</key><dict><key>fixtures</key><array>
        <dict><key>fixture_type</key><string>CIRCLE</string><key>circle</key><dict><key>radius</key><real>-1</real></dict></dict>
        <dict><key>polygons</key><array><array><string>{0,0}</string><string>{1,1}</string></array>
          <array><string>{0,0}</string><string>nope</string><string>{1,0}</string></array>
          <array><string>{0,0}</string><string>{1e30,0}</string><string>{0,1e30}</string></array></array></dict>
      </array></dict>
      <key>heavy</key><dict><key>fixtures</key><array>
        <dict><key>density</key><real>-5</real><key>friction</key><string>nan</string>
          <key>fixture_type</key><string>CIRCLE</string><key>circle</key><dict><key>x</key><real>3</real><key>radius</key><real>1</real></dict></dict>
      </array></dict></dict></dict></plist>)"));
    // The name is known, so the call succeeds although nothing is attached. The radius of -1, the
    // polygon with two points, the one with an unreadable point and the one with coordinates of
    // 1e30 are each skipped.
    ASSERT_TRUE(cache->addFixturesToBody(body, "bad"));
    EXPECT_EQ(fixtureCount(body), 0);
    // Out-of-range material is clamped, so Box2D's mass computation stays valid.
    ASSERT_TRUE(cache->addFixturesToBody(body, "heavy"));
    // "bad" added nothing to this same body, so the single fixture is the one from "heavy".
    ASSERT_EQ(fixtureCount(body), 1);
    // The density of -5 becomes 0, and the friction "nan" becomes 0.2, which is also Box2D's
    // default friction.
    EXPECT_FLOAT_EQ(body->GetFixtureList()->GetDensity(), 0);
    EXPECT_FLOAT_EQ(body->GetFixtureList()->GetFriction(), 0.2f);
}

}  // namespace
