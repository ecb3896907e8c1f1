#include "game/dev/ScreenDriverSteps.h"

#include <cstdlib>

#include "engine/director/Director.h"
#include "engine/io/SettingsStore.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/media/WebView.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CheckBox.h"
#include "game/app/ItemSetInfo.h"
#include "game/app/UserDataKeys.h"
#include "game/dev/PlaySceneLaunch.h"
#include "game/dialogs/announce/ModalLayer_f00_ResultOfLastWeeklyRanking.h"
#include "game/dialogs/announce/ModalLayer_f01_FullScreenAnimation_RankingBonus.h"
#include "game/dialogs/announce/ModalLayer_i03_FullScreenAnimation_HighScore.h"
#include "game/dialogs/announce/ModalLayer_i04_FullScreenAnimation_RankingUp.h"
#include "game/dialogs/announce/ModalLayer_i05_FullScreenAnimation_LevelUp.h"
#include "game/dialogs/announce/ModalLayer_i08_2_MakeKnownToFriends.h"
#include "game/dialogs/announce/ModalLayer_i08_3_MakeKnownToFriends.h"
#include "game/dialogs/announce/ModalLayer_i08_MakeKnownToFriends.h"
#include "game/dialogs/common/ModalLayer_a04_GuestPlayConfirm.h"
#include "game/dialogs/common/ModalLayer_b00_Tutorial.h"
#include "game/dialogs/common/ModalLayer_e00_Information.h"
#include "game/dialogs/common/ModalLayer_j00_Config.h"
#include "game/menu/GameMenuPage_g00_Ranking.h"
#include "game/menu/GameMenuPage_h00_ItemSelect.h"
#include "game/menu/GameMenuPage_i06_Score.h"
#include "game/menu/GameMenuScene.h"
#include "game/platform/DesktopBridgeHost.h"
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
    // Not while a request is on its way, nor once it leaves for the play; nor before the
    // loading screen has gone, when the entry's dialogs (tutorial, campaign notice) are still
    // to come over the page and would take the touch meant for it.
    if (!menu || !menu->isUIBuilt() || !menu->isLoadingFullScreenOutDone() ||
        menu->getLoadingMiniScreenCount() > 0 || menu->isLeavingForPlay())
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
    if (const char* stop = std::getenv("QUORVEL_AUTOPLAY_STOP")) {
        wish.stopAtMenu = std::string(stop) == "menu";
        wish.stopAfterSocial = std::string(stop) == "social";
    }
    if (const char* share = std::getenv("QUORVEL_AUTOPLAY_SHARE"))
        wish.share = std::string(share) == "1";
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

void addAnnouncements(ScreenDriver::Table& table) {
    static const char* const kAnnouncements[] = {
        ModalLayer_i03_FullScreenAnimation_HighScore::kName,
        ModalLayer_i04_FullScreenAnimation_RankingUp::kName,
        ModalLayer_i05_FullScreenAnimation_LevelUp::kName,
        ModalLayer_f01_FullScreenAnimation_RankingBonus::kName,
    };
    table.screens.push_back({"announcement", [](Scene* running) {
                                 auto* menu = dynamic_cast<GameMenuScene*>(
                                     running->getChildByName("GameMenuScene"));
                                 Node* ui = menu ? menu->getUI() : nullptr;
                                 if (!ui) return false;
                                 // From the score page's uncovering to the chain's end the
                                 // page beneath is left alone.
                                 if (menu->getIsStatusUpAnimationsStarted()) return true;
                                 if (menu->getSceneType() == GameScene_Base::SceneType::Main &&
                                     menu->getPageType() == GameScene_Base::MenuPageType::Score &&
                                     !menu->isLoadingFullScreenOutDone())
                                     return true;
                                 for (const char* name : kAnnouncements) {
                                     Node* dialog = ui->getChildByName(name);
                                     if (dialog && dialog->isVisible()) return true;
                                 }
                                 return false;
                             }});
    // The close button takes touches only once the announcement has had its moment.
    for (const char* name : kAnnouncements)
        table.steps.push_back(
            {"announcement",
             std::string("close ") + name,
             {},
             kMenu + name + "/ModalLayer_UI/PageContainer/BottomButtonSet/CloseButton",
             ""});
}

