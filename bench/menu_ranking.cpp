// The menu: entry to the first interactive frame, building the ranking list for 10, 100 and
// 1000 friends from "save.db", and the cost of a frame while the list scrolls under a finger
// (update time and heap allocations per frame once scrolling).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ListView.h"
#include "game/app/UserDataKeys.h"
#include "game/menu/GameMenuPage_g00_Ranking.h"
#include "game/menu/GameMenuScene.h"
#include "game/net/LocalDatabase.h"

namespace {

// Runs the real menu scene on a NullRenderer by ticking the director by hand in fixed steps. Files
// and settings are prepared once per process, and the friends table is rewritten whenever a
// benchmark needs another size. The entry benchmark makes a new menu in each iteration and resets
// the director after it. The list and scroll benchmarks share one menu that stays alive between
// them, so the entry benchmark has to run before that menu is made: its reset would take the
// director away from under it.
constexpr float kFrame = 1.0f / 60.0f;
namespace K = UserDataKeys;

// Static because the director is given its address and goes on using it after the benchmark
// function that set it has returned.
engine::NullRenderer& renderer() {
    static engine::NullRenderer r;
    return r;
}

void prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(QUORVEL_ASSET_DIR);
    for (const char* p : {"M", "M/BitmapFonts", "csb", "fonts", "sound/OGG/BGM", "sound/OGG/SE"})
        files->addSearchPath(p);
    const auto dir = std::filesystem::temp_directory_path() / "quorvel-bench-menu";
    // Emptied first, so that settings or a database left by an earlier run cannot change what the
    // menu loads.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    files->setWritablePath(dir.string());
    engine::SettingsStore::setSharedFilePath((dir / "settings.json").string());
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Common.plist");
    engine::Director* d = engine::Director::getInstance();
    d->setRenderer(&renderer());
    d->setFrameSize(640, 960);
    // A guest with no pictures: the list is built from the local table alone.
    engine::SettingsStore& s = engine::SettingsStore::getInstance();
    // The same id as the player's own contact and score row in fillFriends; change them together.
    s.setStringForKey(K::USER_ID, "1");
    s.setBoolForKey(K::IS_PL_USER, false);
    s.setBoolForKey(K::TUTORIAL_FINISHED, true);
    s.setIntegerForKey(K::LIFE_POINTS, 5);
    s.setIntegerForKey(K::LAST_OPEN_INFORMATION, 2000000000);
    s.setIntegerForKey(K::COINS, 1234567);
    s.setIntegerForKey(K::LEVEL, 3);
    s.flush();
}

// The player and `friends` friends who play, each with a weekly score.
void fillFriends(int friends) {
    LocalDatabase::reset();
    std::vector<LocalDatabase::Contact> contacts;
    std::vector<std::string> players;
    std::vector<LocalDatabase::RankingEntry> scores{{"1", 5000}};
    for (int i = 0; i < friends; ++i) {
        const std::string id = std::to_string(1000 + i);
        contacts.push_back({"pl_" + id, id, "ともだち" + std::to_string(i), ""});
        players.push_back("pl_" + id);
        // Scatters the scores so that they do not follow insertion order: i = 1 gives 7919, i = 12
        // gives 95028 and i = 13 wraps to 2947. No two friends tie, because 7919 and 100000 share
        // no factor. Rankings use the bare id, while markInstalled takes the one with the "pl_"
        // prefix.
        scores.push_back({id, (i * 7919) % 100000});
    }
    LocalDatabase::writeContacts({"pl_1", "1", "わたし", ""}, contacts);
    LocalDatabase::markInstalled(players);
    LocalDatabase::replaceRankings(scores);
}

// Game time moves on by 1/60 s per call, however long the call really took, so a slow machine runs
// the same animation steps.
void tick() {
    engine::Director::getInstance()->tick(kFrame);
}

