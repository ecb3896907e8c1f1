// The play scene under the bot, headless, in one run: the frame update (physics, model,
// scene checks, actions and a scene-graph walk) against the 16.7 ms of a 60 Hz frame,
// heap allocations in frames where nothing resolves, and the same play frames drawn by the
// SDL backend at 640 x 960 on its OpenGL driver (llvmpipe here) and on its software driver.
// Allocations are counted by replacing the global allocation functions. With
// QUORVEL_BENCH_TRACE_QUIET=N in the environment, the call stacks of the first N quiet frames
// that allocate are printed to stderr (see bench/AllocationCounter.h).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RandomSource.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/dev/AutoPlayDriver.h"
#include "game/play/CustomPhysicsSprite.h"
#include "game/play/GameMainScene.h"
#include "game/play/RandomSource.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// A whole play, READY to the results: 60 s on the clock, +5 s for each fever, the clock held
// 2.5 s for each special weapon, then time up and the last bonus (about 8,700 frames under
// the bot). The cap only guards against a play that never ends.
constexpr int kMaxFrames = 20000;

// Passes textures through to the real backend but draws only while drawing is on, so that
// the director's own tick measures the update alone and the draw is timed by itself.
class GatedRenderer final : public engine::Renderer {
  public:
    explicit GatedRenderer(engine::Renderer& inner) : inner_(inner) {}
    bool drawing = false;
    engine::RefPtr<engine::Texture> createTexture(int w, int h, const std::uint8_t* rgba,
                                                  const std::string& key) override {
        return inner_.createTexture(w, h, rgba, key);
    }
    void setViewport(int w, int h, const engine::AffineTransform& t) override {
        inner_.setViewport(w, h, t);
    }
    void beginFrame(engine::Color4B clear) override {
        if (drawing) inner_.beginFrame(clear);
    }
    void drawTriangles(engine::Texture* texture, engine::BlendMode blend, const engine::Vertex* v,
                       int vc, const int* idx, int ic) override {
        if (drawing) inner_.drawTriangles(texture, blend, v, vc, idx, ic);
    }
    void endFrame() override {
        if (drawing) inner_.endFrame();
    }
    bool readPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) override {
        return inner_.readPixels(rgba, w, h);
    }
    int maxTextureSize() const override { return inner_.maxTextureSize(); }
    const char* name() const override { return inner_.name(); }

  private:
    engine::Renderer& inner_;
};

struct Percentiles {
    double median = 0;
    double p99 = 0;
};

Percentiles percentiles(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)]};
}

struct PlayRun {
    std::vector<double> updateMs;
    std::vector<double> drawMs;
    std::vector<double> drawCalls;
    long long quietFrames = 0;
    long long quietAllocations = 0;
    long long quietFramesWithAllocations = 0;
    long long maxQuietAllocations = 0;
    bool reachedResults = false;
};

void prepareFiles() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(QUORVEL_ASSET_DIR);
    for (const char* p :
         {"M", "M/BitmapFonts", "csb", "fonts", "Particles", "sound/OGG/BGM", "sound/OGG/SE"}) {
        files->addSearchPath(p);
    }
    const auto dir = std::filesystem::temp_directory_path() / "quorvel-bench-play";
    std::filesystem::create_directories(dir);
    engine::SettingsStore::setSharedFilePath((dir / "settings.json").string());
    // Sounds are found as the game finds them, so that effects load once and play from memory.
    engine::AudioSystem::getInstance().setPathResolver([](const std::string& name) {
        return engine::FileUtils::getInstance()->fullPathForFilename(name);
    });
}

std::size_t runningBallActions(const GameMainScene& layer) {
    std::size_t n = 0;
    for (const auto& ball : layer.getBallsList()) n += ball->getNumberOfRunningActions();
    return n;
}

