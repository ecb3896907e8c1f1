/*
 * Runs the menu around three pages, of which switchPages brings in one at a time. The scene is
 * created with its entry page, score and routes; sceneSetting then schedules createUI and lets the
 * loading screen leave, and whichever finishes last opens the entry dialogs. Balances live in the
 * SettingsStore and the header labels show them, less the picks while the item page is up. A play
 * goes from checkLifePoints to gotoGameMainScene, while after-play announcements and last week's
 * result reach their dialogs through the routes.
 */
#include "game/menu/GameMenuScene.h"

#include <cmath>
#include <tuple>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "game/app/AppRoutes.h"
#include "game/app/ExpInfo.h"
#include "game/app/GameConst.h"
#include "game/app/Sound.h"
#include "game/app/UserDataKeys.h"
#include "game/dialogs/ModalLayer_Base.h"
#include "game/dialogs/ModalLayer_p00_PurchaseJewels.h"
#include "game/menu/GameMenuLifePointsChecker.h"
#include "game/menu/GameMenuPage_g00_Ranking.h"
#include "game/menu/GameMenuPage_h00_ItemSelect.h"
#include "game/menu/GameMenuPage_i06_Score.h"
#include "game/menu/LocalMidnight.h"
#include "game/menu/MenuHeaderText.h"
#include "game/net/HttpClientHelper.h"
#include "game/net/RequestBodies.h"
#include "game/net/Urls.h"
#include "game/platform/AdBannerNativeBridge.h"
#include "game/play/PlayText.h"

using namespace engine;

namespace {

constexpr const char* kCreateUIKey = "GameMenuScene_createUI";
// Names the delayed start of a play; isLeavingForPlay asks the scheduler for the same key.
constexpr const char* kPlayKey = "GameMenuScene_gotoGameMainScene";
// The common stem of the .plist and .png names, which setStatusUpAnimations loads and
// endStatusUpAnimations removes.
constexpr const char* kAnnouncementSheet = "FullScreenAnimation";

SettingsStore& store() {
    return SettingsStore::getInstance();
}

std::string soundFile(const char* name) {
    return std::string(name) + Sound::extension;
}

// A disabled button is both greyed and deaf to touches; a node that is no widget is ignored.
void tintPlusButton(Node* button, bool enabled) {
    auto* b = dynamic_cast<ui::Widget*>(button);
    if (!b) return;
    b->setTouchEnabled(enabled);
    b->setColor(enabled ? Color3B::white() : GameMenuScene::kGrey);
}

}  // namespace

Scene* GameMenuScene::createSceneWithPageType(SceneType sceneType, MenuPageType pageType,
                                              GameMenuSceneRoutes routes) {
    return createSceneWithPageType(sceneType, pageType, GameScoreData{}, std::move(routes));
}

// The layer hangs in the returned scene. If either cannot be made the result is null, so the
// caller has to test it.
Scene* GameMenuScene::createSceneWithPageType(SceneType sceneType, MenuPageType pageType,
                                              const GameScoreData& scoreData,
                                              GameMenuSceneRoutes routes) {
    GameMenuScene* layer = create(sceneType, pageType, scoreData, std::move(routes));
    Scene* scene = Scene::create();
    if (!layer || !scene) return nullptr;
    scene->addChild(layer);
    return scene;
}

GameMenuScene* GameMenuScene::create(SceneType sceneType, MenuPageType pageType,
                                     const GameScoreData& scoreData, GameMenuSceneRoutes routes) {
    return createAutoreleased<GameMenuScene>(sceneType, pageType, scoreData, std::move(routes));
}

GameMenuScene::GameMenuScene() {
    // sceneSetting compares the name it is given with this atlas name before it schedules the
    // interface.
    textureAtlasName = kTextureAtlasName;
    setName("GameMenuScene");
    AudioSystem& audio = AudioSystem::getInstance();
    audio.preloadEffect(soundFile(Sound::se_02_button2));
    audio.preloadEffect(soundFile(Sound::se_03_useFlower));
}

// Gives back what the constructor and createUI took: the two preloaded effects, the banner and the
// atlas.
GameMenuScene::~GameMenuScene() {
    AudioSystem& audio = AudioSystem::getInstance();
    audio.unloadEffect(soundFile(Sound::se_02_button2));
    audio.unloadEffect(soundFile(Sound::se_03_useFlower));
    platform::AdBannerNativeBridge::setBannerHiddenCpp();
    dispose(kTextureAtlasName);
}

