// Per-frame cost of the engine's effect nodes and the web page reader: a warm particle system
// stepping and drawing (with the heap allocations it makes per frame as a counter, which
// should stay 0) and the layout of a typical local page.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/core/RandomSource.h"
#include "engine/media/WebPageLayout.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"

namespace {

// Times two engine workloads on input that is the same in each run. The particle benchmark seeds
// the shared random source, warms up one system, then updates and visits it through a
// NullRenderer, taking allocations per frame from the difference in the process-wide count across
// the loop. The layout benchmark builds its page text once and lays it out again in each
// iteration.
void BM_ParticleFrame(benchmark::State& state) {
    engine::RandomSource random(3);
    engine::RandomSource::setInstance(&random);
    engine::ParticleSystemConfig c;
    c.maxParticles = static_cast<int>(state.range(0));
    c.life = 1.0f;
    c.lifeVar = 0.3f;
    c.emissionRate = static_cast<float>(c.maxParticles);
    c.speed = 120;
    c.angleVar = 360;
    c.gravity = {0, -50};
    c.startSize = 24;
    c.endSize = 4;
    c.startSpinVar = 180;
    c.blend = engine::BlendMode::Additive;
    engine::RefPtr<engine::Node> parent = engine::makeRef<engine::Node>();
    engine::ParticleSystem* ps = engine::ParticleSystem::createWithConfig(c);
    parent->addChild(ps);
    engine::NullRenderer renderer;
    // 120 steps of 1/60 s are 2 s of simulated time, longer than the 1.0 s life plus its 0.3
    // variance.
    for (int i = 0; i < 120; ++i) ps->update(1.0f / 60);  // warm: the pool is full
    // Read after the warm-up, so that creating the system and filling its pool stay out of the
    // per-frame figure.
    long long before = bench::allocationCount.load();
    long long frames = 0;
    for (auto _ : state) {
        ps->update(1.0f / 60);
        renderer.beginFrame({});
        ps->visit(renderer, engine::AffineTransform::identity());
        renderer.endFrame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocationCount.load() - before) /
        static_cast<double>(frames ? frames : 1);
    state.counters["particles"] = ps->getParticleCount();
    // The shared instance is the local `random`, so it has to be unset before this function
    // returns.
    engine::RandomSource::setInstance(nullptr);
}
BENCHMARK(BM_ParticleFrame)->Arg(200)->Arg(1000);

void BM_WebPageLayout(benchmark::State& state) {
    std::string html = "<html><body><h1>お知らせ</h1>";
    for (int i = 0; i < 40; ++i)
        html +=
            "<p>今週のイベントについてのお知らせです。<b>ランキング</b>の集計は月曜日です。"
            "<a href='news.html'>詳しくはこちら</a></p><ul><li>ライフ</li><li>コイン</li></ul>";
    html += "</body></html>";
    engine::WebLayoutOptions opt;
    opt.width = 320;
    for (auto _ : state) {
        engine::WebPage page = engine::layoutWebPage(html, opt);
        // The page is destroyed at the end of each iteration, so the time includes freeing it.
        benchmark::DoNotOptimize(page.items.data());
    }
    // Throughput is in bytes, not characters: a kana stored as UTF-8 counts as three.
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                            static_cast<long long>(html.size()));
}
BENCHMARK(BM_WebPageLayout);

}  // namespace

BENCHMARK_MAIN();
