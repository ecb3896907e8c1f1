#include "engine/render/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/AppIdentity.h"

namespace engine {

namespace {

class SdlTexture final : public Texture {
  public:
    SdlTexture(SDL_Texture* handle, int w, int h, std::string key, std::shared_ptr<bool> alive)
        : Texture(w, h, std::move(key)), handle_(handle), alive_(std::move(alive)) {}
    ~SdlTexture() override {
        if (handle_ && *alive_) SDL_DestroyTexture(handle_);
    }
    SDL_Texture* handle() const { return handle_; }
    // The renderer's liveness flag doubles as its identity: each renderer has its own.
    bool madeBy(const std::shared_ptr<bool>& alive) const { return alive_ == alive; }
    // SDL keeps the blend mode per texture; setting it only on change saves driver work.
    void useBlend(SDL_BlendMode mode) {
        if (mode != blend_) {
            SDL_SetTextureBlendMode(handle_, mode);
            blend_ = mode;
        }
    }

  private:
    SDL_Texture* handle_;
    std::shared_ptr<bool> alive_;
    SDL_BlendMode blend_ = SDL_BLENDMODE_INVALID;
};

SDL_BlendMode toSdl(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

int reportedMaxTextureSize(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return 0;
    int side = std::min(info.max_texture_width, info.max_texture_height);
    // The software renderer reports no limit (0); its surfaces are bounded by memory only.
    return side > 0 ? side : 16384;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Window* window, bool ownsWindow, bool present)
    : renderer_(renderer),
      window_(window),
      ownsWindow_(ownsWindow),
      present_(present),
      alive_(std::make_shared<bool>(true)),
      vertices_(kBatchVertices),
      indices_(kBatchVertices * 3 / 2) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) name_ = info.name;
    maxTextureSize_ = reportedMaxTextureSize(renderer_);
    if (!present_ && std::strncmp(name_, "opengl", 6) == 0) {
        glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    }
    int w = 0, h = 0;
    outputSize(w, h);
    setViewport(w, h, AffineTransform{1, 0, 0, -1, 0, static_cast<float>(h)});
}

SdlRenderer::~SdlRenderer() {
    *alive_ = false;
    batchTexture_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_ && ownsWindow_) SDL_DestroyWindow(window_);
    // The video subsystem stays up: quitting it unloads the GL driver, whose own leftovers
    // then cannot be told apart from ours by the leak checker.
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window) {
    if (!window) return nullptr;
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return nullptr;
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, window, false, true));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createHeadless(int width, int height, Backend backend) {
    if (width <= 0 || height <= 0) return nullptr;
    if (backend != Backend::Software && SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        // No window system is needed: the offscreen driver gives OpenGL through EGL.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    auto make = [&](const char* driver, Uint32 windowFlags) -> std::unique_ptr<SdlRenderer> {
        SDL_Window* w = SDL_CreateWindow(appIdentity().name.c_str(), SDL_WINDOWPOS_UNDEFINED,
                                         SDL_WINDOWPOS_UNDEFINED, width, height,
                                         SDL_WINDOW_HIDDEN | windowFlags);
        if (!w) return nullptr;
        int index = -1;
        for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
            SDL_RendererInfo info{};
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, driver) == 0) {
                index = i;
                break;
            }
        }
        SDL_Renderer* r = index >= 0 ? SDL_CreateRenderer(w, index, 0) : nullptr;
        if (!r) {
            SDL_DestroyWindow(w);
            return nullptr;
        }
        return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, w, true, false));
    };

    std::unique_ptr<SdlRenderer> out;
    if (backend != Backend::Software && SDL_WasInit(SDL_INIT_VIDEO)) {
        // Load the GL driver once for the whole process: SDL would otherwise unload it with
        // each last GL window, and the driver's own leftovers would then show up as ours.
        static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
        if (glLoaded) {
            out = make("opengl", SDL_WINDOW_OPENGL);
            if (!out) out = make("opengles2", SDL_WINDOW_OPENGL);
        }
    }
    if (!out && backend != Backend::OpenGL) {
        // The software renderer draws straight into a surface of ours: no window, and no
        // window-surface emulation that would bring a GL context along.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (r) {
            out.reset(new SdlRenderer(r, nullptr, false, false));
            out->surface_ = surface;  // the renderer only borrows it
        } else if (surface) {
            SDL_FreeSurface(surface);
        }
    }
    return out;
}

void SdlRenderer::outputSize(int& width, int& height) const {
    width = height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) width = height = 0;
}

RefPtr<Texture> SdlRenderer::createTexture(int width, int height, const std::uint8_t* rgba,
                                           const std::string& key) {
    if (width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_) {
        return {};
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       width, height);
    if (!t) return {};
    if (rgba && SDL_UpdateTexture(t, nullptr, rgba, width * 4) != 0) {
        SDL_DestroyTexture(t);
        return {};
    }
    // Sprites are scaled to the frame; nearest sampling would shimmer.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return RefPtr<Texture>::adopt(new SdlTexture(t, width, height, key, alive_));
}

void SdlRenderer::setViewport(int frameWidth, int frameHeight,
                              const AffineTransform& designToPixels) {
    flush();
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
    designToPixels_ = designToPixels;
    updateDesignClip();
}

void SdlRenderer::updateDesignClip() {
    // The director centres the design area, so its pixel rect runs from the mapped design
    // origin to the mirror image of it on the far side of the frame.
    Vec2 o = designToPixels_.apply({0, 0});
    float left = std::clamp(o.x, 0.0f, static_cast<float>(frameWidth_));
    float bottom = std::clamp(o.y, 0.0f, static_cast<float>(frameHeight_));
    float right = static_cast<float>(frameWidth_) - left;
    float top = static_cast<float>(frameHeight_) - bottom;
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    designClip_.x = static_cast<int>(std::lround(left));
    designClip_.y = static_cast<int>(std::lround(top));
    designClip_.w = std::max(0, static_cast<int>(std::lround(right)) - designClip_.x);
    designClip_.h = std::max(0, static_cast<int>(std::lround(bottom)) - designClip_.y);
}

