// Development scenes for looking at the share and weekly-result dialogs over the menu
// (`quorvel --start dialog-share`, `--start dialog-weekly`): the demo player's menu comes up,
// then the dialog opens the way the game opens it.
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/app/AppConfig.h"
#include "game/dev/SceneRegistry.h"
#include "game/dialogs/announce/ModalLayer_f00_ResultOfLastWeeklyRanking.h"
#include "game/dialogs/announce/ModalLayer_i08_2_MakeKnownToFriends.h"
#include "game/dialogs/announce/ModalLayer_i08_MakeKnownToFriends.h"
#include "game/menu/GameMenuScene.h"

namespace {

constexpr float kMenuDelay = 3.0f;
constexpr float kQuestionDelay = 0.8f;

engine::Scene* menuThen(const AppRoutes& routes, std::function<void(GameMenuScene&)> step) {
    engine::Scene* scene = SceneRegistry::instance().create("menu", routes);
    if (!scene) return nullptr;
    scene->scheduleOnce(
        [step = std::move(step)](float) {
            auto* menu = dynamic_cast<GameMenuScene*>(GameScene_Base::getInstance());
            if (menu && menu->getUI()) step(*menu);
        },
        kMenuDelay, "AnnouncePreview");
    return scene;
}

// The high score 12,345 shared, with Parlo's question open above the share dialog.
const SceneRegistration kShare("dialog-share", [](const AppRoutes& routes) {
    return menuThen(routes, [](GameMenuScene& menu) {
        const std::string text =
            "クオーヴェルで最高得点12,345点獲得したよ！一緒にプレイしようよ！ " +
            AppConfig::instance().get("share_link");
        ModalLayer_i08_MakeKnownToFriends::openModalLayer_i08_MakeKnownToFriends(
            menu.getUI(), ModalLayer_Base::zOrderCounts(), text);
        menu.scheduleOnce(
            [&menu](float) {
                ModalLayer_i08_2_MakeKnownToFriends::getInstance()->open(
                    menu.getUI(), ModalLayer_Base::zOrderCounts());
            },
            kQuestionDelay, "AnnouncePreviewQuestion");
    });
});

// Last week's result with the demo player second, so the claim is on offer.
const SceneRegistration kWeekly("dialog-weekly", [](const AppRoutes& routes) {
    return menuThen(routes, [](GameMenuScene& menu) {
        const std::string avatars = AppConfig::instance().get("avatar_root");
        const std::vector<Replies::RankingRow> rows = {
            {"100002", 15200, "みつばち", avatars + "pl_mitsu.png"},
            {"100003", 9800, "くまきち", avatars + "pl_kuma.png"},
            {"100005", 4300, "O'Brien", avatars + "pl_obrien.png"},
            {"100001", 12000, "はな", avatars + "pl_hana.png"},
        };
        auto* dialog = ModalLayer_f00_ResultOfLastWeeklyRanking::getInstance();
        dialog->setPrizeAnimationRoute({});
        dialog->open(menu.getUI(), ModalLayer_Base::zOrderCounts(), rows);
    });
});

}  // namespace
