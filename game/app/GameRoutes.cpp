#include "game/app/GameRoutes.h"

#include "engine/scene/Scene.h"
#include "game/app/AppRoutes.h"
#include "game/dialogs/PlayDialogs.h"
#include "game/dialogs/announce/AnnouncementDialogs.h"
#include "game/dialogs/announce/ModalLayer_f00_ResultOfLastWeeklyRanking.h"
#include "game/dialogs/announce/ModalLayer_i08_MakeKnownToFriends.h"
#include "game/dialogs/announce/RankingBonusOpener.h"
#include "game/dialogs/common/CommonDialogs.h"
#include "game/dialogs/economy/EconomyDialogs.h"
#include "game/dialogs/social/SocialDialogs.h"
#include "game/menu/GameMenuScene.h"
#include "game/play/GameMainScene.h"
#include "game/play/PlayRoutes.h"
#include "game/scenes/GameTitleScene.h"
#include "game/scenes/WebViewScene.h"

namespace GameRoutes {

void fill(AppRoutes& routes) {
    routes.title = [&routes](AppRoutes::SceneType from) {
        return routes.hand(GameTitleScene::createScene(from));
    };
    routes.userLogin = [](engine::Node* titleLayer) {
        auto* title = dynamic_cast<GameTitleScene*>(titleLayer);
        if (title) title->userLogin();
        return title != nullptr;
    };
    routes.menu = [&routes](AppRoutes::SceneType from, AppRoutes::MenuPageType page,
                            const GameScoreData* record) {
        return routes.hand(GameMenuScene::createSceneWithPageType(
            from, page, record ? *record : GameScoreData{}, menuRoutes(routes)));
    };
    routes.play = [&routes](AppRoutes::SceneType from, const ItemSelectedState& items) {
        return routes.hand(
            GameMainScene::createSceneWithItemSelectedState(from, items, playRoutes(routes)));
    };
}

PlayRoutes playRoutes(const AppRoutes& app) {
    PlayRoutes routes;
    // Asked for when the play leaves, so a menu route filled later is the one taken.
    routes.menu = [&app](AppRoutes::SceneType from, AppRoutes::MenuPageType page,
                         const GameScoreData* record) -> engine::Scene* {
        return app.menu ? app.menu(from, page, record) : nullptr;
    };
    PlayDialogs::fill(routes);
    return routes;
}

GameMenuSceneRoutes menuRoutes(const AppRoutes& app) {
    GameMenuSceneRoutes routes;
    // Asked for when the play starts, so a play route filled later is the one taken.
    routes.play = [&app](const ItemSelectedState& items) -> engine::Scene* {
        return app.play ? app.play(AppRoutes::SceneType::Menu, items) : nullptr;
    };
    // A guest invites friends by logging in first: the local certification page.
    routes.certificationPage = [] {
        WebViewScene::pushOver("html/certification/index.html",
                               WebViewScene::WebViewType::LocalFile);
    };
    // The after-play announcements; their share button opens the share dialog.
    AnnouncementDialogs::fill(
        routes, &ModalLayer_i08_MakeKnownToFriends::openModalLayer_i08_MakeKnownToFriends);
    // Last week's result; a confirmed prize opens the prize animation, which credits it.
    routes.resultOfLastWeeklyRanking = [](engine::Node* ui, int zOrder,
                                          const std::vector<Replies::RankingRow>& rows) {
        auto* dialog = ModalLayer_f00_ResultOfLastWeeklyRanking::getInstance();
        dialog->setPrizeAnimationRoute(rankingBonusOpener());
        dialog->open(ui, zOrder, rows);
    };
    // The exchanges and the empty-life notice; the life offer can ask friends for life.
    EconomyDialogs::fill(routes, &SocialDialogs::openRequestLifePoint);
    // The tutorial, the campaign notice and the settings.
    CommonDialogs::fill(routes);
    // The mailbox, presents to friends and invitations.
    SocialDialogs::fill(routes);
    return routes;
}

}  // namespace GameRoutes
