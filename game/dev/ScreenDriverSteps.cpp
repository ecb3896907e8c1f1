#include "game/dev/ScreenDriverSteps.h"

#include <cstdlib>

#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "game/app/UserDataKeys.h"
#include "game/dialogs/common/ModalLayer_a04_GuestPlayConfirm.h"
#include "game/platform/DesktopParloApp.h"
#include "game/scenes/GameTitleScene.h"
#include "game/scenes/WebViewScene.h"

using namespace engine;
using ScreenDriver::Screen;
using ScreenDriver::Step;

namespace ScreenDriverSteps {

namespace {

const std::string kTitle = std::string(GameTitleScene::kName) + "/" + GameTitleScene::kUIName;
const std::string kPage = std::string(WebViewScene::kName) + "/" + WebViewScene::kWebViewName;
const std::string kParloPage =
    std::string(platform::DesktopParloApp::kName) + "/" + platform::DesktopParloApp::kPageName;

// The title on screen with nothing covering it: no loading screen, no request on its way.
GameTitleScene* readyTitle(Scene* running) {
    auto* title = dynamic_cast<GameTitleScene*>(running->getChildByName(GameTitleScene::kName));
    if (!title || !title->isLoadingFullScreenOutDone() || title->getLoadingMiniScreenCount() > 0)
        return nullptr;
    return title;
}

bool stored(const char* key) {
    return SettingsStore::getInstance().getBoolForKey(key, false);
}

bool registered() {
    return !SettingsStore::getInstance().getStringForKey(UserDataKeys::USER_ID).empty();
}

}  // namespace

Wish wishFromEnvironment() {
    Wish wish;
    if (const char* user = std::getenv("QUORVEL_AUTOPLAY_PARLO")) wish.parloUser = user;
    return wish;
}

void addTitle(ScreenDriver::Table& table, const Wish& wish) {
    const bool parlo = wish.wantsParlo();
    table.screens.push_back({"parlo", [](Scene* running) {
                                 return running->getChildByName(platform::DesktopParloApp::kName);
                             }});
    table.screens.push_back({"webview", [](Scene* running) {
                                 return running->getChildByName(WebViewScene::kName) != nullptr;
                             }});
    table.screens.push_back({"guest-question", [](Scene* running) {
                                 GameTitleScene* title = readyTitle(running);
                                 Node* ui = title ? title->getUI() : nullptr;
                                 Node* dialog =
                                     ui ? ui->getChildByName(ModalLayer_a04_GuestPlayConfirm::kName)
                                        : nullptr;
                                 return dialog && dialog->isVisible();
                             }});
    table.screens.push_back(
        {"title", [](Scene* running) { return readyTitle(running) != nullptr; }});

    auto when = [](bool on) { return [on] { return on; }; };
    auto& s = table.steps;
    s.push_back({"parlo", "log in as " + wish.parloUser, when(parlo), kParloPage,
                 "parloapp://login/" + wish.parloUser});
    s.push_back({"parlo", "cancel", when(!parlo), kParloPage, "parloapp://cancel"});
    s.push_back({"webview", "agree and log in", when(parlo), kPage, "quorvelwebevent://auth"});
    s.push_back(
        {"webview", "log in from guest play", when(parlo), kPage, "quorvelwebevent://guestAuth"});
    s.push_back({"webview", "close", when(!parlo), kPage, "quorvelwebevent://close"});
    s.push_back({"guest-question",
                 "OK",
                 {},
                 kTitle + "/" + ModalLayer_a04_GuestPlayConfirm::kName +
                     "/ModalLayer_UI/PageContainer/Window/OKButton",
                 ""});
    // Start once the installation is what the bot is after; until then the way there.
    s.push_back({"title", "start", [parlo] { return !parlo || stored(UserDataKeys::IS_PL_USER); },
                 kTitle + "/StartButton", ""});
    s.push_back({"title", "log in with Parlo", when(parlo), kTitle + "/LogInButton", ""});
    s.push_back({"title", "guest", when(!parlo), kTitle + "/GuestButton", ""});
    // A messenger login finished from guest play waits for this one tap, whatever the wish.
    s.push_back({"title", "register the returned login",
                 [] { return registered() && stored(UserDataKeys::IS_PL_USER); },
                 kTitle + "/LogInButton", ""});
}

ScreenDriver::Table table(const Wish& wish) {
    ScreenDriver::Table t;
    addTitle(t, wish);
    return t;
}

}  // namespace ScreenDriverSteps
