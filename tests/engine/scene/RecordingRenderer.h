/*
 * Stands in for a drawing backend in tests: drawTriangles copies the geometry of each call into a
 * list, in call order, and the next beginFrame empties that list. Nothing is rasterized and
 * readPixels reports failure, so a test reads the public fields after drawing. Texture pointers
 * are kept raw, without a reference, so a texture must outlive any check that dereferences it.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine::test {

// Remembers every submission of a frame, so a test can check what was drawn and in which
// order.
class RecordingRenderer : public Renderer {
  public:
    struct Submission {
        Texture* texture;
        BlendMode blend;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };

    class Tex : public Texture {
      public:
        Tex(int w, int h, std::string key) : Texture(w, h, std::move(key)) {}
    };

    RefPtr<Texture> createTexture(int w, int h, const std::uint8_t*,
                                  const std::string& key) override {
        return RefPtr<Texture>::adopt(new Tex(w, h, key));
    }
    void setViewport(int w, int h, const AffineTransform& t) override {
        frameW = w;
        frameH = h;
        viewport = t;
    }
    // Clearing here and not in endFrame leaves a finished frame readable until the next one
    // begins.
    void beginFrame(Color4B) override { submissions.clear(); }
    void drawTriangles(Texture* texture, BlendMode blend, const Vertex* v, int vc, const int* idx,
                       int ic) override {
        // The pointer pairs copy vc vertices and ic indices, so the caller may reuse its buffers
        // afterwards.
        submissions.push_back({texture, blend, {v, v + vc}, {idx, idx + ic}});
    }
    void endFrame() override { ++frames; }
    bool readPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
    int maxTextureSize() const override { return 4096; }
    const char* name() const override { return "recording"; }

    std::vector<Submission> submissions;
    int frames = 0;
    int frameW = 0, frameH = 0;
    AffineTransform viewport;
};

}  // namespace engine::test
