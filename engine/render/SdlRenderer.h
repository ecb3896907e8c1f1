#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// Renderer on SDL_Renderer. Consecutive submissions with the same texture and blend mode are
// gathered into preallocated vertex and index buffers and go out as one SDL_RenderGeometry
// call; a change of texture or blend mode, a full buffer or the end of the frame flushes.
// Vertices arrive in design units and are mapped to pixels here; everything is clipped to
// the design area so the letterbox borders stay black.
class SdlRenderer final : public Renderer {
  public:
    enum class Backend {
        Auto,      // OpenGL (EGL under the offscreen driver) when it works, else software
        OpenGL,    // only an OpenGL or OpenGL ES driver
        Software,  // SDL's software renderer
    };

    // A renderer for a visible window: SDL's default accelerated driver, falling back to
    // software. Presents at every endFrame. The window stays owned by the caller.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);

    // A renderer with no visible window, for headless runs, tests and benchmarks. Brings up
    // SDL's "offscreen" video driver itself when no video driver is running (it stays up
    // for the rest of the process). Frames are not presented, so readPixels always sees the
    // last frame; on a GL driver the renderer waits for the driver every few frames instead,
    // so undrawn frames do not pile up. Null when no backend of the asked kind can be made.
    static std::unique_ptr<SdlRenderer> createHeadless(int width, int height,
                                                       Backend backend = Backend::Auto);

    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    RefPtr<Texture> createTexture(int width, int height, const std::uint8_t* rgba,
                                  const std::string& key) override;
    void setViewport(int frameWidth, int frameHeight,
                     const AffineTransform& designToPixels) override;
    void beginFrame(Color4B clear) override;
    void drawTriangles(Texture* texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void endFrame() override;
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    int maxTextureSize() const override { return maxTextureSize_; }
    // SDL's driver name: "opengl", "opengles2", "software", ...
    const char* name() const override { return name_; }

    // A presenting renderer loses the frame at present; this keeps a copy of the next
    // finished frame for readPixels (screenshots of a windowed run).
    void captureNextFrame() { captureNext_ = true; }

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    SDL_Window* sdlWindow() const { return window_; }
    // Output size in pixels (the window's drawable size, or the headless frame).
    void outputSize(int& width, int& height) const;

    // Submissions buffered per draw call before a forced flush (vertices; indices get 1.5x).
    static constexpr int kBatchVertices = 16384;
    // A renderer that does not present waits for its GL driver after this many frames.
    static constexpr int kFramesPerFinish = 8;

  private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Window* window, bool ownsWindow, bool present);
    void flush();
    bool readNow(std::vector<std::uint8_t>& rgba, int& width, int& height);
    void updateDesignClip();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // target of a window-less software renderer
    bool ownsWindow_ = false;
    bool present_ = true;
    void (*glFinish_)() = nullptr;  // set for a GL driver that is never presented
    int framesSinceFinish_ = 0;
    const char* name_ = "sdl";
    int maxTextureSize_ = 0;
    // Textures check this before freeing themselves: SDL frees them all with the renderer.
    std::shared_ptr<bool> alive_;

    int frameWidth_ = 0;
    int frameHeight_ = 0;
    AffineTransform designToPixels_;
    SDL_Rect designClip_{0, 0, 0, 0};

    bool captureNext_ = false;
    std::vector<std::uint8_t> capture_;
    int captureWidth_ = 0;
    int captureHeight_ = 0;

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    int vertexCount_ = 0;
    int indexCount_ = 0;
    RefPtr<Texture> batchTexture_;  // held so a texture released mid-frame outlives its batch
    BlendMode batchBlend_ = BlendMode::Normal;
};

}  // namespace engine
