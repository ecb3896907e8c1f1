/*
 * Draws coloured quads into headless SDL renderers and checks the result through frame statistics
 * or through pixels read back. The fixture tests share a 100x200 software renderer whose viewport
 * maps one design unit to one pixel with y pointing up, while read-back rows count down from the
 * top. The lifetime tests build their own renderers, because the order in which renderers and
 * textures die is what they examine. Each test that reads pixels first sets a viewport, then draws
 * between beginFrame and endFrame, and reads only after endFrame. The last test plays one scene on
 * OpenGL and on software and expects the same colours from both.
 */
#include "engine/render/SdlRenderer.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace engine {
namespace {

// An axis-aligned quad in design units, two triangles.
struct Quad {
    // Corner order is bottom-left, bottom-right, top-left, top-right with y up. The bottom corners
    // carry v = 1 and the top ones v = 0, because texture rows run downwards.
    std::array<Vertex, 4> v;
    // Both triangles share the edge from corner 1 to corner 2 and do not overlap, so a
    // half-transparent quad is blended once per pixel.
    static constexpr std::array<int, 6> kIndices{0, 1, 2, 2, 1, 3};
    Quad(float x, float y, float w, float h, Color4B c) {
        v[0] = {x, y, 0, 1, c};
        v[1] = {x + w, y, 1, 1, c};
        v[2] = {x, y + h, 0, 0, c};
        v[3] = {x + w, y + h, 1, 0, c};
    }
};

// Each call submits four vertices and two triangles, which is the unit behind the triangle counts
// expected below.
void draw(Renderer& r, Texture* t, BlendMode b, const Quad& q) {
    r.drawTriangles(t, b, q.v.data(), 4, Quad::kIndices.data(), 6);
}

// Expects tightly packed RGBA rows, top row first, and coordinates inside the picture. To look at
// design height y in the 200 px frame, pass about 200 - y: design y 10 is row 190.
Color4B pixelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Gives each test a fresh renderer and two equal textures that differ only in identity, so a split
// between them comes from the texture change and not from its content.
class SdlRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer_ = SdlRenderer::createHeadless(100, 200, SdlRenderer::Backend::Software);
        ASSERT_NE(renderer_, nullptr);
        ASSERT_STREQ(renderer_->name(), "software");
        // Design 100x200 drawn 1:1, y up.
        renderer_->setViewport(100, 200, AffineTransform{1, 0, 0, -1, 0, 200});
        // Four opaque white RGBA pixels. White leaves the vertex colour unchanged when the two are
        // multiplied, so the tests can expect the quad's own colour on screen.
        const std::uint8_t white[] = {255, 255, 255, 255, 255, 255, 255, 255,
                                      255, 255, 255, 255, 255, 255, 255, 255};
        texA_ = renderer_->createTexture(2, 2, white, "a");
        texB_ = renderer_->createTexture(2, 2, white, "b");
        ASSERT_TRUE(texA_ && texB_);
    }

    // Declared before the textures, so it is destroyed after them, since members go in reverse
    // order. The opposite order has a test of its own below.
    std::unique_ptr<SdlRenderer> renderer_;
    RefPtr<Texture> texA_, texB_;
};

// A draw call covers consecutive quads only. Texture a with normal blending comes back twice after
// something else and counts anew each time, since merging those runs would change the drawing
// order.
TEST_F(SdlRendererTest, RunsOfOneTextureAndBlendAreOneDrawCallAndAnyChangeSplits) {
    const Color4B c{10, 20, 30, 255};
    struct Step {
        Texture* texture;
        BlendMode blend;
    };
    Texture* a = texA_.get();
    Texture* b = texB_.get();
    const Step steps[] = {
        {a, BlendMode::Normal},       {a, BlendMode::Normal},       {a, BlendMode::Normal},  // 1
        {a, BlendMode::Additive},     {a, BlendMode::Additive},                              // 2
        {a, BlendMode::Normal},                                                              // 3
        {b, BlendMode::Normal},       {b, BlendMode::Normal},                                // 4
        {nullptr, BlendMode::Normal}, {nullptr, BlendMode::Normal},                          // 5
        {a, BlendMode::Normal},                                                              // 6
    };
    renderer_->beginFrame({0, 0, 0, 255});
    for (const Step& s : steps) draw(*renderer_, s.texture, s.blend, Quad(5, 5, 10, 10, c));
    renderer_->endFrame();
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 6);
    // The steps hold 3 + 2 + 1 + 2 + 2 + 1 = 11 quads of two triangles each.
    EXPECT_EQ(renderer_->lastFrameStats().triangles, 22);

    // The next frame starts its own count, and a long run beyond one buffer still draws all.
    renderer_->beginFrame({0, 0, 0, 255});
    // A quad takes four vertices, so kBatchVertices / 4 of them fill one buffer and the ten extra
    // need a second. That gives two draw calls although texture and blend never change.
    const int quads = SdlRenderer::kBatchVertices / 4 + 10;
    for (int i = 0; i < quads; ++i) draw(*renderer_, a, BlendMode::Normal, Quad(0, 0, 1, 1, c));
    renderer_->endFrame();
    EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 2);
    EXPECT_EQ(renderer_->lastFrameStats().triangles, quads * 2);
}

