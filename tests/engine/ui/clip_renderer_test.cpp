#include <gtest/gtest.h>

#include "engine/scene/Quad.h"
#include "engine/scene/RecordingRenderer.h"
#include "engine/ui/ClipRenderer.h"

namespace engine::ui {
namespace {

// A 100 x 100 quad at (0, 0) with uv 0..1 drawn through a clip rectangle.
test::RecordingRenderer::Submission drawClipped(const Rect& clip) {
    test::RecordingRenderer inner;
    ClipRenderer clipped(inner, clip);
    Vertex quad[4];
    fillQuad(quad, AffineTransform::identity(), Rect(0, 0, 100, 100), Rect(0, 0, 1, 1),
             {255, 255, 255, 255});
    clipped.drawTriangles(nullptr, BlendMode::Normal, quad, 4, kQuadIndices, 6);
    return inner.submissions.empty() ? test::RecordingRenderer::Submission{}
                                     : inner.submissions.front();
}

TEST(ClipRenderer, CutsTrianglesToTheRectangleAndKeepsTextureCoordinates) {
    auto inside = drawClipped(Rect(-10, -10, 200, 200));
    EXPECT_EQ(inside.vertices.size(), 6u);  // untouched triangles pass as they are
    EXPECT_TRUE(
        drawClipped(Rect(200, 200, 50, 50)).indices.empty());  // wholly outside: nothing drawn

    auto half = drawClipped(Rect(0, 50, 100, 100));  // keeps the upper half
    ASSERT_FALSE(half.indices.empty());
    for (const Vertex& v : half.vertices) {
        EXPECT_GE(v.y, 50 - 1e-3);
        EXPECT_LE(v.y, 100 + 1e-3);
        // v runs from 1 at the bottom (y = 0) to 0 at the top (y = 100): a cut at y = 50 is v =
        // 0.5.
        EXPECT_NEAR(v.v, 1.0f - v.y / 100.0f, 1e-4);
        EXPECT_NEAR(v.u, v.x / 100.0f, 1e-4);
    }
    // The kept area is half the quad: sum of triangle areas.
    float area = 0;
    for (std::size_t i = 0; i + 2 < half.indices.size(); i += 3) {
        const Vertex& a = half.vertices[static_cast<std::size_t>(half.indices[i])];
        const Vertex& b = half.vertices[static_cast<std::size_t>(half.indices[i + 1])];
        const Vertex& c = half.vertices[static_cast<std::size_t>(half.indices[i + 2])];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    EXPECT_NEAR(area, 5000, 0.5);
}

}  // namespace
}  // namespace engine::ui
