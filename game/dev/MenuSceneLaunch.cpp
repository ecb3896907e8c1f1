// Opening the menu straight from the command line (`--start menu`), for development and demos:
// the player is the demo world's messenger player はな. An installation without a registered
// player gets her profile and her friends written locally, as a login would leave them; the
// ranking itself comes from the server.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CheckBox.h"
#include "game/app/AppConfig.h"
#include "game/app/AppRoutes.h"
#include "game/app/GameRoutes.h"
#include "game/app/UserData.h"
#include "game/app/UserDataKeys.h"
#include "game/dev/SceneRegistry.h"
#include "game/dialogs/common/ModalLayer_b00_Tutorial.h"
#include "game/dialogs/common/ModalLayer_j00_Config.h"
#include "game/menu/GameMenuPage_g00_Ranking.h"
#include "game/menu/GameMenuPage_h00_ItemSelect.h"
#include "game/menu/GameMenuScene.h"
#include "game/net/LocalDatabase.h"

namespace {

namespace K = UserDataKeys;

// One row per playing friend. `avatar` decides between a picture address built from `parloId` and
// an empty one, and `presentedToday` gives the friend a recent present time. The game ids start at
// 100002 because 100001 is the player herself.
struct DemoFriend {
    const char* parloId;
    const char* gameId;
    const char* name;
    bool avatar;
    bool presentedToday;
};

// The demo world's players on a fresh server database, in the order they were created.
constexpr DemoFriend kFriends[] = {
    {"pl_mitsu", "100002", "みつばち", true, false},
    {"pl_kuma", "100003", "くまきち", true, false},
    {"pl_suzu", "100004", "すず", true, false},
    {"pl_obrien", "100005", "O'Brien", true, false},
    {"pl_hachi", "100006", "はち", true, false},
    {"pl_momo", "100007", "もも", true, true},
    {"pl_yuzu", "100008", "ゆず", true, true},
    {"pl_sora", "100009", "そら", true, false},
    {"pl_kaede", "100010", "かえで", true, false},
    {"pl_riku", "100011", "りく", false, false},
    {"pl_nana", "100012", "なな", false, false},
};

// Writes the profile to the settings first, then rebuilds the contacts in the local database. The
// factories below call it only while no USER_ID is stored, so an existing registration is not
// replaced by the demo one.
void writeDemoPlayer() {
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    // Used as a bare prefix (`avatars + "pl_hana.png"`), so the configured value has to bring its
    // own trailing separator.
    const std::string avatars = AppConfig::instance().get("avatar_root");
    UserData::resetProfile(store);
    store.setStringForKey(K::USER_ID, "100001");
    store.setStringForKey(K::USER_PARLO_ID, "pl_hana");
    store.setStringForKey(K::USER_DISPLAY_NAME, "はな");
    store.setStringForKey(K::USER_IMAGE_URL, avatars + "pl_hana.png");
    store.setBoolForKey(K::IS_PL_USER, true);
    store.setBoolForKey(K::IS_PL_USER_BEFORE, true);
    store.setBoolForKey(K::TUTORIAL_FINISHED, true);
    store.setIntegerForKey(K::LIFE_POINTS, 5);
    store.flush();

    LocalDatabase::reset();
    std::vector<LocalDatabase::Contact> contacts;
    std::vector<std::string> players;
    for (const DemoFriend& f : kFriends) {
        // With the flag set, pl_momo gets the prefix followed by "pl_momo.png"; pl_riku has it
        // unset and gets an empty address.
        contacts.push_back(
            {f.parloId, f.gameId, f.name, f.avatar ? avatars + f.parloId + ".png" : ""});
        // Only the rows of kFriends enter this list. The two contacts appended after the loop stay
        // out of it, so markInstalled() is given eleven of the thirteen contacts.
        players.push_back(f.parloId);
    }
    // Her contacts who do not play: the ones she can invite.
    contacts.push_back({"pl_ren", "", "れん", avatars + "pl_ren.png"});
    contacts.push_back({"pl_aoi", "", "あおい", avatars + "pl_aoi.png"});
    LocalDatabase::writeContacts({"pl_hana", "100001", "はな", avatars + "pl_hana.png"}, contacts);
    LocalDatabase::markInstalled(players);
    const int now = static_cast<int>(engine::Clock::instance().nowSeconds());
    for (const DemoFriend& f : kFriends) {
        // Ten minutes before the launch, in seconds: a clock at 1000000 stores 999400.
        if (f.presentedToday) LocalDatabase::setPresentDatetime(now - 600, f.parloId);
    }
}

GameMenuSceneRoutes launchRoutes(const AppRoutes& app) {
    return GameRoutes::menuRoutes(app);
}

engine::Scene* createMenu(const AppRoutes& app) {
    // The demo data has to be in place before the menu is built. Later launches find the stored
    // USER_ID and keep whatever profile is there.
    if (engine::SettingsStore::getInstance().getStringForKey(K::USER_ID).empty()) writeDemoPlayer();
    return app.hand(GameMenuScene::createSceneWithPageType(GameScene_Base::SceneType::Title,
                                                           GameScene_Base::MenuPageType::Ranking,
                                                           launchRoutes(app)));
}

// The item select page with items 0, 4 and 5 chosen, as the player would tick them.
engine::Scene* createItemSelect(const AppRoutes& app) {
    if (engine::SettingsStore::getInstance().getStringForKey(K::USER_ID).empty()) writeDemoPlayer();
    engine::Scene* scene = app.hand(GameMenuScene::createSceneWithPageType(
        GameScene_Base::SceneType::Title, GameScene_Base::MenuPageType::ItemSelect,
        launchRoutes(app)));
    // A failed creation goes back to the caller as it is, and nothing is scheduled.
    if (!scene || scene->getChildren().empty()) return scene;
    auto* menu = dynamic_cast<GameMenuScene*>(scene->getChildren().front());
    // The page may not be showing yet when the scene is handed out, so this callback polls until
    // it is visible. It then removes itself under the same key it was scheduled with, which keeps
    // the boxes from being ticked again on later frames.
    menu->schedule(
        [menu](float) {
            GameMenuPage_h00_ItemSelect* page = menu->getItemSelectPage();
            if (!page || !page->isVisible()) return;
            menu->unschedule("MenuSceneLaunch_items");
            for (int item : {0, 4, 5}) {
                if (engine::ui::CheckBox* box = page->getCheckBox(item)) {
                    // The box's state is set first and the page's handler then called directly
                    // with the same state, so that the box and the page agree on the choice.
                    box->setSelected(true);
                    page->touchEvent_itemCheckBox(box, true, item);
                }
            }
        },
        "MenuSceneLaunch_items");
    return scene;
}

// The score page after a play with a sample result.
engine::Scene* createScore(const AppRoutes& app) {
    if (engine::SettingsStore::getInstance().getStringForKey(K::USER_ID).empty()) writeDemoPlayer();
    GameScoreData record;
    // The final score equals this week's high score and lies far above the past one (1234567
    // against 1005).
    record.setFinalScore(1234567);
    record.setLevelBonusPercent(2);
    record.setLevelBonusScore(24205);
    record.setItemBonusPercent(13);
    record.setItemBonusScore(142030);
    record.setExperiencePoints(150);
    record.setGameCoinsNumber(0);
    record.setHighScoreInThisWeek(1234567);
    record.setHighScoreInThePast(1005);
    return app.hand(GameMenuScene::createSceneWithPageType(GameScene_Base::SceneType::Main,
                                                           GameScene_Base::MenuPageType::Score,
                                                           record, launchRoutes(app)));
}

// Gives null for a missing scene, a scene without children, or a first child of another type; the
// callers then return the scene without scheduling anything on it.
GameMenuScene* menuOf(engine::Scene* scene) {
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<GameMenuScene*>(scene->getChildren().front());
}

// The menu for looking at one of its dialogs: the demo player, with the campaign notice
// already seen today so that it stays away.
engine::Scene* createQuietMenu(const AppRoutes& app, bool tutorialSeen) {
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    if (store.getStringForKey(K::USER_ID).empty()) writeDemoPlayer();
    // Has to follow writeDemoPlayer(), which sets this flag to true and would undo the false that
    // createTutorial() asks for. As USER_ID is stored by now, createMenu() does not write the demo
    // player a second time. The flag is changed for an already registered player too.
    store.setBoolForKey(K::TUTORIAL_FINISHED, tutorialSeen);
    store.setIntegerForKey(K::LAST_OPEN_INFORMATION,
                           static_cast<int>(engine::Clock::instance().nowSeconds()));
    store.flush();
    return createMenu(app);
}

// The tutorial of a first entry, turned with its next arrow up to the page named by
// QUORVEL_PREVIEW_PAGE (1 to 7, page 1 without it), each turn once the page before has come
// to rest.
engine::Scene* createTutorial(const AppRoutes& app) {
    const char* wanted = std::getenv("QUORVEL_PREVIEW_PAGE");
    // Text that is not a number reads as 0 and falls back to page 1, as does a number beyond the
    // last page: "3" gives 3, while "abc" and "99" give 1.
    int target = wanted ? std::atoi(wanted) : 1;
    if (target < 1 || target > ModalLayer_b00_Tutorial::kPages) target = 1;
    engine::Scene* scene = createQuietMenu(app, false);
    GameMenuScene* menu = menuOf(scene);
    if (!menu) return scene;
    // Each run turns at most one page, and only while both the tutorial and its current page are
    // enabled, so a turn still in progress is waited out. For target 3 starting from page 1 it
    // turns twice, then finds the page number at 3 and unschedules itself. `target` is captured by
    // value because the callback outlives this function.
    menu->schedule(
        [menu, target](float) {
            ModalLayer_b00_Tutorial* tutorial = ModalLayer_b00_Tutorial::getInstance();
            if (!tutorial || !tutorial->isVisible() || !tutorial->isEnabled()) return;
            if (!tutorial->getCurrentPage() || !tutorial->getCurrentPage()->isEnabled()) return;
            if (tutorial->getPageNumber() >= target) {
                menu->unschedule("MenuSceneLaunch_tutorial");
                return;
            }
            tutorial->updatePages(true);
        },
        "MenuSceneLaunch_tutorial");
    return scene;
}

// The settings over the ranking page, once they have landed: `step` does what the player's
// touch would.
engine::Scene* createConfigThen(const AppRoutes& app,
                                std::function<void(ModalLayer_j00_Config&)> step) {
    engine::Scene* scene = createQuietMenu(app, true);
    GameMenuScene* menu = menuOf(scene);
    if (!menu) return scene;
    // Works in two stages over several frames: open the settings, then run the step. The step is
    // moved into the callback because the parameter is gone by the time it is needed.
    menu->schedule(
        [menu, step = std::move(step)](float) {
            GameMenuPage_g00_Ranking* ranking = menu->getRankingPage();
            ModalLayer_j00_Config* config = ModalLayer_j00_Config::getInstance();
            // Until the settings show, they are asked for only when the ranking page is visible
            // and enabled; otherwise this run does nothing and the next one looks again.
            if (!config || !config->isVisible()) {
                if (ranking && ranking->isVisible() && ranking->isEnabled())
                    ranking->openModalLayer_j00_Config();
                return;
            }
            // The check for switches also protects createConfig(), whose step takes the front of
            // that list without testing it.
            if (!config->isEnabled() || config->getSwitches().empty()) return;
            // Removed once the settings are ready, so the step happens a single time.
            menu->unschedule("MenuSceneLaunch_config");
            step(*config);
        },
        "MenuSceneLaunch_config");
    return scene;
}

// Turns the first switch off and then calls its change handler directly, as a touch on it would
// end up doing.
engine::Scene* createConfig(const AppRoutes& app) {
    return createConfigThen(app, [](ModalLayer_j00_Config& config) {
        engine::ui::ControlSwitch* music = config.getSwitches().front();
        music->setOn(false, true);
        config.valueChanged_BGM(music, engine::ui::ControlSwitch::EventType::ValueChanged);
    });
}

// Sends just the final Ended phase, with no sender, so the button's handler must not rely on one
// here.
engine::Scene* createNews(const AppRoutes& app) {
    return createConfigThen(app, [](ModalLayer_j00_Config& config) {
        config.touchEvent_newsButton(nullptr, engine::ui::TouchEventType::Ended);
    });
}

engine::Scene* createHelp(const AppRoutes& app) {
    return createConfigThen(app, [](ModalLayer_j00_Config& config) {
        config.touchEvent_helpButton(nullptr, engine::ui::TouchEventType::Ended);
    });
}

// These objects only store the factories during static initialisation; no scene is built until its
// name is asked for. The names must differ from each other and from those registered elsewhere,
// since the registry refuses a taken name and SceneRegistration drops that result.
const SceneRegistration registration("menu", createMenu);
const SceneRegistration itemSelectRegistration("menu-items", createItemSelect);
const SceneRegistration scoreRegistration("menu-score", createScore);
const SceneRegistration tutorialRegistration("menu-tutorial", createTutorial);
const SceneRegistration configRegistration("menu-config", createConfig);
const SceneRegistration newsRegistration("menu-news", createNews);
const SceneRegistration helpRegistration("menu-help", createHelp);

}  // namespace
