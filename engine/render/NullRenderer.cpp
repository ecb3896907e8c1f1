/*
 * Draws nothing, but counts draw calls and triangles per frame: beginFrame resets the counters,
 * drawTriangles adds to them and endFrame publishes them as the last frame's statistics.
 */
#include "engine/render/NullRenderer.h"

namespace engine {

namespace {
class NullTexture : public Texture {
  public:
    NullTexture(int w, int h, const std::string& key) : Texture(w, h, key) {}
};
}  // namespace

RefPtr<Texture> NullRenderer::createTexture(int width, int height, const std::uint8_t* rgba,
                                            const std::string& key) {
    if (width <= 0 || height <= 0) return {};
    return RefPtr<Texture>::adopt(new NullTexture(width, height, key));
}

void NullRenderer::setViewport(int frameWidth, int frameHeight,
                               const AffineTransform& designToPixels) {
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    designToPixels_ = designToPixels;
}

void NullRenderer::beginFrame(Color4B clear) {
    stats_ = {};
    batchOpen_ = false;
}

void NullRenderer::drawTriangles(Texture* texture, BlendMode blend, const Vertex* vertices,
                                 int vertexCount, const int* indices, int indexCount) {
    if (!vertices || vertexCount <= 0 || !indices || indexCount < 3) return;
    // A null texture is a legitimate batch (solid colour), so the pointer alone cannot tell that
    // no batch is open yet; batchOpen_ does. Two quads of 6 indices each with equal texture and
    // blend mode give 1 draw call and 4 triangles.
    if (!batchOpen_ || texture != batchTexture_ || blend != batchBlend_) {
        ++stats_.drawCalls;
        batchOpen_ = true;
        batchTexture_ = texture;
        batchBlend_ = blend;
    }
    stats_.triangles += indexCount / 3;
}

void NullRenderer::endFrame() {
    lastStats_ = stats_;
    batchOpen_ = false;
}

}  // namespace engine