// One whole play with the bot, on `backend` (null: the null backend, update only).
PlayRun runPlay(engine::Renderer& backend, bool draw) {
    using Clock = std::chrono::steady_clock;
    prepareFiles();
    GatedRenderer renderer(backend);
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setRenderer(&renderer);
    director->setFrameSize(640, 960);
    director->setDesignResolution(640, 960, engine::ResolutionPolicy::ShowAll);
    director->setContentScaleFactor(1.0f);
    director->startAnimation();
    engine::RandomSource::instance().seed(5);
    // The record stays here, off the network.
    PlayRoutes routes;
    routes.results = [](GameMainScene&, const GameScoreData&) {};

    PlayRun run;
    {
        engine::RefPtr<GameMainScene> layer(GameMainScene::createWithItemSelectedState(
            ItemSelectedState(8, false), std::make_shared<SeededRandomSource>(5),
            std::move(routes)));
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer.get());
        director->runWithScene(scene);

        int touchesThisFrame = 0;
        AutoPlayDriver driver([&](engine::TouchPhase phase, engine::Vec2 point) {
            ++touchesThisFrame;
            director->getEventDispatcher()->dispatchTouch(phase, 0, point);
        });
        // The play sheet comes from the loader thread: wait for the jar before counting.
        for (int i = 0; i < 5000 && !layer->getUI(); ++i) {
            director->tick(kFrame);
            engine::AutoreleasePool::current().drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        SDL_Renderer* sdl = nullptr;
        if (auto* s = dynamic_cast<engine::SdlRenderer*>(&backend)) sdl = s->sdlRenderer();
        run.updateMs.reserve(kMaxFrames);
        const char* traceSetting = std::getenv("QUORVEL_BENCH_TRACE_QUIET");
        int quietFramesToTrace = traceSetting ? std::atoi(traceSetting) : 0;
        if (quietFramesToTrace > 0) bench::AllocationTrace::prepare();
        for (int frame = 0; frame < kMaxFrames && !layer->hasResults(); ++frame) {
            touchesThisFrame = 0;
            driver.onFrame(layer.get());
            const int points = layer->getModel().getTotalPoints();
            const std::size_t inPlay = layer->getBallsList().size();
            const CustomPhysicsSprite* stockFront =
                layer->getBallsStock().empty() ? nullptr : layer->getBallsStock().front().get();
            const auto status = layer->getModel().getGameStatus();
            const std::size_t records = layer->getModel().peekBallsInfoList().size();
            const std::size_t ballActions = runningBallActions(*layer);
            const bool listening = layer->isTouchListenerAttached();

            renderer.drawing = false;
            const long long before = bench::allocationCount.load(std::memory_order_relaxed);
            if (quietFramesToTrace > 0) bench::AllocationTrace::arm();
            const auto t0 = Clock::now();
            director->tick(kFrame);
            const auto t1 = Clock::now();
            bench::AllocationTrace::disarm();
            const long long allocations =
                bench::allocationCount.load(std::memory_order_relaxed) - before;
            if (layer->getIsPlaying() && !layer->getIsUpdateSuspended()) {
                run.updateMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                // Quiet: the clock runs (not READY, time up or the last bonus), no finger
                // moved and nothing resolved: score, balls, records and statuses unchanged,
                // no ball began an animation, and no special weapon is under way (from the press
                // to the end of its cut-in the touch listener is off; its victims burst a second
                // after the press, without a score change in that frame).
                const auto now = layer->getModel().getGameStatus();
                const bool running = now == GameMainModel::GameStatus::Playing ||
                                     now == GameMainModel::GameStatus::FeverIn ||
                                     now == GameMainModel::GameStatus::FeverOut;
                const bool quiet = running && touchesThisFrame == 0 &&
                                   points == layer->getModel().getTotalPoints() &&
                                   inPlay == layer->getBallsList().size() &&
                                   status == layer->getModel().getGameStatus() &&
                                   stockFront == (layer->getBallsStock().empty()
                                                      ? nullptr
                                                      : layer->getBallsStock().front().get()) &&
                                   records == layer->getModel().peekBallsInfoList().size() &&
                                   runningBallActions(*layer) <= ballActions && listening &&
                                   layer->isTouchListenerAttached();
                if (quiet) {
                    ++run.quietFrames;
                    run.quietAllocations += allocations;
                    run.quietFramesWithAllocations += allocations > 0 ? 1 : 0;
                    run.maxQuietAllocations = std::max(run.maxQuietAllocations, allocations);
                    if (allocations > 0 && quietFramesToTrace > 0) {
                        --quietFramesToTrace;
                        bench::AllocationTrace::report("quiet frame");
                    }
                }
            }
            if (draw) {
                renderer.drawing = true;
                const auto d0 = Clock::now();
                director->drawScene();
                if (sdl) {
                    // Waits for the driver to finish the frame: one pixel read back.
                    std::uint32_t pixel = 0;
                    SDL_Rect one{0, 0, 1, 1};
                    SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
                }
                const auto d1 = Clock::now();
                run.drawMs.push_back(std::chrono::duration<double, std::milli>(d1 - d0).count());
                run.drawCalls.push_back(backend.lastFrameStats().drawCalls);
            }
            engine::AutoreleasePool::current().drain();
        }
        run.reachedResults = layer->hasResults();
    }
    director->reset();
    engine::AutoreleasePool::current().drain();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::LayoutLoader::clearCache();
    return run;
}