bool GameMenuScene::init(SceneType type, MenuPageType page, const GameScoreData& record,
                         GameMenuSceneRoutes routes) {
    if (!GameScene_Base::init()) return false;
    sceneType = type;
    pageType = page;
    scoreData = record;
    routes_ = std::move(routes);
    return true;
}

// Gives null until createUI has set ui_, so a header lookup made earlier finds nothing.
Node* GameMenuScene::find(const std::string& path) const {
    return ui_ ? findNodeByPath(ui_, path) : nullptr;
}

// ---- entry ----

void GameMenuScene::sceneSetting(const std::string& name) {
    // Only the atlas's name starts the interface, and after a delay, so the loading screen's
    // callback below can come before createUI has run.
    if (name == kTextureAtlasName)
        scheduleOnce([this](float) { createUI(); }, kCreateUIDelay, kCreateUIKey);
    // The answer is kept until the ranking page is up; immediateOpenModalLayers or switchPages
    // then opens the dialog and lowers the flag.
    isInformationDue =
        LocalMidnight::dayHasPassed(store().getIntegerForKey(UserDataKeys::LAST_OPEN_INFORMATION),
                                    Clock::instance().nowSeconds());
    LoadingFullScreen_out([this] { immediateOpenModalLayers(); });
}

void GameMenuScene::createUI() {
    // ui_ doubles as the mark that the interface exists; a second run would restart the music and
    // add the nodes twice.
    if (ui_) return;
    AudioSystem& audio = AudioSystem::getInstance();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic(soundFile(Sound::bgm_05_menu), true);

    Node* root = LayoutLoader::createNode("GameMenuScene/GameMenuScene.csb");
    if (!root) return;
    addChild(root);
    // Has to be set before initSetPanels and the lookups below, since find searches from ui_.
    ui_ = root;
    if (Node* filter = find("BlackFilter")) filter->setVisible(false);
    initSetPanels();

    lifePointsChecker = GameMenuLifePointsChecker::create();
    addChild(lifePointsChecker);

    if (auto* b = dynamic_cast<ui::Button*>(
            find("GameMenuScene_coinsPanel/GameMenuScene_coinsPlusButton"))) {
        b->setPressedActionEnabled(true);
        b->addTouchEventListener(
            [this](Ref* s, ui::TouchEventType t) { touchEvent_coinsPlusButton(s, t); });
    }
    if (auto* b = dynamic_cast<ui::Button*>(
            find("GameMenuScene_jewelsPanel/GameMenuScene_jewelsPlusButton"))) {
        b->setPressedActionEnabled(true);
        b->addTouchEventListener(
            [this](Ref* s, ui::TouchEventType t) { touchEvent_jewelsPlusButton(s, t); });
    }

    rankingPage_ = GameMenuPage_g00_Ranking::createWithMenuScene(this);
    itemSelectPage_ = GameMenuPage_h00_ItemSelect::createWithMenuScene(this);
    scorePage_ = GameMenuPage_i06_Score::createWithMenuScene(this);
    // Each page is named for what it is, so a path from the scene reaches its buttons.
    const std::tuple<const char*, GameMenuPage_Base*, const char*> containers[] = {
        {"GameMenuScene_rankingPageContainer", rankingPage_, "GameMenuPage_g00_Ranking"},
        {"GameMenuScene_itemSetPageContainer", itemSelectPage_, "GameMenuPage_h00_ItemSelect"},
        {"GameMenuScene_scorePageContainer", scorePage_, "GameMenuPage_i06_Score"},
    };
    for (const auto& [name, page, pageName] : containers) {
        if (!page) continue;
        page->setName(pageName);
        // A page whose container is missing goes directly under ui_, so it still has a parent that
        // owns and draws it.
        if (Node* container = find(name))
            container->addChild(page);
        else
            ui_->addChild(page);
    }

    auto lifeNodes = [](GameMenuPage_Base* page, const char* name) -> Node* {
        return page ? page->find(std::string("Window/") + name) : nullptr;
    };
    // Comes after the pages are created because the checker is handed a panel and a time label
    // from each of them; a missing page gives null for both.
    lifePointsChecker->setLifePointsUIs(
        lifeNodes(rankingPage_, "GameMenuScene_lifePointsPanel"),
        lifeNodes(rankingPage_, "GameMenuScene_lifePointsRemainingTime"),
        lifeNodes(itemSelectPage_, "GameMenuScene_lifePointsPanel"),
        lifeNodes(itemSelectPage_, "GameMenuScene_lifePointsRemainingTime"),
        lifeNodes(scorePage_, "GameMenuScene_lifePointsPanel"),
        lifeNodes(scorePage_, "GameMenuScene_lifePointsRemainingTime"));

    if (pageType == MenuPageType::Score && sceneType == SceneType::Main && scorePage_)
        scorePage_->setScore(scoreData);
    switchPages(pageType);
    platform::AdBannerNativeBridge::setBannerVisibleCpp();

    // Comes last, so that dialogs put off by the loading screen open over a page that is already
    // switched in.
    if (entryDialogsPending_) {
        entryDialogsPending_ = false;
        immediateOpenModalLayers();
    }
}

