/*
 * Checks the triangles a DrawNode submits by adding up their areas, with a recording renderer in
 * place of real drawing. Shapes gather in the node until clear, and each visit submits what has
 * gathered so far.
 */
#include "engine/scene/DrawNode.h"

#include <gtest/gtest.h>

#include "engine/scene/DirectorFixture.h"
#include "engine/scene/RecordingRenderer.h"

namespace engine {
namespace {

using DrawNodeTest = test::DirectorTest;

// Every triangle of a submission, as corner points.
float coveredArea(const test::RecordingRenderer::Submission& s) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3) {
        const Vertex& a = s.vertices[static_cast<std::size_t>(s.indices[i])];
        const Vertex& b = s.vertices[static_cast<std::size_t>(s.indices[i + 1])];
        const Vertex& c = s.vertices[static_cast<std::size_t>(s.indices[i + 2])];
        // Half the cross product of two edges is the triangle's area, and the absolute value makes
        // the winding irrelevant. Overlapping triangles count twice.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

TEST_F(DrawNodeTest, ShapesCoverTheirAreaInWorldSpaceWithTheNodesOpacity) {
    test::RecordingRenderer r;
    auto* d = DrawNode::create();
    d->setPosition(100, 50);
    d->drawSolidRect({0, 0}, {20, 10}, Color4F{1, 0, 0, 1});
    d->setOpacity(128);
    d->visit(r, AffineTransform::identity());
    ASSERT_EQ(r.submissions.size(), 1u);
    const auto& rect = r.submissions[0];
    EXPECT_EQ(rect.texture, nullptr);
    EXPECT_NEAR(coveredArea(rect), 200, 1e-3);
    EXPECT_FLOAT_EQ(rect.vertices[0].x, 100);
    EXPECT_FLOAT_EQ(rect.vertices[0].y, 50);
    // The shape's alpha of 1 is scaled by the node's opacity of 128.
    EXPECT_EQ(rect.vertices[0].color, (Color4B{255, 0, 0, 128}));

    // A segment of length 30 and radius 2: a 30 x 4 band plus two half discs (about a disc).
    d->clear();
    d->drawSegment({0, 0}, {30, 0}, 2, Color4F{0, 1, 0, 1});
    d->visit(r, AffineTransform::identity());
    // 30 * 4 + pi * 2 * 2 is about 132.6; the tolerance leaves room for round ends built from
    // straight edges.
    EXPECT_NEAR(coveredArea(r.submissions.back()), 120 + kPi * 4, 0.5);

    d->clear();
    d->drawDot({0, 0}, 40, Color4F{0, 0, 1, 1});
    // Legs of 10 and 10 give an area of 50. The triangle lies inside the dot, yet its area adds to
    // the sum.
    const Vec2 triangle[3] = {{0, 0}, {10, 0}, {0, 10}};
    d->drawPolygon(triangle, 3, Color4F{1, 1, 1, 1}, 0, Color4F{});
    d->visit(r, AffineTransform::identity());
    EXPECT_NEAR(coveredArea(r.submissions.back()), kPi * 1600 + 50, kPi * 1600 * 0.01);

    // Cleared: nothing is drawn.
    d->clear();
    // Forget the earlier submissions, so the check sees only what the last visit adds.
    r.submissions.clear();
    d->visit(r, AffineTransform::identity());
    EXPECT_TRUE(r.submissions.empty());
}

}  // namespace
}  // namespace engine
