#include "game/dev/PlaySceneLaunch.h"

#include <cstdio>
#include <memory>

#include "engine/core/RandomSource.h"
#include "engine/platform/Host.h"
#include "engine/scene/Scene.h"
#include "game/app/AppRoutes.h"
#include "game/app/GameRoutes.h"
#include "game/dev/AutoPlayDriver.h"
#include "game/dev/SceneRegistry.h"
#include "game/play/GameMainScene.h"
#include "game/play/PlayRoutes.h"
#include "game/play/RandomSource.h"

namespace PlaySceneLaunch {
namespace {

struct Settings {
    std::string items;
    bool autoplay = false;
    int plays = 0;
};

Settings& settings() {
    static Settings s;
    return s;
}

// The bot's play reports how it ended, for whoever runs it (the game itself keeps no log), and
// then goes to the server as any play does.
void reportAndSend(GameMainScene& play, const GameScoreData& record) {
    std::printf("play: final score %d (items +%d, level +%d), experience %d, coins %d\n",
                record.getFinalScore(), record.getItemBonusScore(), record.getLevelBonusScore(),
                record.getExperiencePoints(), record.getGameCoinsNumber());
    std::fflush(stdout);
    play.sendDataAfterClear(record, record.getFinalScore());
}

// The play about to start is played by the bot, a fresh one for every play.
void giveTheBot() {
    ++settings().plays;
    if (engine::Host* host = engine::Host::current()) {
        auto driver =
            std::make_shared<AutoPlayDriver>([host](engine::TouchPhase phase, engine::Vec2 point) {
                host->injectTouchAtDesignPoint(phase, point);
            });
        host->setFrameCallback(
            [driver](unsigned long) { driver->onFrame(GameMainScene::getInstance()); });
    }
}

engine::Scene* createPlay(const AppRoutes& app) {
    ItemSelectedState items(ItemSetInfo::itemCount, false);
    if (!parseItems(settings().items, items)) {
        std::fprintf(stderr, "quorvel: --items takes item numbers 0 to 7 separated by commas\n");
        return nullptr;
    }
    // The model draws from the engine's source, so --seed pins a whole play.
    const auto seed = static_cast<std::uint32_t>(engine::RandomSource::instance().next());
    PlayRoutes routes = GameRoutes::playRoutes(app);
    if (settings().autoplay) routes.results = reportAndSend;
    GameMainScene* layer = GameMainScene::createWithItemSelectedState(
        items, std::make_shared<SeededRandomSource>(seed), std::move(routes));
    engine::Scene* scene = engine::Scene::create();
    if (!layer || !scene) return nullptr;
    scene->addChild(layer);
    if (settings().autoplay) giveTheBot();
    return app.hand(scene);
}

const SceneRegistration registration("play", createPlay);

}  // namespace

void configure(const std::string& items, bool autoplay) {
    settings().items = items;
    settings().autoplay = autoplay;
}

void driveMenuPlays(AppRoutes& app) {
    if (!settings().autoplay) return;
    // The play the menu asks for, made as the game's own route makes it, with the bot on it.
    app.play = [&app](AppRoutes::SceneType from, const ItemSelectedState& items) {
        PlayRoutes routes = GameRoutes::playRoutes(app);
        routes.results = reportAndSend;
        engine::Scene* scene =
            GameMainScene::createSceneWithItemSelectedState(from, items, std::move(routes));
        if (scene) giveTheBot();
        return app.hand(scene);
    };
}

int playsStarted() {
    return settings().plays;
}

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
