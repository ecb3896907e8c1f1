/*
 * Registers a scene named "play", whose factory builds a play from settings kept in one
 * function-local static. configure stores the item text and the autoplay flag, and createPlay
 * reads them when the scene is made, so configure has to run first. The item text is parsed only
 * at that point, and a bad one gives an error line and no scene.
 */
#include "game/play/PlaySceneLaunch.h"

#include <cstdio>
#include <memory>

#include "engine/core/RandomSource.h"
#include "engine/platform/Host.h"
#include "engine/scene/Scene.h"
#include "game/app/SceneRegistry.h"
#include "game/play/AutoPlayDriver.h"
#include "game/play/GameMainScene.h"
#include "game/play/RandomSource.h"

namespace PlaySceneLaunch {
namespace {

struct Settings {
    std::string items;
    bool autoplay = false;
};

Settings& settings() {
    static Settings s;
    return s;
}

engine::Scene* createPlay() {
    ItemSelectedState items(ItemSetInfo::itemCount, false);
    if (!parseItems(settings().items, items)) {
        std::fprintf(stderr, "quorvel: --items takes item numbers 0 to 7 separated by commas\n");
        return nullptr;
    }
    // The model draws from the engine's source, so --seed pins a whole play.
    const auto seed = static_cast<std::uint32_t>(engine::RandomSource::instance().next());
    GameMainScene* layer = GameMainScene::createWithItemSelectedState(
        items, std::make_shared<SeededRandomSource>(seed));
    engine::Scene* scene = engine::Scene::create();
    if (!layer || !scene) return nullptr;
    scene->addChild(layer);
    if (settings().autoplay) {
        if (engine::Host* host = engine::Host::current()) {
            auto driver = std::make_shared<AutoPlayDriver>(
                [host](engine::TouchPhase phase, engine::Vec2 point) {
                    host->injectTouchAtDesignPoint(phase, point);
                });
            // The callback shares ownership of the driver, which would otherwise be gone when
            // createPlay returns. The play is looked up again on each frame rather than captured.
            host->setFrameCallback(
                [driver](unsigned long) { driver->onFrame(GameMainScene::getInstance()); });
        }
    }
    return scene;
}

const SceneRegistration registration("play", createPlay);

}  // namespace

void configure(const std::string& items, bool autoplay) {
    settings().items = items;
    settings().autoplay = autoplay;
}

bool isAutoplay() {
    return settings().autoplay;
}

// Digits sit at even positions and commas at odd ones, hence the step of 2: "0,3" sets flags 0 and
// 3, "12" fails because a digit stands where a comma must, and "1," fails on its trailing comma.
// Empty text is valid and selects nothing. out is written only on success.
bool parseItems(const std::string& text, ItemSelectedState& out) {
    ItemSelectedState flags(ItemSetInfo::itemCount, false);
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c < '0' || c > '7') return false;
        if (i + 1 < text.size() && text[i + 1] != ',') return false;
        flags[static_cast<std::size_t>(c - '0')] = true;
        i += 2;
        if (i == text.size() && text.back() == ',') return false;
    }
    out = flags;
    return true;
}

}  // namespace PlaySceneLaunch