namespace {

// The menu's UI root while the menu is on screen with no request on its way.
Node* settledMenuUI(Scene* running) {
    auto* menu = dynamic_cast<GameMenuScene*>(running->getChildByName("GameMenuScene"));
    if (!menu || !menu->isUIBuilt() || menu->getLoadingMiniScreenCount() > 0) return nullptr;
    return menu->getUI();
}

// The dialog of that name on the menu, shown and with no other dialog above it.
Node* frontDialog(Scene* running, const char* name) {
    Node* ui = settledMenuUI(running);
    Node* dialog = ui ? ui->getChildByName(name) : nullptr;
    if (!dialog || !dialog->isVisible()) return nullptr;
    for (Node* other : ui->getChildren()) {
        if (other != dialog && other->isVisible() && dynamic_cast<ModalLayer_Base*>(other) &&
            other->getLocalZOrder() > dialog->getLocalZOrder())
            return nullptr;
    }
    return dialog;
}

struct ShareProgress {
    bool opened = false;  // the share dialog has been on screen
    bool asked = false;   // its Parlo question has been on screen
};
ShareProgress& shareProgress() {
    static ShareProgress p;
    return p;
}

// The after-play announcements the share dialog is opened from.
constexpr const char* kShareableAnnouncements[] = {"ModalLayer_i03_FullScreenAnimation_HighScore",
                                                   "ModalLayer_i04_FullScreenAnimation_RankingUp",
                                                   "ModalLayer_i05_FullScreenAnimation_LevelUp"};
constexpr const char* kShareButton = "ModalLayer_UI/PageContainer/BottomButtonSet/MakeKnownButton";

}  // namespace

void addAnnounce(ScreenDriver::Table& table, const Wish& wish) {
    using Result = ModalLayer_f00_ResultOfLastWeeklyRanking;
    using Share = ModalLayer_i08_MakeKnownToFriends;
    using Question = ModalLayer_i08_2_MakeKnownToFriends;
    using Notice = ModalLayer_i08_3_MakeKnownToFriends;
    const std::string resultPath = kMenu + Result::kName + "/ModalLayer_UI/PageContainer/";
    const std::string sharePath = kMenu + Share::kName + "/ModalLayer_UI/PageContainer/";
    auto shown = [](const char* name, bool* seen = nullptr) {
        return [name, seen](Scene* running) {
            const bool front = frontDialog(running, name) != nullptr;
            if (front && seen) *seen = true;
            return front;
        };
    };
    // A new table is a new run: the share dialog has not been opened yet.
    ShareProgress& progress = shareProgress();
    progress = {};
    table.screens.push_back({"share-notice", shown(Notice::kName)});
    table.screens.push_back({"share-question", shown(Question::kName, &progress.asked)});
    table.screens.push_back({"share", shown(Share::kName, &progress.opened)});
    const bool wantsShare = wish.share;
    table.screens.push_back({"announcement-share", [wantsShare](Scene* running) {
                                 if (!wantsShare || shareProgress().opened) return false;
                                 // Only one that has a share button waits for it.
                                 for (const char* name : kShareableAnnouncements) {
                                     Node* front = frontDialog(running, name);
                                     Node* button =
                                         front ? findNodeByPath(front, kShareButton) : nullptr;
                                     if (button && button->isVisible()) return true;
                                 }
                                 return false;
                             }});
    table.screens.push_back({"weekly-result", shown(Result::kName)});

    auto& s = table.steps;
    // Whichever announcement is in front; the others' buttons are not there.
    for (const char* name : kShareableAnnouncements)
        s.push_back({"announcement-share",
                     std::string("share from ") + name,
                     {},
                     kMenu + name + "/" + kShareButton,
                     ""});
    s.push_back({"share", "Parlo", [] { return !shareProgress().asked; },
                 sharePath + "Window/ParloButton", ""});
    s.push_back({"share", "close", {}, sharePath + "BottomButtonSet/CloseButton", ""});
    s.push_back({"share-question",
                 "OK",
                 {},
                 kMenu + Question::kName + "/ModalLayer_UI/PageContainer/Window/OKButton",
                 ""});
    s.push_back({"share-notice",
                 "OK",
                 {},
                 kMenu + Notice::kName + "/ModalLayer_UI/PageContainer/Window/OKButton",
                 ""});
    // The claim is offered only when a prize row is the player's; once pressed it is gone.
    s.push_back({"weekly-result",
                 "claim the prize",
                 {},
                 resultPath + "BottomButtonSet/GetBonusButton",
                 ""});
    s.push_back({"weekly-result", "close", {}, resultPath + "BottomButtonSet/CloseButton", ""});
}