// The viewport sends design y to row 200 - y, so each quad's rows are mirrored: y 0 to 20 becomes
// rows 180 to 200.
TEST_F(SdlRendererTest, DesignUnitsMapToPixelsAndBlendModesMix) {
    renderer_->beginFrame({0, 0, 100, 255});
    // Bottom-left 20x20 in design units (y up) is the bottom-left of the picture.
    draw(*renderer_, texA_.get(), BlendMode::Normal, Quad(0, 0, 20, 20, {200, 0, 0, 255}));
    // Half-transparent green over the blue clear colour.
    draw(*renderer_, nullptr, BlendMode::Normal, Quad(50, 100, 20, 20, {0, 255, 0, 128}));
    // Additive red over the blue clear colour gives magenta.
    draw(*renderer_, texA_.get(), BlendMode::Additive, Quad(50, 150, 20, 20, {255, 0, 0, 255}));
    renderer_->endFrame();

    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer_->readPixels(px, w, h));
    ASSERT_EQ(w, 100);
    ASSERT_EQ(h, 200);
    EXPECT_EQ(pixelAt(px, w, 10, 190), (Color4B{200, 0, 0, 255}));
    // Row 10 is design y 190, well above the red quad. A missing y flip would put red here instead
    // of the clear colour.
    EXPECT_EQ(pixelAt(px, w, 10, 10), (Color4B{0, 0, 100, 255}));
    // Row 90 is design y 110, inside the green quad. Alpha 128 gives green 255 * 128 / 255 = 128
    // and leaves blue at 100 * 127 / 255, about 50; the tolerance of 3 absorbs rounding.
    Color4B mixed = pixelAt(px, w, 60, 90);
    EXPECT_NEAR(mixed.g, 128, 3);
    EXPECT_NEAR(mixed.b, 50, 3);
    // Row 40 is design y 160. Additive blending adds 255 red to the cleared 0 and nothing to blue,
    // which stays at 100.
    Color4B added = pixelAt(px, w, 60, 40);
    EXPECT_EQ(added.r, 255);
    EXPECT_EQ(added.b, 100);
}

TEST_F(SdlRendererTest, LetterboxBordersStayBlackWhateverIsDrawn) {
    // A 50x100 design area centred in the 100x200 frame at scale 1: 25 px borders left and
    // right, 50 px top and bottom.
    renderer_->setViewport(100, 200, AffineTransform{1, 0, 0, -1, 25, 150});
    // White has to show up only inside the design area, so a clear that leaked into the borders
    // would be caught by the black checks below.
    renderer_->beginFrame({255, 255, 255, 255});
    // Larger than the design area: must be cut at its edges.
    draw(*renderer_, nullptr, BlendMode::Normal, Quad(-40, -40, 30, 30, {255, 0, 0, 255}));
    renderer_->endFrame();
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer_->readPixels(px, w, h));
    const Color4B black{0, 0, 0, 255};
    EXPECT_EQ(pixelAt(px, w, 5, 100), black);
    EXPECT_EQ(pixelAt(px, w, 95, 100), black);
    EXPECT_EQ(pixelAt(px, w, 50, 10), black);
    EXPECT_EQ(pixelAt(px, w, 50, 190), black);
    // The quad spans -40 to -10 on both axes, which maps to columns -15 to 15 and rows 160 to 190.
    // Pixel (10, 170) lies inside that, so only the cut at the border keeps it black.
    EXPECT_EQ(pixelAt(px, w, 10, 170), black);  // where the red quad would have been
    EXPECT_EQ(pixelAt(px, w, 50, 100), (Color4B{255, 255, 255, 255}));
}

// The inner block ends the renderer's life while `kept` still holds a texture made by it.
TEST(SdlRendererLifetime, TexturesMayOutliveTheirRendererAndBadInputIsRefused) {
    RefPtr<Texture> kept;
    {
        auto r = SdlRenderer::createHeadless(16, 16, SdlRenderer::Backend::Software);
        ASSERT_NE(r, nullptr);
        std::vector<std::uint8_t> pixels(4 * 4 * 4, 255);
        kept = r->createTexture(4, 4, pixels.data(), "kept");
        ASSERT_TRUE(kept);
        EXPECT_FALSE(r->createTexture(0, 4, pixels.data(), "empty"));
        // The width is one pixel past the limit the renderer itself reports.
        EXPECT_FALSE(r->createTexture(r->maxTextureSize() + 1, 1, nullptr, "huge"));
        r->beginFrame({0, 0, 0, 255});
        Quad q(0, 0, 4, 4, {255, 255, 255, 255});
        // Index 7 points past the four vertices passed in. The whole submission has to be dropped,
        // which is why the frame ends with zero draw calls.
        const int badIndices[] = {0, 1, 7};
        r->drawTriangles(kept.get(), BlendMode::Normal, q.v.data(), 4, badIndices, 3);
        r->endFrame();
        EXPECT_EQ(r->lastFrameStats().drawCalls, 0);
    }
    // The size must still be readable once the renderer is gone.
    EXPECT_EQ(kept->pixelWidth(), 4);
    kept.reset();  // ASan reports a double free if the texture frees into a dead renderer
}