// Writes the plain stored balances: no item can be picked yet, as createUI makes the pages after
// this call.
void GameMenuScene::initSetPanels() {
    refreshHeaderNumbers();
    PlayText::set(find("GameMenuScene_coinsPanel/GameMenuScene_coinsNumber"),
                  PlayText::withCommas(store().getIntegerForKey(UserDataKeys::COINS)));
    PlayText::set(find("GameMenuScene_jewelsPanel/GameMenuScene_jewelsNumber"),
                  std::to_string(store().getIntegerForKey(UserDataKeys::JEWELS)));
}

void GameMenuScene::refreshHeaderNumbers() {
    const int level = store().getIntegerForKey(UserDataKeys::LEVEL);
    const float percent = MenuHeaderText::experiencePercent(
        store().getIntegerForKey(UserDataKeys::EXP), ExpInfo::needExp(level));
    PlayText::set(find("GameMenuScene_expPanel/GameMenuScene_level"), std::to_string(level));
    PlayText::set(find("GameMenuScene_expPanel/GameMenuScene_expProgressPercent"),
                  MenuHeaderText::percentText(percent));
    if (auto* bar = dynamic_cast<ui::LoadingBar*>(
            find("GameMenuScene_expPanel/GameMenuScene_expBase/GameMenuScene_expProgressBar")))
        bar->setPercent(percent);
}

void GameMenuScene::immediateOpenModalLayers() {
    if (!ui_) {
        // The loading screen left before the interface was built: open once it is.
        entryDialogsPending_ = true;
        return;
    }
    // The choice goes by the page the menu was entered on, not the one showing now. An unfinished
    // tutorial comes before the information, which stays due and opens on the next switch to the
    // ranking. Entering on the item page also leaves it due.
    if (pageType == MenuPageType::Ranking &&
        !store().getBoolForKey(UserDataKeys::TUTORIAL_FINISHED, false)) {
        openModalLayer_b00_Tutorial();
    } else if (pageType == MenuPageType::Score && sceneType == SceneType::Main) {
        statusUpAnimations();
    } else if (pageType != MenuPageType::Ranking) {
        // nothing
    } else if (isInformationDue) {
        openModalLayer_e00_Information();
        // Lowered even when no dialog could open; the stored date then stays old, so a later menu
        // scene can find the information due again.
        isInformationDue = false;
    } else {
        scheduleWeeklyCheck();
    }
}

void GameMenuScene::scheduleWeeklyCheck() {
    // Removing the key first leaves one running check however often this is called. The check
    // repeats because the ranking reply raises the page's flag at some later moment.
    unschedule(CHECK_OPEN_FLAG_FOR_RESULT_LAST_WEEKLY_RANKING);
    schedule([this](float) { checkOpenFlagForModalLayer_f00_ResultOfLastWeeklyRanking(); },
             CHECK_OPEN_FLAG_FOR_RESULT_LAST_WEEKLY_RANKING);
}

GameMenuPage_Base* GameMenuScene::pageFor(MenuPageType type) const {
    switch (type) {
        case MenuPageType::Ranking:
            return rankingPage_;
        case MenuPageType::ItemSelect:
            return itemSelectPage_;
        case MenuPageType::Score:
            return scorePage_;
    }
    return nullptr;
}

