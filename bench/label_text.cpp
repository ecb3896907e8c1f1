// The cost of a text that changes every frame (the play clock, the score): relaying out a
// label from the glyph cache against rasterising the same text afresh each frame.
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/core/AutoreleasePool.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelGlyphCache.h"

namespace {

void clockText(int i, char* out, std::size_t n) {
    std::snprintf(out, n, "%02d:%02d", (i / 60) % 60, i % 60);
}

// A cached label: setString + draw per frame.
void BM_ClockLabelFromGlyphCache(benchmark::State& state) {
    engine::NullRenderer renderer;
    engine::RefPtr<engine::Label> label = engine::Label::createWithTTF("00:00", "", 40);
    if (!label) {
        state.SkipWithError("no font");
        return;
    }
    int i = 0;
    char text[16];
    for (auto _ : state) {
        clockText(i++, text, sizeof text);
        label->setString(text);
        label->draw(renderer, engine::AffineTransform::identity());
    }
    engine::AutoreleasePool::current().drain();
}
BENCHMARK(BM_ClockLabelFromGlyphCache);

// What a label without a cache would pay: the whole text rendered to a surface per change.
void BM_ClockTextRasterisedEachFrame(benchmark::State& state) {
    const std::string& file = engine::LabelGlyphCache::getInstance().defaultFontFile();
    if (!TTF_WasInit()) TTF_Init();
    TTF_Font* font = TTF_OpenFont(file.c_str(), 40);
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    int i = 0;
    char text[16];
    for (auto _ : state) {
        clockText(i++, text, sizeof text);
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
        benchmark::DoNotOptimize(s);
        SDL_FreeSurface(s);
    }
    TTF_CloseFont(font);
}
BENCHMARK(BM_ClockTextRasterisedEachFrame);

}  // namespace

BENCHMARK_MAIN();
