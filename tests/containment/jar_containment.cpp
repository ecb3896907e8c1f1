// Seeded plays of the real play scene under the bot (real layout, sheet and physics shapes,
// the null renderer, a fixed 1/60 s step): every frame, each ball in play is measured against
// the jar's drawn inner edge. A ball counts as outside while its circle crosses that edge;
// the longest stretch any ball spends outside, from its arrival on, must stay within one
// second.
//
// Usage: jar_containment FIRST_SEED PLAYS FRAMES
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RandomSource.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/dev/AutoPlayDriver.h"
#include "game/play/CustomPhysicsSprite.h"
#include "game/play/GameMainScene.h"
#include "game/play/JarOutline.h"
#include "game/play/RandomSource.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Contact slop: a ball resting on a wall may sink this far into it.
constexpr float kTolerance = 2.0f;
constexpr double kLongestAllowed = 1.0;

struct Worst {
    double seconds = 0;
    unsigned seed = 0;
    int ballId = -1;
    float deepestOutside = 0;  // design units beyond the edge, the worst seen
    float closestRim = 1e9f;   // the least room any ball's rim had inside the edge
    long long arrivals = 0;
    long long ballFrames = 0;
    long long outsideBallFrames = 0;
};

void prepareFiles() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(QUORVEL_ASSET_DIR);
    for (const char* p :
         {"M", "M/BitmapFonts", "csb", "fonts", "Particles", "sound/OGG/BGM", "sound/OGG/SE"}) {
        files->addSearchPath(p);
    }
    const auto dir = std::filesystem::temp_directory_path() /
                     ("quorvel-jar-containment-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::SettingsStore::setSharedFilePath((dir / "settings.json").string());
    // Loads finish at a fixed frame, so a seed plays the same whatever the machine's load.
    engine::TextureCache::getInstance()->setDecodeInline(true);
}

// One play; returns false when the play never built its jar.
bool play(unsigned seed, int frames, engine::NullRenderer& renderer, Worst& worst) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setRenderer(&renderer);
    director->setFrameSize(640, 960);
    director->setDesignResolution(640, 960, engine::ResolutionPolicy::ShowAll);
    director->setContentScaleFactor(1.0f);
    director->startAnimation();
    engine::RandomSource::instance().seed(seed);

    bool built = false;
    {
        // The record stays here: a measured play sends nothing to a server.
        PlayRoutes routes;
        routes.results = [](GameMainScene&, const GameScoreData&) {};
        engine::RefPtr<GameMainScene> layer(GameMainScene::createWithItemSelectedState(
            ItemSelectedState(8, false), std::make_shared<SeededRandomSource>(seed), routes));
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer.get());
        director->runWithScene(scene);
        AutoPlayDriver driver([&](engine::TouchPhase phase, engine::Vec2 point) {
            director->getEventDispatcher()->dispatchTouch(phase, 0, point);
        });

        JarOutline jar;
        // Per ball in play: the frame it arrived and the frame it last went outside (-1: in).
        struct Track {
            const CustomPhysicsSprite* sprite;
            int outsideSince;
        };
        std::map<int, Track> tracks;
        auto close = [&](int id, int since, int now) {
            const double seconds = (now - since) * static_cast<double>(kFrame);
            if (seconds > worst.seconds) {
                worst.seconds = seconds;
                worst.seed = seed;
                worst.ballId = id;
            }
        };
        for (int frame = 0; frame < frames && !layer->hasResults(); ++frame) {
            driver.onFrame(layer.get());
            director->tick(kFrame);
            engine::AutoreleasePool::current().drain();
            if (!built) {
                engine::Node* ui = layer->getUI();
                engine::Node* bg = ui ? ui->getChildByName("GameMainScene_BG") : nullptr;
                if (!bg || layer->getBallsList().empty()) continue;
                jar.centre = bg->getPosition();
                built = true;
            }
            std::map<int, Track> seen;
            for (const auto& ball : layer->getBallsList()) {
                if (!ball->isPresence() || !ball->isVisible()) continue;
                const int id = ball->getId();
                auto it = tracks.find(id);
                Track t = it != tracks.end() && it->second.sprite == ball.get()
                              ? it->second
                              : Track{ball.get(), -1};
                if (it == tracks.end() || it->second.sprite != ball.get()) ++worst.arrivals;
                const float depth = jar.depthInside(ball->getPosition());
                const bool outside = depth < JarOutline::kBallRadius - kTolerance;
                worst.closestRim = std::min(worst.closestRim, depth - JarOutline::kBallRadius);
                ++worst.ballFrames;
                if (outside) {
                    ++worst.outsideBallFrames;
                    worst.deepestOutside =
                        std::max(worst.deepestOutside, JarOutline::kBallRadius - depth);
                    if (t.outsideSince < 0) t.outsideSince = frame;
                } else if (t.outsideSince >= 0) {
                    close(id, t.outsideSince, frame);
                    t.outsideSince = -1;
                }
                seen[id] = t;
            }
            // Balls that left play while outside end their stretch there.
            for (const auto& [id, t] : tracks) {
                if (t.outsideSince >= 0 && !seen.count(id)) close(id, t.outsideSince, frame);
            }
            tracks = std::move(seen);
        }
        for (const auto& [id, t] : tracks) {
            if (t.outsideSince >= 0) close(id, t.outsideSince, frames);
        }
    }
    director->reset();
    engine::AutoreleasePool::current().drain();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::LayoutLoader::clearCache();
    return built;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FIRST_SEED PLAYS FRAMES\n", argv[0]);
        return 2;
    }
    const unsigned first = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
    const int plays = std::atoi(argv[2]);
    const int frames = std::atoi(argv[3]);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    prepareFiles();
    engine::AudioSystem::getInstance().setPathResolver([](const std::string& name) {
        return engine::FileUtils::getInstance()->fullPathForFilename(name);
    });

    engine::NullRenderer renderer;
    Worst worst;
    for (int i = 0; i < plays; ++i) {
        if (!play(first + static_cast<unsigned>(i), frames, renderer, worst)) {
            std::printf("FAIL: the play of seed %u never built its jar\n", first + i);
            return 1;
        }
    }
    std::printf(
        "jar containment: %d plays (seeds %u to %u, %d frames each), %lld ball arrivals, "
        "%lld ball-frames, %lld of them outside; longest outside %.3f s (seed %u, ball %d), "
        "deepest %.1f units past the edge; the closest rim came %.1f units inside the edge\n",
        plays, first, first + plays - 1, frames, worst.arrivals, worst.ballFrames,
        worst.outsideBallFrames, worst.seconds, worst.seed, worst.ballId, worst.deepestOutside,
        worst.closestRim);
    if (worst.arrivals < plays * 26) {
        std::printf("FAIL: too few balls arrived to judge\n");
        return 1;
    }
    if (worst.seconds > kLongestAllowed) {
        std::printf("FAIL: a ball stayed outside the jar for %.3f s (at most %.1f s allowed)\n",
                    worst.seconds, kLongestAllowed);
        return 1;
    }
    return 0;
}