void GameMenuScene::switchPages(MenuPageType type) {
    const bool hadPage = presentPage != nullptr;
    // The old page leaves before the new one enters. Going from the items to the ranking, this
    // puts the picked costs back on the header first.
    if (presentPage) presentPage->outAction();
    unschedule(CHECK_OPEN_FLAG_FOR_RESULT_LAST_WEEKLY_RANKING);
    GameMenuPage_Base* page = pageFor(type);
    if (!page) return;
    page->inAction(hadPage ? 1 : 0);
    presentPage = page;
    // The first switch comes from createUI, when hadPage is false and immediateOpenModalLayers
    // looks after the dialogs. Without this test the information would open from here too, ahead
    // of the tutorial check.
    if (type != MenuPageType::Ranking || !hadPage) return;
    if (isInformationDue) {
        openModalLayer_e00_Information();
        isInformationDue = false;
    } else {
        scheduleWeeklyCheck();
    }
    // Lowering the flag keeps this to one interstitial each time it is raised.
    if (GameConst::showHishScoreAd) {
        platform::AdBannerNativeBridge::loadInterstitialCpp();
        GameConst::showHishScoreAd = false;
    }
}

// ---- last week's result ----

void GameMenuScene::checkOpenFlagForModalLayer_f00_ResultOfLastWeeklyRanking() {
    // The check goes on until the ranking page raises its flag. Flag and timer are both taken down
    // before the request, so one change of week sends one request.
    if (!rankingPage_ || presentPage != rankingPage_) return;
    if (!rankingPage_->getOpenFlagForModalLayer_f00_ResultOfLastWeeklyRanking()) return;
    rankingPage_->setFalseForOpenFlagForModalLayer_f00_ResultOfLastWeeklyRanking();
    unschedule(CHECK_OPEN_FLAG_FOR_RESULT_LAST_WEEKLY_RANKING);
    requestRankingData();
}

void GameMenuScene::requestRankingData() {
    const std::string body =
        RequestBodies::gameUserId(store().getStringForKey(UserDataKeys::USER_ID));
    auto* request = new HttpClientHelper(HttpClientHelper::Type::Post, "");
    request->setUrl(Urls::OLD_RANKING);
    request->setPostData(body.c_str());
    // The counted reference keeps the scene alive until the reply, even if the player has gone on
    // to a play.
    RefPtr<GameMenuScene> self(this);
    request->setCallback(
        [self](rapidjson::Document& reply) { self->onOldRankingCompleted(reply); });
    request->send();
}

void GameMenuScene::onOldRankingCompleted(rapidjson::Document& reply) {
    const Replies::RankingReply parsed = Replies::ranking(reply);
    // Without a row of the player there is no result to show, so nothing opens.
    if (!parsed.isObject || !parsed.mine) return;
    std::vector<Replies::RankingRow> rows = parsed.entries;
    // The player's row goes to the end, not to its place by score.
    rows.push_back(*parsed.mine);
    if (routes_.resultOfLastWeeklyRanking && ui_)
        routes_.resultOfLastWeeklyRanking(ui_, ModalLayer_Base::zOrderCounts(), rows);
}

// ---- header ----

void GameMenuScene::updateUserDataAndPanels(int level, int exp, int coins, int jewels,
                                            int lifePoints) {
    updateUserData(level, exp, coins, jewels, lifePoints);
    if (lifePoints > 0 && lifePointsChecker) lifePointsChecker->updateDisplay();
    refreshHeaderNumbers();
    int shownCoins = store().getIntegerForKey(UserDataKeys::COINS);
    int shownJewels = store().getIntegerForKey(UserDataKeys::JEWELS);
    // The picks are not booked yet, so they are taken off for display: 1,000 stored and 300 picked
    // show 700. Showing 1,000 would let the same coins be picked again, because the item page
    // reckons from the label.
    if (itemSelectPage_ && presentPage == itemSelectPage_) {
        shownCoins -= itemSelectPage_->getPresentCoinsCosts();
        shownJewels -= itemSelectPage_->getPresentJewelsCosts();
    }
    PlayText::set(find("GameMenuScene_coinsPanel/GameMenuScene_coinsNumber"),
                  PlayText::withCommas(shownCoins));
    PlayText::set(find("GameMenuScene_jewelsPanel/GameMenuScene_jewelsNumber"),
                  std::to_string(shownJewels));
}

