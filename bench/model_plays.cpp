// Whole plays by the bot on the rules model alone: plays per second, and the shape of a
// play over 1,000 seeded plays (lowest, median and highest final score, average chain
// length), printed as the table kept in bench/expected_play_shape.txt.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/play/AutoPlayer.h"
#include "game/play/AutoPlayerModelRunner.h"
#include "game/play/GameMainModel.h"

namespace {

AutoPlayerModelRunner::Result playOnce(std::uint32_t seed) {
    GameMainModel model(ItemSelectedState(8, false), std::make_shared<SeededRandomSource>(seed));
    AutoPlayerModelRunner runner(model, AutoPlayer());
    return runner.playToResults();
}

void BM_WholePlay(benchmark::State& state) {
    std::uint32_t seed = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(playOnce(seed++).totalPoints);
    }
    state.counters["plays_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholePlay)->Unit(benchmark::kMillisecond);

std::string playShape(int plays) {
    std::vector<int> scores;
    long long chains = 0;
    long long chainBalls = 0;
    for (int i = 1; i <= plays; ++i) {
        const auto result = playOnce(static_cast<std::uint32_t>(i));
        scores.push_back(result.totalPoints);
        chains += result.chainsReleased;
        chainBalls += result.chainBalls;
    }
    std::sort(scores.begin(), scores.end());
    const double median = scores.size() % 2 == 1
                              ? scores[scores.size() / 2]
                              : (scores[scores.size() / 2 - 1] + scores[scores.size() / 2]) / 2.0;
    char table[512];
    std::snprintf(
        table, sizeof table,
        "# Shape of a bot play on the rules model: %d plays, seeds 1 to %d, no items\n"
        "plays                 %d\n"
        "score minimum         %d\n"
        "score median          %.1f\n"
        "score maximum         %d\n"
        "average chain length  %.2f\n",
        plays, plays, plays, scores.front(), median, scores.back(),
        chains == 0 ? 0.0 : static_cast<double>(chainBalls) / static_cast<double>(chains));
    return table;
}

}  // namespace

int main(int argc, char** argv) {
    // --shape_out=PATH also writes the table to PATH. --shape_check=PATH only plays the 1,000
    // plays and fails unless their table is the one saved at PATH: the rules or the bot
    // changed, on purpose or not (the test run does this; rewrite the file when on purpose).
    const char* shapeOut = nullptr;
    const char* shapeCheck = nullptr;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--shape_out=", 12) == 0) {
            shapeOut = argv[i] + 12;
        } else if (std::strncmp(argv[i], "--shape_check=", 14) == 0) {
            shapeCheck = argv[i] + 14;
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (shapeCheck == nullptr) {
        int count = static_cast<int>(rest.size());
        benchmark::Initialize(&count, rest.data());
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }

    const std::string table = playShape(1000);
    std::fputs(table.c_str(), stdout);
    if (shapeOut != nullptr) {
        std::FILE* file = std::fopen(shapeOut, "w");
        if (file == nullptr || std::fputs(table.c_str(), file) < 0 || std::fclose(file) != 0) {
            std::fprintf(stderr, "bench_model_plays: cannot write %s\n", shapeOut);
            return 1;
        }
    }
    if (shapeCheck != nullptr) {
        std::ifstream saved(shapeCheck);
        if (!saved) {
            std::fprintf(stderr, "bench_model_plays: cannot read %s\n", shapeCheck);
            return 1;
        }
        std::ostringstream text;
        text << saved.rdbuf();
        if (text.str() != table) {
            std::fprintf(stderr,
                         "bench_model_plays: the play shape differs from %s, which says:\n%s",
                         shapeCheck, text.str().c_str());
            return 1;
        }
    }
    return 0;
}