namespace {

// A dialog of the menu's interface that shows, or null.
template <class Dialog>
Dialog* menuDialog(Scene* running) {
    auto* menu = dynamic_cast<GameMenuScene*>(running->getChildByName("GameMenuScene"));
    Node* ui = menu ? menu->getUI() : nullptr;
    auto* dialog = ui ? dynamic_cast<Dialog*>(ui->getChildByName(Dialog::kName)) : nullptr;
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

// The tutorial with the named page layout in front; each turn swaps the layouts, so every
// page is a new screen.
std::function<bool(Scene*)> tutorialOn(const std::string& layout) {
    return [layout](Scene* running) {
        auto* tutorial = menuDialog<ModalLayer_b00_Tutorial>(running);
        return tutorial && tutorial->getCurrentPage() &&
               tutorial->getCurrentPage()->getName() == layout;
    };
}

bool musicTurnedOff = false;

}  // namespace

void addMenuDialogs(ScreenDriver::Table& table) {
    table.screens.push_back({"tutorial-Page1", tutorialOn("Page1")});
    table.screens.push_back({"tutorial-Page2", tutorialOn("Page2")});
    table.screens.push_back({"information", [](Scene* running) {
                                 return menuDialog<ModalLayer_e00_Information>(running) != nullptr;
                             }});
    table.screens.push_back({"settings", [](Scene* running) {
                                 return menuDialog<ModalLayer_j00_Config>(running) != nullptr;
                             }});

    auto& s = table.steps;
    const std::string tutorial = kMenu + ModalLayer_b00_Tutorial::kName + "/ModalLayer_UI/";
    for (const char* layout : {"Page1", "Page2"}) {
        const std::string page = tutorial + "PageContainer/Window/" + layout + "/";
        // The last page shows only back and close; the others show next.
        s.push_back({std::string("tutorial-") + layout, "close", {}, page + "CloseButton", ""});
        s.push_back({std::string("tutorial-") + layout, "next", {}, page + "NextButton", ""});
    }
    // The campaign page is read once it has arrived.
    s.push_back({"information", "close",
                 [] {
                     auto* info = ModalLayer_e00_Information::getInstance();
                     return info->getWebView() && !info->getWebView()->isLoading();
                 },
                 kMenu + ModalLayer_e00_Information::kName +
                     "/ModalLayer_UI/PageContainer/BottomButtonSet/CloseButton",
                 ""});

    // With QUORVEL_AUTOPLAY_SETTINGS=1 the music is turned off and on again once.
    const char* settings = std::getenv("QUORVEL_AUTOPLAY_SETTINGS");
    const bool wantsSettings = settings && std::string(settings) == "1";
    const std::string config = kMenu + ModalLayer_j00_Config::kName + "/ModalLayer_UI/";
    const std::string musicSwitch =
        config + "PageContainer/Window/" + ModalLayer_j00_Config::kSwitchNames[0];
    s.push_back({"settings", "turn the music off",
                 [wantsSettings] {
                     return wantsSettings && !musicTurnedOff && stored(UserDataKeys::BGM_CONFIG);
                 },
                 musicSwitch, ""});
    s.push_back({"settings", "turn the music on",
                 [wantsSettings] {
                     if (!wantsSettings || stored(UserDataKeys::BGM_CONFIG)) return false;
                     musicTurnedOff = true;
                     return true;
                 },
                 musicSwitch, ""});
    s.push_back(
        {"settings", "close", {}, config + "PageContainer/BottomButtonSet/CloseButton", ""});
    // Once the tutorial of a first entry has been passed.
    s.push_back({"ranking", "open the settings",
                 [wantsSettings] {
                     return wantsSettings && !musicTurnedOff &&
                            stored(UserDataKeys::TUTORIAL_FINISHED);
                 },
                 kRankingPage + "Window/GameMenuScene_configButton", ""});
}

void addAd(ScreenDriver::Table& table) {
    table.screens.push_back({"ad", [](Scene*) {
                                 return platform::DesktopBridgeHost::getInstance().interstitial() !=
                                        nullptr;
                             }});
    // Closed as a player would, with its close button, instead of pressing into it.
    table.steps.push_back({"ad", "close", {}, "", "", {}, [](Scene*) -> Node* {
                               Node* ad = platform::DesktopBridgeHost::getInstance().interstitial();
                               return ad ? ad->getChildByName("CloseButton") : nullptr;
                           }});
}

ScreenDriver::Table table(const Wish& wish) {
    ScreenDriver::Table t;
    // The ad after a high score covers whatever the game shows.
    addAd(t);
    // The dialogs over the menu stand in front of its pages: last week's result and the share
    // dialog first, then the announcement beneath a share dialog.
    addAnnounce(t, wish);
    addAnnouncements(t);
    // The other dialogs over the menu are asked before its pages, which they cover.
    if (!wish.stopAtMenu) addSocial(t, wish);
    if (!wish.stopAtMenu) addExchanges(t);
    if (!wish.stopAtMenu) addMenuDialogs(t);
    // The menu's pages hang on no title: asked first, they never stand for one.
    if (!wish.stopAtMenu) addMenu(t, wish);
    addTitle(t, wish);
    return t;
}

}  // namespace ScreenDriverSteps