void GameMenuScene::resetZOrderForHeaderPanels() {
    // Undoes what the two reZOrder methods change, for both panels at once. Without the index node
    // the panels go to order 1.
    Node* index = find("GameMenuScene_headerIndex");
    const int z = index ? index->getLocalZOrder() : 1;
    if (Node* p = find("GameMenuScene_coinsPanel")) p->setLocalZOrder(z);
    if (Node* p = find("GameMenuScene_jewelsPanel")) p->setLocalZOrder(z);
    tintPlusButton(find("GameMenuScene_coinsPanel/GameMenuScene_coinsPlusButton"), true);
    tintPlusButton(find("GameMenuScene_jewelsPanel/GameMenuScene_jewelsPlusButton"), true);
}

// Moves the coins panel alone and sets whether its plus button answers; resetZOrderForHeaderPanels
// takes both back.
void GameMenuScene::reZOrderForCoinsPanel(int zOrder, bool enabled) {
    if (Node* p = find("GameMenuScene_coinsPanel")) p->setLocalZOrder(zOrder);
    tintPlusButton(find("GameMenuScene_coinsPanel/GameMenuScene_coinsPlusButton"), enabled);
}

void GameMenuScene::reZOrderForJewelsPanel(int zOrder, bool enabled) {
    if (Node* p = find("GameMenuScene_jewelsPanel")) p->setLocalZOrder(zOrder);
    tintPlusButton(find("GameMenuScene_jewelsPanel/GameMenuScene_jewelsPlusButton"), enabled);
}

// ---- a play ----

void GameMenuScene::checkLifePoints() {
    if (!lifePointsChecker) return;
    // Both callbacks hold a counted reference, so the scene is still there whenever the checker
    // answers, be it with a start or with no points left.
    RefPtr<GameMenuScene> self(this);
    lifePointsChecker->useLifePoint([self] { self->gotoGameMainScene(); },
                                    [self] { self->emptyLifePoints(); });
}

void GameMenuScene::emptyLifePoints() {
    openModalLayer_l03_EmptyLifePoints();
}

// True from gotoGameMainScene until the delayed change of scene has run.
bool GameMenuScene::isLeavingForPlay() const {
    return isScheduled(kPlayKey);
}

void GameMenuScene::gotoGameMainScene() {
    platform::AdBannerNativeBridge::setBannerHiddenCpp();
    ItemSelectedState items(ItemSetInfo::itemCount, false);
    if (itemSelectPage_) {
        // Picks are read and costs booked before the delay, as negative amounts with 0 for what
        // stays the same. The header needs no refresh: with 1,000 stored and 300 picked it already
        // shows 700, which is now the stored balance too.
        items = itemSelectPage_->getItemSelectedState();
        updateUserData(0, 0, -itemSelectPage_->getPresentCoinsCosts(),
                       -itemSelectPage_->getPresentJewelsCosts(), 0);
    }
    // The picks are captured by copy because the local list is gone when the delay ends. If no
    // route gives a scene, the menu stays.
    scheduleOnce(
        [this, items](float) {
            // The menu's own route first; else the scene order it was handed.
            Scene* play = nullptr;
            if (routes_.play)
                play = routes_.play(items);
            else if (appRoutes().play)
                play = appRoutes().play(SceneType::Menu, items);
            if (play) gotoNextScene(play);
        },
        kPlayDelay, kPlayKey);
}

// ---- after-play announcements ----

void GameMenuScene::setStatusUpAnimations() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    const std::string plist = std::string(kAnnouncementSheet) + ".plist";
    // The sheet is added only when its file exists and its frames are not loaded already.
    if (FileUtils::getInstance()->isFileExist(plist) &&
        !frames->isSpriteFramesWithFileLoaded(plist))
        frames->addSpriteFramesWithFile(plist, std::string(kAnnouncementSheet) + ".png");
    if (Node* filter = find("BlackFilter")) {
        // A fade-out begun by endStatusUpAnimations may still be running and would end by hiding
        // the filter, so it is stopped before the new fade from 0 to 255.
        filter->stopAllActions();
        filter->setVisible(true);
        filter->setOpacity(0);
        filter->runAction(EaseCubicActionOut::create(FadeTo::create(0.6f, 255)));
    }
}

