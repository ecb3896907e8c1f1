// One play-like frame drawn through the engine (sprites under a scene, Director::tick) and the
// same quads through raw SDL calls written here, on SDL's software renderer and on OpenGL
// through the offscreen driver (Mesa's llvmpipe). Reports both times, their ratio, the
// engine's draw calls and its heap allocations per frame.
//
// The frame: a full-screen background, 26 balls of 100x100 with alpha, 60 additive glows of
// 128x128 scaled and rotated, 20 small text quads from one atlas: four runs of one texture
// and blend mode each, so four draw calls at best.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using engine::SdlRenderer;

// The design resolution is set to these same numbers, so one design unit covers one pixel and both
// sides can share the placements.
constexpr int kW = 640, kH = 960;
constexpr int kBalls = 26, kGlows = 60, kTexts = 20;
constexpr int kBall = 100, kGlow = 128, kAtlas = 256;
constexpr float kGlyphW = 22, kGlyphH = 30;

// --- the pictures ------------------------------------------------------------------------
std::vector<std::uint8_t> background() {
    std::vector<std::uint8_t> p(kW * kH * 4);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            std::uint8_t* q = &p[(y * kW + x) * 4];
            q[0] = 255;
            // Multiplying before the integer division keeps the steps: green runs from 200 in the
            // first row to 200 + 40 * 959 / 960 = 239 in the last, and blue likewise from 120 to
            // 219 across.
            q[1] = static_cast<std::uint8_t>(200 + 40 * y / kH);
            q[2] = static_cast<std::uint8_t>(120 + 100 * x / kW);
            q[3] = 255;
        }
    }
    return p;
}

// A disc with a soft edge (ball) or a radial falloff (glow).
std::vector<std::uint8_t> disc(int size, bool glow) {
    std::vector<std::uint8_t> p(size * size * 4);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance of the pixel's centre from the middle as a fraction of the radius: near 0
            // in the middle, 1 on the rim, about 1.4 in the corners.
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            std::uint8_t* q = &p[(y * size + x) * 4];
            q[0] = 255;
            q[1] = glow ? 230 : 190;
            q[2] = glow ? 150 : 60;
            // The ball is opaque up to d = 11/12 and fades over the last twelfth, about 4 pixels
            // of a radius of 50. The lower bound of 0 matters in the corners, where 1 - d is
            // negative and would not fit the unsigned byte.
            float a = glow ? std::max(0.0f, 1 - d) : std::clamp((1 - d) * 12, 0.0f, 1.0f);
            q[3] = static_cast<std::uint8_t>(a * 255);
        }
    }
    return p;
}

std::vector<std::uint8_t> atlas() {
    std::vector<std::uint8_t> p(kAtlas * kAtlas * 4);
    for (int y = 0; y < kAtlas; ++y) {
        for (int x = 0; x < kAtlas; ++x) {
            std::uint8_t* q = &p[(y * kAtlas + x) * 4];
            q[0] = q[1] = q[2] = 80;
            q[3] = ((x / 3 + y / 4) % 3 == 0) ? 255 : 0;
        }
    }
    return p;
}

// --- where everything is in frame f ----------------------------------------------------
struct Placement {
    float x, y, scale, rotation;  // design units, degrees clockwise
};

// Six balls a row, 96 apart, with 110 between rows and a sway of up to 12 units. Adding k to the
// time shifts the phases. Ball 25 moves around (80 + 1 * 96, 200 + 4 * 110) = (176, 640).
Placement ballAt(int k, int f) {
    float t = f * (1 / 60.0f) + k;
    return {80 + (k % 6) * 96 + 12 * std::sin(t), 200 + (k / 6) * 110 + 12 * std::cos(t), 1, 0};
}
// Ten glows a row. The scale swings between 0.4 and 1.2, so the 128 pixel picture is drawn about
// 51 to 154 pixels wide, and the angle grows by 2 degrees a frame.
Placement glowAt(int k, int f) {
    float t = f * (1 / 60.0f) + k * 0.3f;
    return {60 + (k % 10) * 58.0f, 150 + (k / 10) * 120.0f, 0.8f + 0.4f * std::sin(t),
            f * 2.0f + k * 6.0f};
}
Placement textAt(int k) {
    return {200 + k * (kGlyphW + 2), 900, 1, 0};
}
// Left edge of glyph k in atlas pixels. The modulus keeps it at 231 or less, so a 22 pixel wide
// glyph ends by 253, inside the atlas; k = 11 wraps from 253 to 21.
float glyphU(int k) {
    return static_cast<float>((k * 23) % (kAtlas - 24));
}