void BM_PlaySceneUpdate(benchmark::State& state) {
    engine::NullRenderer null;
    PlayRun run;
    for (auto _ : state) run = runPlay(null, false);
    const Percentiles p = percentiles(run.updateMs);
    state.counters["update_median_ms"] = p.median;
    state.counters["update_p99_ms"] = p.p99;
    state.counters["p99_share_of_60Hz_frame"] = p.p99 / (1000.0 / 60.0);
    state.counters["goal_p99_ms"] = 0.5;
    state.counters["quiet_frames"] = static_cast<double>(run.quietFrames);
    state.counters["allocs_per_quiet_frame"] =
        run.quietFrames
            ? static_cast<double>(run.quietAllocations) / static_cast<double>(run.quietFrames)
            : 0;
    state.counters["quiet_frames_allocating"] = static_cast<double>(run.quietFramesWithAllocations);
    state.counters["max_allocs_quiet_frame"] = static_cast<double>(run.maxQuietAllocations);
    state.counters["reached_results"] = run.reachedResults ? 1 : 0;
}
BENCHMARK(BM_PlaySceneUpdate)->Iterations(1)->Unit(benchmark::kMillisecond);

void drawOn(benchmark::State& state, engine::SdlRenderer::Backend kind) {
    std::unique_ptr<engine::SdlRenderer> sdl = engine::SdlRenderer::createHeadless(640, 960, kind);
    if (!sdl) {
        state.SkipWithError("this backend cannot be made here");
        for (auto _ : state) {
        }
        return;
    }
    state.SetLabel(sdl->name());
    PlayRun run;
    for (auto _ : state) run = runPlay(*sdl, true);
    const Percentiles p = percentiles(run.drawMs);
    const Percentiles calls = percentiles(run.drawCalls);
    state.counters["draw_median_ms"] = p.median;
    state.counters["draw_p99_ms"] = p.p99;
    state.counters["draw_calls_median"] = calls.median;
    state.counters["draw_calls_p99"] = calls.p99;
    state.counters["p99_share_of_60Hz_frame"] = p.p99 / (1000.0 / 60.0);
}

void BM_PlaySceneDrawOpenGL(benchmark::State& state) {
    drawOn(state, engine::SdlRenderer::Backend::OpenGL);
}
void BM_PlaySceneDrawSoftware(benchmark::State& state) {
    drawOn(state, engine::SdlRenderer::Backend::Software);
}
BENCHMARK(BM_PlaySceneDrawOpenGL)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaySceneDrawSoftware)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