void GameMenuScene::statusUpAnimations() {
    // Dims the menu for the first announcement only; the ones that follow find the filter already
    // dark.
    auto dimOnce = [this] {
        if (!isStatusUpAnimationsStarted) setStatusUpAnimations();
        isStatusUpAnimationsStarted = true;
    };
    const int z = ModalLayer_Base::zOrderCounts();
    // One call opens at most one announcement, in the order high score, ranking up, level up. With
    // a high score and a level up due, the first call opens the high score, the second the level
    // up, and the third finds nothing left and lifts the filter.
    if (const auto info = scoreData.getHighScoreAnimationInfo(); info.isEnabled) {
        // info is a copy, so clearing the record leaves the dialog its data. It is cleared even
        // without a route, in which case the same call goes on to the next kind.
        scoreData.setHighScoreAnimationInfo(false, 0);
        if (routes_.highScore && ui_) {
            dimOnce();
            routes_.highScore(ui_, z, info);
            return;
        }
    }
    if (const auto info = scoreData.getRankingUpAnimationInfo(); info.isEnabled) {
        scoreData.setRankingUpAnimationInfo(false, "", 0, 0, "", "", 0, 0, "");
        if (routes_.rankingUp && ui_) {
            dimOnce();
            routes_.rankingUp(ui_, z, info);
            return;
        }
    }
    if (const auto info = scoreData.getLevelUpAnimationInfo(); info.isEnabled) {
        scoreData.setLevelUpAnimationInfo(false, 0, 0, 0);
        if (routes_.levelUp && ui_) {
            dimOnce();
            routes_.levelUp(ui_, z, info);
            return;
        }
    }
    // If nothing was announced the filter was never darkened, so there is nothing to undo.
    if (isStatusUpAnimationsStarted) endStatusUpAnimations();
}

void GameMenuScene::endStatusUpAnimations() {
    const std::string plist = std::string(kAnnouncementSheet) + ".plist";
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plist);
    TextureCache::getInstance()->removeTextureForKey(std::string(kAnnouncementSheet) + ".png");
    if (Node* filter = find("BlackFilter")) {
        filter->stopAllActions();
        // The filter is hidden only after the fade has reached 0, so it does not vanish at once.
        filter->runAction(Sequence::create(FadeTo::create(0.35f, 0), Hide::create()));
    }
    // Lets a later announcement load the sheet and darken the menu again.
    isStatusUpAnimationsStarted = false;
}

// ---- dialogs ----

bool GameMenuScene::openDialog(const GameMenuSceneRoutes::Opener& opener) {
    // The result tells whether the opener was called; openModalLayer_e00_Information relies on it
    // to decide about the date.
    if (!opener || !ui_) return false;
    opener(ui_, ModalLayer_Base::zOrderCounts());
    return true;
}

void GameMenuScene::openModalLayer_o00_ExchangeJewelsForCoins() {
    openDialog(routes_.exchangeJewelsForCoins);
}

void GameMenuScene::openModalLayer_p00_PurchaseJewels() {
    if (ui_)
        ModalLayer_p00_PurchaseJewels::getInstance()->open(ui_, ModalLayer_Base::zOrderCounts());
}

void GameMenuScene::openModalLayer_l03_EmptyLifePoints() {
    openDialog(routes_.emptyLifePoints);
}

void GameMenuScene::openModalLayer_b00_Tutorial() {
    openDialog(routes_.tutorial);
}

void GameMenuScene::openModalLayer_e00_Information() {
    if (openDialog(routes_.information)) {
        // Stored and flushed only after the opener was called, so an attempt without a dialog does
        // not count as the day's showing.
        store().setIntegerForKey(UserDataKeys::LAST_OPEN_INFORMATION,
                                 static_cast<int>(Clock::instance().nowSeconds()));
        store().flush();
        return;
    }
    // Without the dialog the menu goes on as after its close, which lets last week's result
    // show; the check waits for the ranking, which may still be on its way.
    scheduleWeeklyCheck();
}

void GameMenuScene::touchEvent_coinsPlusButton(Ref*, ui::TouchEventType type) {
    if (isTouchEnded(type)) openModalLayer_o00_ExchangeJewelsForCoins();
}

void GameMenuScene::touchEvent_jewelsPlusButton(Ref*, ui::TouchEventType type) {
    if (isTouchEnded(type)) openModalLayer_p00_PurchaseJewels();
}