// --- the engine side -----------------------------------------------------------------------
struct EngineFrame {
    engine::RefPtr<engine::Scene> scene;
    // Plain pointers to the scene's children, kept so that move() needs no lookup; they must not
    // be used once the scene is gone.
    std::vector<engine::Sprite*> balls, glows;
    std::vector<engine::RefPtr<engine::Texture>> textures;

    explicit EngineFrame(SdlRenderer& r) {
        auto bg = background(), ball = disc(kBall, false), glow = disc(kGlow, true), text = atlas();
        textures = {r.createTexture(kW, kH, bg.data(), "bg"),
                    r.createTexture(kBall, kBall, ball.data(), "ball"),
                    r.createTexture(kGlow, kGlow, glow.data(), "glow"),
                    r.createTexture(kAtlas, kAtlas, text.data(), "text")};
        scene = engine::Scene::create();
        auto* back = engine::Sprite::createWithTexture(textures[0].get());
        back->setPosition(kW / 2.0f, kH / 2.0f);
        // The z orders -1, 1, 2 and 3 keep sprites of one texture and blend mode together, which
        // makes four draw calls possible, and match the order in RawFrame::draw().
        scene->addChild(back, -1);
        for (int k = 0; k < kBalls; ++k) {
            auto* s = engine::Sprite::createWithTexture(textures[1].get());
            scene->addChild(s, 1);
            balls.push_back(s);
        }
        for (int k = 0; k < kGlows; ++k) {
            auto* s = engine::Sprite::createWithTexture(textures[2].get());
            s->setBlendMode(engine::BlendMode::Additive);
            scene->addChild(s, 2);
            glows.push_back(s);
        }
        for (int k = 0; k < kTexts; ++k) {
            // The rectangle is in atlas pixels here, while RawFrame::draw() divides the same
            // numbers by kAtlas for SDL's 0 to 1 coordinates.
            auto* s = engine::Sprite::createWithTexture(
                textures[3].get(), engine::Rect{glyphU(k), 0, kGlyphW, kGlyphH});
            Placement p = textAt(k);
            s->setPosition(p.x, p.y);
            scene->addChild(s, 3);
        }
    }

    void move(int f) {
        for (int k = 0; k < kBalls; ++k) {
            Placement p = ballAt(k, f);
            balls[k]->setPosition(p.x, p.y);
        }
        for (int k = 0; k < kGlows; ++k) {
            Placement p = glowAt(k, f);
            glows[k]->setPosition(p.x, p.y);
            glows[k]->setScale(p.scale);
            glows[k]->setRotation(p.rotation);
        }
    }
};

// --- the raw SDL side ------------------------------------------------------------------------
struct RawFrame {
    SDL_Renderer* r;
    SDL_Texture* tex[4] = {};
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;

    explicit RawFrame(SDL_Renderer* renderer) : r(renderer) {
        auto bg = background(), ball = disc(kBall, false), glow = disc(kGlow, true), text = atlas();
        const std::vector<std::uint8_t>* px[] = {&bg, &ball, &glow, &text};
        const int sizes[][2] = {{kW, kH}, {kBall, kBall}, {kGlow, kGlow}, {kAtlas, kAtlas}};
        for (int i = 0; i < 4; ++i) {
            tex[i] = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       sizes[i][0], sizes[i][1]);
            SDL_UpdateTexture(tex[i], nullptr, px[i]->data(), sizes[i][0] * 4);
            SDL_SetTextureScaleMode(tex[i], SDL_ScaleModeLinear);
            SDL_SetTextureBlendMode(tex[i], i == 2 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        }
        // Room for 128 quads, more than the longest run of 60, and clear() keeps the capacity, so
        // drawing does not grow these lists.
        v.reserve(4 * 128);
        idx.reserve(6 * 128);
    }
    ~RawFrame() {
        for (SDL_Texture* t : tex) SDL_DestroyTexture(t);
    }

