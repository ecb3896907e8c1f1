// The play model's frame step with 26 balls and a chain being drawn: time per step and heap
// allocations per step, counted here by replacing the global allocation functions. A step
// in which nothing resolves must not allocate. (The no-throw forms of new call these.)
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "bench/AllocationCounter.h"
#include "game/play/GameMainModel.h"

namespace {

constexpr float frameSeconds = 1.0f / 60.0f;

// The balls on a grid 100 pixels apart, as a settled jar would hold them.
std::vector<GameMainModel::BallPosition> gridPositions(const GameMainModel& model) {
    std::vector<GameMainModel::BallPosition> positions;
    for (std::size_t i = 0; i < model.peekBallsInfoList().size(); ++i) {
        positions.push_back({70.0f + 100.0f * static_cast<float>(i % 6),
                             130.0f + 100.0f * static_cast<float>(i / 6)});
    }
    return positions;
}

// Resolves 3 + 7 on the first two balls, which lie next to each other on the grid.
void eraseFirstPair(GameMainModel& model,
                    const std::vector<GameMainModel::BallPosition>& positions) {
    model.peekBallsInfoList()[0]->number = 3;
    model.peekBallsInfoList()[1]->number = 7;
    model.touchBall(model.peekBallsInfoList()[0]->id);
    model.touchBall(model.peekBallsInfoList()[1]->id);
    model.releaseBall();
    model.receiveDtAndBallsPosition(0.0f, positions);
    model.getVanishAnimationBallsInfoList();
    model.getAddBallsNumber();
}

// A model past its start delay with a chain of 1 + 2 being drawn; with `fever`, five quick
// combos first so that the fever gauge drains and the combo window runs during the steps.
std::unique_ptr<GameMainModel> drawingModel(bool fever, std::uint32_t seed) {
    auto model = std::make_unique<GameMainModel>(ItemSelectedState(8, false),
                                                 std::make_shared<SeededRandomSource>(seed));
    const auto positions = gridPositions(*model);
    model->receiveDtAndBallsPosition(2.0f, positions);
    if (fever) {
        for (int i = 0; i < 5; ++i) {
            eraseFirstPair(*model, positions);
        }
        model->receiveDtAndBallsPosition(frameSeconds, positions);
    }
    model->peekBallsInfoList()[0]->number = 1;
    model->peekBallsInfoList()[1]->number = 2;
    model->touchBall(model->peekBallsInfoList()[0]->id);
    model->touchBall(model->peekBallsInfoList()[1]->id);
    return model;
}

void runSteps(benchmark::State& state, bool fever) {
    // A fresh model before the clock or the fever runs out, so every measured step is alike.
    const int stepsPerModel = fever ? 500 : 3000;
    std::uint32_t seed = 1;
    auto model = drawingModel(fever, seed);
    auto positions = gridPositions(*model);
    int steps = 0;
    long long allocations = 0;
    long long unresolved = 0;
    long long inFever = 0;
    for (auto _ : state) {
        if (steps == stepsPerModel) {
            state.PauseTiming();
            model = drawingModel(fever, ++seed);
            positions = gridPositions(*model);
            steps = 0;
            state.ResumeTiming();
        }
        const long long before = bench::allocationCount.load(std::memory_order_relaxed);
        model->receiveDtAndBallsPosition(frameSeconds, positions);
        allocations += bench::allocationCount.load(std::memory_order_relaxed) - before;
        unresolved += model->peekSelectedBallsInfoList().size() == 2 ? 1 : 0;
        inFever += model->isFeverMode() ? 1 : 0;
        benchmark::DoNotOptimize(model->getTimeLeft());
        ++steps;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / iterations;
    state.counters["chain_held"] = static_cast<double>(unresolved) / iterations;
    state.counters["in_fever"] = static_cast<double>(inFever) / iterations;
}

void BM_StepWhileDrawingChain(benchmark::State& state) {
    runSteps(state, false);
}
void BM_StepWhileDrawingChainInFever(benchmark::State& state) {
    runSteps(state, true);
}

}  // namespace

BENCHMARK(BM_StepWhileDrawingChain);
BENCHMARK(BM_StepWhileDrawingChainInFever);
BENCHMARK_MAIN();
