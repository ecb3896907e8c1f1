// Development scenes for looking at the full-screen announcements over the menu
// (`quorvel --start announce-highscore` and so on): the demo player's menu comes up, and a
// moment later the announcement opens the way the menu's routes open it.
#include <functional>

#include "engine/scene/Scene.h"
#include "game/app/AppRoutes.h"
#include "game/dev/SceneRegistry.h"
#include "game/dialogs/ModalLayer_Base.h"
#include "game/dialogs/announce/RankingBonusOpener.h"
#include "game/menu/GameMenuScene.h"

namespace {

// Time in seconds between the menu being created and the announcement opening over it.
constexpr float kOpenDelay = 1.5f;

// Builds the menu scene and books the step on the menu layer, which is expected to be the scene's
// first child. If the scene is null, has no children or starts with some other node, it is
// returned as it is and no announcement will open.
engine::Scene* menuThen(const AppRoutes& routes, std::function<void(GameMenuScene&)> step) {
    engine::Scene* scene = SceneRegistry::instance().create("menu", routes);
    if (!scene || scene->getChildren().empty()) return scene;
    auto* menu = dynamic_cast<GameMenuScene*>(scene->getChildren().front());
    if (!menu) return scene;
    menu->scheduleOnce(
        [menu, step = std::move(step)](float) {
            // The timer fires once, so a menu whose UI is not built by then shows no announcement;
            // the step is not tried again.
            if (menu->isUIBuilt()) step(*menu);
        },
        kOpenDelay, "AnnouncementPreview");
    return scene;
}

const SceneRegistration kHighScore("announce-highscore", [](const AppRoutes& routes) {
    return menuThen(routes, [](GameMenuScene& menu) {
        // A route that has not been set is skipped, leaving the bare menu on screen.
        if (menu.getRoutes().highScore)
            menu.getRoutes().highScore(menu.getUI(), ModalLayer_Base::zOrderCounts(),
                                       {true, 1234567});
    });
});

const SceneRegistration kRankingUp("announce-rankingup", [](const AppRoutes& routes) {
    return menuThen(routes, [](GameMenuScene& menu) {
        // The record lives only until this step returns, so the route must not keep a reference
        // into it.
        GameScoreData record;
        record.setRankingUpAnimationInfo(true, "はな", 15300, 3, "", "みつばち", 15200, 2, "");
        if (menu.getRoutes().rankingUp)
            menu.getRoutes().rankingUp(menu.getUI(), ModalLayer_Base::zOrderCounts(),
                                       record.getRankingUpAnimationInfo());
    });
});

const SceneRegistration kLevelUp("announce-levelup", [](const AppRoutes& routes) {
    return menuThen(routes, [](GameMenuScene& menu) {
        if (menu.getRoutes().levelUp)
            menu.getRoutes().levelUp(menu.getUI(), ModalLayer_Base::zOrderCounts(),
                                     {true, 12, 24, 300});
    });
});

// This opener comes from rankingBonusOpener() and not from the menu's routes, so there is no route
// to test before the call.
const SceneRegistration kRankingBonus("announce-rankingbonus", [](const AppRoutes& routes) {
    return menuThen(routes, [](GameMenuScene& menu) {
        rankingBonusOpener()(menu.getUI(), ModalLayer_Base::zOrderCounts(), 1, 1000);
    });
});

}  // namespace