    // A w x h quad centred on the placement, with texture rect u0..u1, v0..v1.
    void quad(const Placement& p, float w, float h, float u0, float v0, float u1, float v1) {
        const float rad = p.rotation * 3.14159265f / 180.0f;
        const float c = std::cos(rad) * p.scale, s = std::sin(rad) * p.scale;
        const float hx = w / 2, hy = h / 2;
        // Corners run bottom left, bottom right, top left, top right with y up. Texture rows count
        // downwards, so the bottom corners get v1 and the top ones v0.
        const float cx[4] = {-hx, hx, -hx, hx}, cy[4] = {-hy, -hy, hy, hy};
        const float us[4] = {u0, u1, u0, u1}, vs[4] = {v1, v1, v0, v0};
        // Indices count from the start of the current batch: its second quad uses vertices 4 to 7.
        int base = static_cast<int>(v.size());
        for (int i = 0; i < 4; ++i) {
            // Clockwise rotation in design space (y up), then y flipped into pixels.
            float dx = cx[i] * c + cy[i] * s, dy = -cx[i] * s + cy[i] * c;
            v.push_back({{p.x + dx, kH - (p.y + dy)}, {255, 255, 255, 255}, {us[i], vs[i]}});
        }
        for (int i : {0, 1, 2, 2, 1, 3}) idx.push_back(base + i);
    }

    void send(SDL_Texture* t) {
        SDL_RenderGeometry(r, t, v.data(), static_cast<int>(v.size()), idx.data(),
                           static_cast<int>(idx.size()));
        v.clear();
        idx.clear();
    }

    void draw(int f) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        quad({kW / 2.0f, kH / 2.0f, 1, 0}, kW, kH, 0, 0, 1, 1);
        send(tex[0]);
        for (int k = 0; k < kBalls; ++k) quad(ballAt(k, f), kBall, kBall, 0, 0, 1, 1);
        send(tex[1]);
        for (int k = 0; k < kGlows; ++k) quad(glowAt(k, f), kGlow, kGlow, 0, 0, 1, 1);
        send(tex[2]);
        for (int k = 0; k < kTexts; ++k) {
            float u = glyphU(k) / kAtlas;
            quad(textAt(k), kGlyphW, kGlyphH, u, 0, u + kGlyphW / kAtlas, kGlyphH / kAtlas);
        }
        send(tex[3]);
    }
};

// Waits until the frame is really drawn: both sides pay the same for it.
void finish(SDL_Renderer* r) {
    std::uint8_t px[4];
    SDL_Rect one{kW / 2, kH / 2, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, px, 4);
    benchmark::DoNotOptimize(px[0]);
}

struct Result {
    double engineMs, rawMs;
    int drawCalls;
    double allocsPerFrame;
};
// Keyed by renderer name. The benchmark library may call a benchmark several times while it
// settles the iteration count, and the last call's numbers replace the earlier ones.
std::map<std::string, Result>& results() {
    static std::map<std::string, Result> r;
    return r;
}

std::map<SdlRenderer::Backend, std::unique_ptr<SdlRenderer>>& renderers() {
    static std::map<SdlRenderer::Backend, std::unique_ptr<SdlRenderer>> r;
    return r;
}

// Makes a backend's renderer on first use and keeps it for later runs. A failed creation is stored
// as null too, so it is not tried again and the caller has to check.
SdlRenderer* rendererFor(SdlRenderer::Backend b) {
    auto& all = renderers();
    auto it = all.find(b);
    if (it == all.end()) it = all.emplace(b, SdlRenderer::createHeadless(kW, kH, b)).first;
    return it->second.get();
}