void SdlRenderer::beginFrame(Color4B clear) {
    stats_ = {};
    vertexCount_ = indexCount_ = 0;
    batchTexture_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
    const bool letterboxed = designClip_.x > 0 || designClip_.y > 0 ||
                             designClip_.w < frameWidth_ || designClip_.h < frameHeight_;
    if (letterboxed) {
        // Black borders, the clear colour only inside the design area.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderFillRect(renderer_, &designClip_);
        SDL_RenderSetClipRect(renderer_, &designClip_);
    } else {
        // The design area is the whole frame: one clear, and no clipping to pay for.
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(renderer_);
    }
}

void SdlRenderer::drawTriangles(Texture* texture, BlendMode blend, const Vertex* vertices,
                                int vertexCount, const int* indices, int indexCount) {
    if (!vertices || vertexCount <= 0 || !indices || indexCount <= 0) return;
    if (texture && texture != batchTexture_.get()) {
        // Only a texture of this renderer can go to SDL: another backend's is not an
        // SdlTexture at all, and one of an earlier renderer was freed along with it.
        auto* own = dynamic_cast<SdlTexture*>(texture);
        if (!own || !own->madeBy(alive_)) return;
    }
    if (texture != batchTexture_.get() || blend != batchBlend_ ||
        vertexCount_ + vertexCount > static_cast<int>(vertices_.size()) ||
        indexCount_ + indexCount > static_cast<int>(indices_.size())) {
        flush();
        batchTexture_ = texture;
        batchBlend_ = blend;
    }
    // One submission bigger than the whole buffer: grow once, then it stays warm.
    if (vertexCount > static_cast<int>(vertices_.size())) vertices_.resize(vertexCount);
    if (indexCount > static_cast<int>(indices_.size())) indices_.resize(indexCount);

    const AffineTransform& m = designToPixels_;
    SDL_Vertex* out = vertices_.data() + vertexCount_;
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        out[i].position.x = m.a * v.x + m.c * v.y + m.tx;
        out[i].position.y = m.b * v.x + m.d * v.y + m.ty;
        out[i].color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        out[i].tex_coord.x = v.u;
        out[i].tex_coord.y = v.v;
    }
    int* idx = indices_.data() + indexCount_;
    // A quad as the scene graph builds it (corners bottom-left, bottom-right, top-right,
    // top-left; triangles (0,1,2)+(0,2,3)) is handed on as (0,1,3)+(3,1,2): the same area,
    // split along the other diagonal, which is the shape SDL's software renderer recognises
    // as a rectangle and copies twenty times faster than it rasterises two triangles.
    static constexpr int kFan[6] = {0, 1, 2, 0, 2, 3};
    static constexpr int kStrip[6] = {0, 1, 3, 3, 1, 2};
    if (vertexCount == 4 && indexCount == 6 && std::equal(indices, indices + 6, kFan)) {
        indices = kStrip;
    }
    for (int i = 0; i < indexCount; ++i) {
        int k = indices[i];
        // An index outside this submission would read another sprite's vertices (or past the
        // buffer); drop the whole submission instead.
        if (k < 0 || k >= vertexCount) return;
        idx[i] = k + vertexCount_;
    }
    vertexCount_ += vertexCount;
    indexCount_ += indexCount;
}

void SdlRenderer::flush() {
    if (indexCount_ > 0) {
        SDL_Texture* handle = nullptr;
        SDL_BlendMode mode = toSdl(batchBlend_);
        if (batchTexture_) {
            auto* t = static_cast<SdlTexture*>(batchTexture_.get());
            handle = t->handle();
            t->useBlend(mode);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, mode);
        }
        SDL_RenderGeometry(renderer_, handle, vertices_.data(), vertexCount_, indices_.data(),
                           indexCount_);
        ++stats_.drawCalls;
        stats_.triangles += indexCount_ / 3;
    }
    vertexCount_ = indexCount_ = 0;
}

void SdlRenderer::endFrame() {
    flush();
    batchTexture_.reset();
    lastStats_ = stats_;
    if (captureNext_ && present_) {
        if (!readNow(capture_, captureWidth_, captureHeight_)) capture_.clear();
    }
    captureNext_ = false;
    if (present_) {
        SDL_RenderPresent(renderer_);
    } else if (glFinish_ && ++framesSinceFinish_ >= kFramesPerFinish) {
        // Nothing is presented, so nothing else tells the driver a frame is over: it keeps
        // queueing frames it has not drawn yet, half a megabyte each. Waiting for it now and
        // then bounds that queue.
        framesSinceFinish_ = 0;
        SDL_RenderFlush(renderer_);
        glFinish_();
    }
}

bool SdlRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!present_) return readNow(rgba, width, height);
    if (capture_.empty()) return false;
    rgba = capture_;
    width = captureWidth_;
    height = captureHeight_;
    return true;
}

bool SdlRenderer::readNow(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    outputSize(width, height);
    if (width <= 0 || height <= 0) return false;
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer_, &clip);
    SDL_RenderSetClipRect(renderer_, nullptr);
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                                   width * 4) == 0;
    if (!SDL_RectEmpty(&clip)) SDL_RenderSetClipRect(renderer_, &clip);
    if (!ok) rgba.clear();
    return ok;
}

}  // namespace engine