TEST(SdlRendererLifetime, TexturesOfAnotherRendererAreNotDrawn) {
    // Caches keep textures across renderers (a host torn down and brought up again); drawing
    // one through a renderer that did not make it would hand SDL a texture it does not own,
    // or one already freed with its renderer.
    std::vector<std::uint8_t> red(4 * 4 * 4);
    // The buffer starts as zeros, so setting the first and fourth byte of each pixel makes it
    // opaque red.
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    RefPtr<Texture> orphan;
    {
        // This renderer dies at the end of the block, leaving `orphan` without an owner.
        auto gone = SdlRenderer::createHeadless(16, 16, SdlRenderer::Backend::Software);
        ASSERT_NE(gone, nullptr);
        orphan = gone->createTexture(4, 4, red.data(), "orphan");
        ASSERT_TRUE(orphan);
    }
    // Stays alive for the whole test, so `foreign` is a live texture of the wrong renderer, a
    // different case from the orphan.
    auto other = SdlRenderer::createHeadless(16, 16, SdlRenderer::Backend::Software);
    auto current = SdlRenderer::createHeadless(16, 16, SdlRenderer::Backend::Software);
    ASSERT_TRUE(other && current);
    current->setViewport(16, 16, AffineTransform{1, 0, 0, -1, 0, 16});
    RefPtr<Texture> foreign = other->createTexture(4, 4, red.data(), "foreign");
    RefPtr<Texture> own = current->createTexture(4, 4, red.data(), "own");
    ASSERT_TRUE(foreign && own);

    current->beginFrame({0, 0, 0, 255});
    draw(*current, orphan.get(), BlendMode::Normal, Quad(0, 0, 8, 8, {255, 255, 255, 255}));
    draw(*current, foreign.get(), BlendMode::Normal, Quad(8, 0, 8, 8, {255, 255, 255, 255}));
    draw(*current, own.get(), BlendMode::Normal, Quad(0, 8, 8, 8, {255, 255, 255, 255}));
    current->endFrame();
    // Only the renderer's own texture counts; the two refused draws add nothing to the statistics.
    EXPECT_EQ(current->lastFrameStats().drawCalls, 1);
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(current->readPixels(px, w, h));
    // Row 4 is design y 12, inside the quad that starts at y 8. The two rows 12 checked next are
    // design y 4, where the other textures were sent.
    EXPECT_EQ(pixelAt(px, w, 4, 4), (Color4B{255, 0, 0, 255}));  // the renderer's own texture
    EXPECT_EQ(pixelAt(px, w, 4, 12), (Color4B{0, 0, 0, 255}));   // the orphan left nothing
    EXPECT_EQ(pixelAt(px, w, 12, 12), (Color4B{0, 0, 0, 255}));  // nor did the foreign one
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(SdlRendererOpenGL, OffscreenOpenGLDrawsLikeTheSoftwareRenderer) {
    auto gl = SdlRenderer::createHeadless(64, 64, SdlRenderer::Backend::OpenGL);
    // A machine without OpenGL skips this test instead of failing it.
    if (!gl) GTEST_SKIP() << "no OpenGL through the offscreen driver here";
    auto sw = SdlRenderer::createHeadless(64, 64, SdlRenderer::Backend::Software);
    ASSERT_NE(sw, nullptr);
    EXPECT_GT(gl->maxTextureSize(), 0);
    // Viewport, texture and scene are made anew for each backend, and the expected colours are
    // exact for both.
    for (SdlRenderer* r : {gl.get(), sw.get()}) {
        r->setViewport(64, 64, AffineTransform{1, 0, 0, -1, 0, 64});
        std::vector<std::uint8_t> texel(4 * 4, 255);
        RefPtr<Texture> t = r->createTexture(2, 2, texel.data(), "t");
        r->beginFrame({0, 0, 255, 255});
        draw(*r, t.get(), BlendMode::Normal, Quad(0, 0, 32, 32, {255, 0, 0, 255}));
        draw(*r, t.get(), BlendMode::Additive, Quad(32, 32, 32, 32, {0, 255, 0, 255}));
        r->endFrame();
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(r->readPixels(px, w, h)) << r->name();
        EXPECT_EQ(pixelAt(px, w, 16, 48), (Color4B{255, 0, 0, 255})) << r->name();
        // Row 16 is design y 48, in the upper right quad: green added to the blue clear colour
        // gives cyan. The next check, lower right, was never drawn on and keeps the clear colour.
        EXPECT_EQ(pixelAt(px, w, 48, 16), (Color4B{0, 255, 255, 255})) << r->name();
        EXPECT_EQ(pixelAt(px, w, 48, 48), (Color4B{0, 0, 255, 255})) << r->name();
    }
}

}  // namespace
}  // namespace engine