// Engine and raw frames alternate inside one run, each timed on its own, so that the other
// work on a shared machine (llvmpipe draws on several threads) weighs on both sides alike.
void pairedFrames(benchmark::State& state, SdlRenderer::Backend backend) {
    SdlRenderer* r = rendererFor(backend);
    if (!r) {
        // No entry goes into results(), so main() prints no line for this backend.
        state.SkipWithError("backend unavailable");
        return;
    }
    engine::Director* d = engine::Director::getInstance();
    d->reset();
    d->setRenderer(r);
    d->setFrameSize(kW, kH);
    d->setDesignResolution(kW, kH, engine::ResolutionPolicy::ShowAll);
    SDL_RenderSetClipRect(r->sdlRenderer(), nullptr);
    // Held by pointer so that it can be destroyed before the pool is drained at the end; rawSide
    // goes later, on return, while the map still holds the renderer.
    auto engineSide = std::make_unique<EngineFrame>(*r);
    RawFrame rawSide(r->sdlRenderer());
    d->runWithScene(engineSide->scene.get());

    // Both sides draw frame f before it advances, and the timed loop goes on from 30, where the
    // warm-up stopped.
    int f = 0;
    for (int warm = 0; warm < 30; ++warm) {  // scene entry and buffers settle
        engineSide->move(f);
        d->tick(1 / 60.0f);
        finish(r->sdlRenderer());
        rawSide.draw(f++);
        finish(r->sdlRenderer());
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, rawTime{};
    long long allocations = 0, frames = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        // The count spans move() and tick() alone, so allocations made by finish() or the raw side
        // are left out.
        long long before = bench::allocationCount.load(std::memory_order_relaxed);
        engineSide->move(f);
        d->tick(1 / 60.0f);
        allocations += bench::allocationCount.load(std::memory_order_relaxed) - before;
        finish(r->sdlRenderer());
        // t1 closes the engine's span and opens the raw one. Each span includes its own finish(),
        // so queued drawing is charged to the side that issued it.
        auto t1 = Clock::now();
        rawSide.draw(f++);
        finish(r->sdlRenderer());
        auto t2 = Clock::now();
        engineTime += t1 - t0;
        rawTime += t2 - t1;
        ++frames;
    }
    const double n = frames ? static_cast<double>(frames) : 1.0;
    const double engineMs = std::chrono::duration<double, std::milli>(engineTime).count() / n;
    const double rawMs = std::chrono::duration<double, std::milli>(rawTime).count() / n;
    state.counters["engine_ms"] = engineMs;
    state.counters["raw_ms"] = rawMs;
    state.counters["ratio"] = rawMs > 0 ? engineMs / rawMs : 0;
    state.counters["draw_calls"] = r->lastFrameStats().drawCalls;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.SetLabel(r->name());
    results()[r->name()] = {engineMs, rawMs, r->lastFrameStats().drawCalls,
                            static_cast<double>(allocations) / n};

    // The director is reset and detached first, then the scene and textures are let go, and
    // draining the pool drops the references waiting there, all while the renderer still exists.
    d->reset();
    d->setRenderer(nullptr);
    engineSide.reset();
    engine::AutoreleasePool::current().drain();
}

void BM_PlayFrame_Software(benchmark::State& s) {
    pairedFrames(s, SdlRenderer::Backend::Software);
}
void BM_PlayFrame_OpenGL(benchmark::State& s) {
    pairedFrames(s, SdlRenderer::Backend::OpenGL);
}
// Wall-clock time decides how long to run, since work on other drawing threads is missing from
// this thread's CPU time. The library's own figure covers both sides together; the split is in the
// counters.
BENCHMARK(BM_PlayFrame_Software)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_PlayFrame_OpenGL)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    // SDL reads this when its video part starts, so it has to be set before the benchmarks create
    // the first renderer.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& [name, r] : results()) {
        std::printf(
            "%-9s engine %7.3f ms  raw SDL %7.3f ms  engine/raw %.3f (goal <= 1.15)  "
            "draw calls %d (runs: 4)  heap allocations per frame %.2f (goal 0)\n",
            name.c_str(), r.engineMs, r.rawMs, r.rawMs > 0 ? r.engineMs / r.rawMs : 0, r.drawCalls,
            r.allocsPerFrame);
    }
    renderers().clear();
    benchmark::Shutdown();
    return 0;
}
