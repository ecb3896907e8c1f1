#include "game/dialogs/common/CommonDialogs.h"

#include "engine/scene/Node.h"
#include "game/app/AppConfig.h"
#include "game/dialogs/common/ModalLayer_b00_Tutorial.h"
#include "game/dialogs/common/ModalLayer_e00_Information.h"
#include "game/dialogs/common/ModalLayer_j00_Config.h"
#include "game/menu/GameMenuScene.h"
#include "game/menu/GameMenuSceneRoutes.h"
#include "game/scenes/WebViewScene.h"

namespace CommonDialogs {

void fill(GameMenuSceneRoutes& routes) {
    ModalLayer_e00_Information::URL = AppConfig::instance().get("campaign_url");
    routes.tutorial = openTutorial;
    routes.information = openInformation;
    routes.config = openConfig;
}

void openTutorial(engine::Node* parent, int zOrder) {
    ModalLayer_b00_Tutorial::getInstance()->open(parent, zOrder);
}

void openInformation(engine::Node* parent, int zOrder) {
    ModalLayer_e00_Information* dialog = ModalLayer_e00_Information::getInstance();
    // Once it has gone, the menu it hangs on may show last week's result. The dialog lives
    // under the menu's interface, so the menu outlives the route.
    auto* menu = parent ? dynamic_cast<GameMenuScene*>(parent->getParent()) : nullptr;
    dialog->setClosedRoute([menu] {
        if (menu) menu->checkOpenFlagForModalLayer_f00_ResultOfLastWeeklyRanking();
    });
    dialog->open(parent, zOrder);
}

void openConfig(engine::Node* parent, int zOrder) {
    ModalLayer_j00_Config* dialog = ModalLayer_j00_Config::getInstance();
    ModalLayer_j00_Config::Routes routes;
    // The news and help pages come in from the bottom over the menu, which waits beneath.
    routes.webPage = [](const std::string& url) {
        WebViewScene::pushOver(url, WebViewScene::WebViewType::Url);
    };
    routes.tutorial = openTutorial;
    dialog->setRoutes(std::move(routes));
    dialog->open(parent, zOrder);
}

}  // namespace CommonDialogs