// A menu on the ranking page, entered and interactive; answers the frames it took.
GameMenuScene* enterMenu(int& frames, double& ms) {
    engine::Scene* scene = GameMenuScene::createSceneWithPageType(
        GameScene_Base::SceneType::Title, GameScene_Base::MenuPageType::Ranking);
    auto* menu = dynamic_cast<GameMenuScene*>(scene->getChildren().front());
    engine::Director::getInstance()->runWithScene(scene);
    frames = 0;
    ms = 0;
    auto interactive = [menu] {
        return menu->isUIBuilt() && menu->isLoadingFullScreenOutDone() && menu->getPresentPage() &&
               menu->getPresentPage()->isEnabled();
    };
    // Gives up after 2000 ticks, so a missing asset ends in a null result instead of a hang. Only
    // the tick is added to `ms`. The sleep below is left out of it, but the frames spent waiting
    // for the loader still count, so `frames` varies with decoding speed.
    for (int i = 0; i < 2000 && !interactive(); ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        tick();
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                  .count();
        ++frames;
        // The sheet is decoded on the loader thread.
        if (!menu->isUIBuilt()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return interactive() ? menu : nullptr;
}

// Said once, instead of measuring a menu that never came up (an asset tree not built, a
// layout missing).
constexpr const char* kNotInteractive =
    "the menu never became interactive: is the asset tree under QUORVEL_ASSET_DIR built?";

void BM_MenuEntryToInteractive(benchmark::State& state) {
    prepare();
    fillFriends(10);
    for (auto _ : state) {
        int frames = 0;
        double ms = 0;
        if (!enterMenu(frames, ms)) {
            state.SkipWithError(kNotInteractive);
            break;
        }
        // Overwritten in each iteration, so the report shows the last entry, not an average.
        state.counters["frames"] = frames;
        state.counters["tick_ms"] = ms;
        // prepare() does nothing after its first call, so the renderer and frame size are given to
        // the director again here for the next entry. This teardown is inside the benchmark's own
        // time; tick_ms leaves it out.
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->setRenderer(&renderer());
        engine::Director::getInstance()->setFrameSize(640, 960);
        engine::AutoreleasePool::current().drain();
    }
}
BENCHMARK(BM_MenuEntryToInteractive)->Unit(benchmark::kMillisecond)->Iterations(3);

struct Entered {
    GameMenuScene* menu = nullptr;
    bool tried = false;
};
// Makes the shared menu on first use. `tried` is set before the attempt, so a failure is
// remembered as a null menu and later benchmarks skip at once instead of ticking through another
// 2000 frames.
Entered& entered() {
    static Entered e;
    if (!e.tried) {
        e.tried = true;
        prepare();
        fillFriends(10);
        int frames = 0;
        double ms = 0;
        e.menu = enterMenu(frames, ms);
    }
    return e;
}

void BM_RankingListBuild(benchmark::State& state) {
    GameMenuScene* menu = entered().menu;
    if (!menu || !menu->getRankingPage()) {
        state.SkipWithError(kNotInteractive);
        return;
    }
    // The table has to be refilled before setListView, which builds the rows from it. The menu
    // itself was entered with 10 friends.
    fillFriends(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        menu->getRankingPage()->setListView();
        benchmark::DoNotOptimize(menu->getRankingPage()->getListView()->getItems().size());
        // Drained in each iteration so that autoreleased objects do not pile up over the run; the
        // time includes this.
        engine::AutoreleasePool::current().drain();
    }
    state.counters["rows"] =
        static_cast<double>(menu->getRankingPage()->getListView()->getItems().size());
}
BENCHMARK(BM_RankingListBuild)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_RankingScrollFrame(benchmark::State& state) {
    GameMenuScene* menu = entered().menu;
    if (!menu || !menu->getRankingPage()) {
        state.SkipWithError(kNotInteractive);
        return;
    }
    fillFriends(static_cast<int>(state.range(0)));
    menu->getRankingPage()->setListView();
    // Fetched after setListView, so that it is the list built for this number of friends.
    engine::ui::ListView* list = menu->getRankingPage()->getListView();
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    const engine::Size size = list->getContentSize();
    engine::Vec2 finger = list->convertToWorldSpace({size.width * 0.5f, size.height * 0.2f});
    events->dispatchTouch(engine::TouchPhase::Began, 0, finger);
    // Warm up: the drag starts, the first rows come into view.
    float step = 6.0f;
    for (int i = 0; i < 30; ++i) {
        finger.y += step;
        events->dispatchTouch(engine::TouchPhase::Moved, 0, finger);
        tick();
    }
    // QUORVEL_BENCH_TRACE=1 prints where one scrolling frame allocates.
    if (std::getenv("QUORVEL_BENCH_TRACE")) {
        // The traced frame comes before the measured loop, so the cost of recording stacks is in
        // none of the counters. The trace keeps this thread's allocations only, whereas
        // allocationCount takes in the loader thread's too.
        bench::AllocationTrace::prepare();
        finger.y += step;
        bench::AllocationTrace::arm();
        events->dispatchTouch(engine::TouchPhase::Moved, 0, finger);
        tick();
        bench::AllocationTrace::disarm();
        bench::AllocationTrace::report("a scrolling frame");
    }
    long long frames = 0;
    long long allocations = 0;
    double worstMs = 0;
    for (auto _ : state) {
        // Back and forth within the list so the finger never runs off it.
        if (finger.y > 700 || finger.y < 300) step = -step;
        // The turn is decided before the move: at 702 the step becomes -6 and the finger goes to
        // 696, back inside the band, so the next frame does not turn again.
        finger.y += step;
        // Both the touch dispatch and the tick are counted, as scrolling work can happen in
        // either.
        const long long before = bench::allocationCount.load();
        const auto t0 = std::chrono::steady_clock::now();
        events->dispatchTouch(engine::TouchPhase::Moved, 0, finger);
        tick();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        allocations += bench::allocationCount.load() - before;
        // Kept apart because the benchmark's mean time would hide a single slow frame.
        worstMs = std::max(worstMs, ms);
        ++frames;
    }
    // Ends the touch begun above under the same id 0. The library may call this function several
    // times while it settles on an iteration count, and each call starts a new drag.
    events->dispatchTouch(engine::TouchPhase::Ended, 0, finger);
    tick();
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["worst_ms"] = worstMs;
}
BENCHMARK(BM_RankingScrollFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
