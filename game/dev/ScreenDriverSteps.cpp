#include "game/dev/ScreenDriverSteps.h"

#include <cstdlib>

#include "engine/director/Director.h"
#include "engine/io/SettingsStore.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CheckBox.h"
#include "game/app/ItemSetInfo.h"
#include "game/app/UserDataKeys.h"
#include "game/dev/PlaySceneLaunch.h"
#include "game/dialogs/common/ModalLayer_a04_GuestPlayConfirm.h"
#include "game/menu/GameMenuPage_g00_Ranking.h"
#include "game/menu/GameMenuPage_h00_ItemSelect.h"
#include "game/menu/GameMenuPage_i06_Score.h"
#include "game/menu/GameMenuScene.h"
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

const std::string kMenu = "GameMenuScene/GameMenuScene_UI/";
const std::string kRankingPage =
    kMenu + "GameMenuScene_rankingPageContainer/GameMenuPage_g00_Ranking/GameMenuPage_UI/";
const std::string kItemPage =
    kMenu + "GameMenuScene_itemSetPageContainer/GameMenuPage_h00_ItemSelect/GameMenuPage_UI/";
const std::string kScorePage =
    kMenu + "GameMenuScene_scorePageContainer/GameMenuPage_i06_Score/GameMenuPage_UI/";

// The menu page in front, or null while the menu is not built or not on screen.
GameMenuPage_Base* menuPage(Scene* running) {
    auto* menu = dynamic_cast<GameMenuScene*>(running->getChildByName("GameMenuScene"));
    // Not while a request is on its way, nor once it leaves for the play.
    if (!menu || !menu->isUIBuilt() || menu->getLoadingMiniScreenCount() > 0 ||
        menu->isLeavingForPlay())
        return nullptr;
    GameMenuPage_Base* page = menu->getPresentPage();
    return page && page->isVisible() ? page : nullptr;
}

template <class Page>
bool pageShown(Scene* running) {
    return dynamic_cast<Page*>(menuPage(running)) != nullptr;
}

bool itemChosen(int item) {
    Scene* running = Director::getInstance()->getRunningScene();
    auto* box = running ? dynamic_cast<ui::CheckBox*>(findNodeByPath(
                              running, kItemPage + "Window/ItemCheckBoxsContainer/ItemCheckBox_" +
                                           std::to_string(item)))
                        : nullptr;
    return box && box->isSelected();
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
    if (const char* stop = std::getenv("QUORVEL_AUTOPLAY_STOP"))
        wish.stopAtMenu = std::string(stop) == "menu";
    if (const char* stop = std::getenv("QUORVEL_AUTOPLAY_STOP"))
        wish.stopAfterSocial = std::string(stop) == "social";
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

void addMenu(ScreenDriver::Table& table, const Wish& wish) {
    table.screens.push_back({"ranking", pageShown<GameMenuPage_g00_Ranking>});
    table.screens.push_back({"item-select", pageShown<GameMenuPage_h00_ItemSelect>});
    table.screens.push_back({"score", pageShown<GameMenuPage_i06_Score>});

    auto& s = table.steps;
    const int loops = wish.loops;
    // Once the last play's score has been seen and closed, the run is over.
    s.push_back({"ranking", "end after " + std::to_string(loops) + " plays",
                 [loops] { return loops > 0 && PlaySceneLaunch::playsStarted() >= loops; },
                 kRankingPage + "BottomButtonSet/GameMenuScene_playButton", "",
                 [] { Director::getInstance()->end(); }});
    s.push_back(
        {"ranking", "play", {}, kRankingPage + "BottomButtonSet/GameMenuScene_playButton", ""});
    ItemSelectedState items(ItemSetInfo::itemCount, false);
    if (!PlaySceneLaunch::parseItems(wish.items, items)) items.assign(items.size(), false);
    for (int i = 0; i < ItemSetInfo::itemCount; ++i) {
        if (!items[static_cast<std::size_t>(i)]) continue;
        s.push_back(
            {"item-select", "choose item " + std::to_string(i), [i] { return !itemChosen(i); },
             kItemPage + "Window/ItemCheckBoxsContainer/ItemCheckBox_" + std::to_string(i), ""});
    }
    s.push_back(
        {"item-select", "start", {}, kItemPage + "BottomButtonSet/GameMenuScene_startButton", ""});
    s.push_back(
        {"score", "close", {}, kScorePage + "BottomButtonSet/GameMenuScene_closeButton", ""});
}

ScreenDriver::Table table(const Wish& wish) {
    ScreenDriver::Table t;
    // The dialogs over the menu first: the page beneath them is on screen too.
    if (!wish.stopAtMenu) addSocial(t, wish);
    // The menu's pages hang on no title: asked first, they never stand for one.
    if (!wish.stopAtMenu) addMenu(t, wish);
    addTitle(t, wish);
    return t;
}

}  // namespace ScreenDriverSteps
