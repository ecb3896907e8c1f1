/*
 * Runs the title from first-start set-up to the switch to the menu, as a chain of server requests
 * whose reply handlers each start the next step. sceneSetting starts it once the title's own sheet
 * is reported, and createUI then picks the buttons from the stored user id and flags. The start
 * button leads through login to the menu, with a profile and contacts refresh in between for
 * installations flagged IS_PL_USER. Registration stores the new user id and rearranges the buttons
 * in place. State that has to outlast the scene goes to SettingsStore and LocalDatabase;
 * registering_ and leftForMenu_ guard against repeats within one title.
 */
#include "game/scenes/GameTitleScene.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioSystem.h"
#include "engine/director/Director.h"
#include "engine/io/ProtectedStore.h"
#include "engine/io/SettingsStore.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/Host.h"
#include "engine/platform/MessageBox.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/app/AppRoutes.h"
#include "game/app/GameConst.h"
#include "game/app/Sound.h"
#include "game/app/UserData.h"
#include "game/app/UserDataKeys.h"
#include "game/dialogs/ModalLayer_Base.h"
#include "game/dialogs/ModalLayer_u00_error.h"
#include "game/dialogs/common/ModalLayer_a04_GuestPlayConfirm.h"
#include "game/net/HttpClientHelper.h"
#include "game/net/LocalDatabase.h"
#include "game/net/Replies.h"
#include "game/net/RequestBodies.h"
#include "game/net/Urls.h"
#include "game/platform/TapjoyNativeBridge.h"
#include "game/scenes/WebViewScene.h"

using namespace engine;
namespace keys = UserDataKeys;

namespace {

// A new registration reports the life points it starts with.
constexpr int kStartingLifePoints = 5;
constexpr const char* kInitReason = "init";
constexpr double kBeeFrames = 156;  // one rise and fall, about 2.6 s
constexpr double kBeeLift = 12;

SettingsStore& settings() {
    return SettingsStore::getInstance();
}

std::string storedText(const char* key) {
    return settings().getStringForKey(key);
}

// One request: the helper deletes itself once its reply has been handled.
void post(const std::string& url, const std::string& body, HttpClientHelper::Callback done) {
    auto* helper = new HttpClientHelper(HttpClientHelper::Type::Post, "");
    helper->setUrl(url);
    helper->setPostData(body.c_str());
    if (done) helper->setCallback(std::move(done));
    helper->send();
}

}  // namespace

// sceneSetting compares against this name, so it has to be set before any sheet is reported.
GameTitleScene::GameTitleScene(Routes routes) : routes_(std::move(routes)) {
    textureAtlasName = kSheet;
}

GameTitleScene::~GameTitleScene() {
    dispose(textureAtlasName);
}

GameTitleScene* GameTitleScene::create(Routes routes) {
    auto* scene = new GameTitleScene(std::move(routes));
    // Until autorelease is called nobody else owns the scene, so a failed init has to delete it
    // here.
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

Scene* GameTitleScene::createScene(SceneType, Routes routes) {
    Scene* scene = Scene::create();
    GameTitleScene* layer = create(std::move(routes));
    if (!scene || !layer) return nullptr;
    scene->addChild(layer, 0, kName);
    return scene;
}

void GameTitleScene::sceneSetting(const std::string& name) {
    // Reports for other sheets are ignored; otherwise each would run the start-up again and build
    // a second set of buttons.
    if (name == textureAtlasName) checkUserData();
}

// Without a pending first start the buttons appear at once. Otherwise they wait for the boot
// reply, because that handler resets the profile createUI reads its choice from.
void GameTitleScene::checkUserData() {
    if (!settings().getBoolForKey(keys::FIRST_PLAY, keys::FIRST_PLAY_DEFAULT)) {
        createUI();
        LoadingFullScreen_out(nullptr);
        return;
    }
    // A failed boot leaves the loading screen up under the error dialog, whose OK brings a
    // new title that boots again (the first start is still pending then).
    post(Urls::BOOT, "", [this](rapidjson::Document& reply) { onFirstPlayBootCompleted(reply); });
}

void GameTitleScene::onFirstPlayBootCompleted(rapidjson::Document& reply) {
    // The reset runs first, so whatever it writes, the life points and flags set below have the
    // last word.
    initUserData();
    settings().setBoolForKey(keys::IS_PL_USER_BEFORE, false);
    if (reply.IsObject()) {
        if (std::optional<int> maxHeart = Replies::bootMaxHeart(reply)) {
            settings().setIntegerForKey(keys::LIFE_POINTS, *maxHeart);
            settings().setBoolForKey(keys::IS_PL_USER, false);
        }
        settings().flush();
    }
    // Reached for every reply handed to this handler, even one that is no JSON object or carries
    // no heart count; the reset profile then stands as it is.
    createUI();
    LoadingFullScreen_out(nullptr);
}

void GameTitleScene::initUserData() {
    UserData::resetProfile(settings());
    LocalDatabase::reset();
}

void GameTitleScene::clearSocial() {
    LocalDatabase::clearSocial();
}

// Wraps a member function as the button's touch listener. A button the layout lacks is null and is
// skipped, so callers need no check of their own.
void GameTitleScene::bind(ui::Button* button,
                          void (GameTitleScene::*handler)(Ref*, ui::TouchEventType)) {
    if (!button) return;
    button->setPressedActionEnabled(true);
    button->addTouchEventListener(
        [this, handler](Ref* sender, ui::TouchEventType type) { (this->*handler)(sender, type); });
}

// Builds the screen and shows one of four button sets. No user id: messenger login and guest.
// FROM_GUEST set: the login button alone, lowered, which registers directly. IS_PL_USER set: start
// alone. Otherwise: login in its usual place with start lowered. The order of the tests matters,
// since an installation without an id has nothing to log in with, whatever its flags say.
void GameTitleScene::createUI() {
    AudioSystem& audio = AudioSystem::getInstance();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic(std::string(Sound::bgm_02_title) + Sound::extension, true);

    ui_ = LayoutLoader::createNode(kLayout);
    // Without the layout there are no buttons to bind; the music plays on and the rest of the
    // set-up is skipped.
    if (!ui_) return;
    addChild(ui_);
    start_ = findNodeByPath<ui::Button>(ui_, "StartButton");
    logIn_ = findNodeByPath<ui::Button>(ui_, "LogInButton");
    guest_ = findNodeByPath<ui::Button>(ui_, "GuestButton");
    // The resting places are read before any branch moves a button; lowerStart and
    // showRegisteredButtons calculate from them.
    if (start_) startRest_ = start_->getPosition();
    if (logIn_) logInRest_ = logIn_->getPosition();

    // The bees hover while the player decides. Their height follows the frame count, not the
    // time since the title was built, so a screen read at a given frame is always the same.
    std::vector<std::pair<Node*, Vec2>> bees;
    for (const char* bee : {"Bee_l", "Bee_r"})
        if (Node* node = findNodeByPath(ui_, bee)) bees.emplace_back(node, node->getPosition());
    if (!bees.empty()) {
        schedule(
            [bees](float) {
                const double frame = static_cast<double>(Director::getInstance()->getTotalFrames());
                for (std::size_t i = 0; i < bees.size(); ++i) {
                    // The 0.5 * i term puts the second bee half a cycle behind the first. At frame
                    // 39, a quarter of 156, the first is 12 above its resting height and the
                    // second 12 below.
                    const double phase = 2 * 3.14159265358979 * (frame / kBeeFrames + 0.5 * i);
                    bees[i].first->setPosition(
                        bees[i].second + Vec2{0, static_cast<float>(kBeeLift * std::sin(phase))});
                }
            },
            "GameTitleScene_bees");
    }

    const std::string userId = storedText(keys::USER_ID);
    if (userId.empty()) {
        if (start_) start_->setVisible(false);
        bind(logIn_, &GameTitleScene::touchEvent_signInButton);
        bind(guest_, &GameTitleScene::touchEvent_guestButton);
        return;
    }
    if (settings().getBoolForKey(keys::FROM_GUEST, false)) {
        // The returned messenger token is registered with one tap.
        if (logIn_) logIn_->setPosition(logInRest_ + Vec2{0, -kLogInLowered});
        bind(logIn_, &GameTitleScene::touchEvent_guestLoginButton);
        if (start_) start_->setVisible(false);
        if (guest_) guest_->setVisible(false);
        // The flag is good for one title only: cleared and flushed at once, so the next title
        // chooses by the remaining settings.
        settings().setBoolForKey(keys::FROM_GUEST, false);
        settings().flush();
        return;
    }
    if (settings().getBoolForKey(keys::IS_PL_USER, false)) {
        if (logIn_) logIn_->setVisible(false);
        if (guest_) guest_->setVisible(false);
        bind(start_, &GameTitleScene::touchEvent_playButton);
        return;
    }
    bind(logIn_, &GameTitleScene::touchEvent_signInButton);
    lowerStart();
    if (guest_) guest_->setVisible(false);
    bind(start_, &GameTitleScene::touchEvent_playButton);
}

void GameTitleScene::lowerStart() {
    if (start_) start_->setPosition(startRest_ + Vec2{0, -kStartLowered});
}

void GameTitleScene::touchEvent_signInButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    // A webView route replaces the built-in page completely; the local agreement page is pushed
    // over the title only when the route is empty.
    if (routes_.webView) {
        routes_.webView(kAgreementPage);
        return;
    }
    WebViewScene::pushOver(kAgreementPage, WebViewScene::WebViewType::LocalFile);
}

void GameTitleScene::touchEvent_guestButton(Ref*, ui::TouchEventType type) {
    // The dialog is opened on ui_, so without a layout there is nothing to attach it to.
    if (!isTouchEnded(type) || !ui_) return;
    ModalLayer_a04_GuestPlayConfirm::getInstance()->open(ui_, ModalLayer_Base::zOrderCounts());
}

void GameTitleScene::touchEvent_guestLoginButton(Ref*, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    userLogin();
}

void GameTitleScene::userLogin() {
    // One registration at a time: a second call while the first is on its way (a foreground
    // hand-off during a guest registration, say) would make a second account.
    if (registering_) return;
    registering_ = true;
    const std::string body =
        RequestBodies::registration(UserData::getUserToken(ProtectedStore::getInstance()));
    // The scene is captured by plain pointer, so it has to be alive when the reply arrives. The
    // same holds for the other reply handlers here.
    post(Urls::NEW, body, [this](rapidjson::Document& reply) { onNewUserRegistCompleted(reply); });
}

void GameTitleScene::onNewUserRegistCompleted(rapidjson::Document& reply) {
    // Released before the reply is judged, so that a failed registration can be tried again.
    registering_ = false;
    const std::optional<std::string> gameUserId = Replies::newGameUserId(reply);
    if (!gameUserId) {
        MessageBox::getInstance().show(kRegistrationErrorTitle, kRegistrationErrorMessage);
        return;
    }
    SettingsStore& store = settings();
    // Read together with IS_PL_USER_BEFORE to decide what survives. Messenger user before and now:
    // everything is kept. Messenger user before, guest now: only the social data is cleared. Not a
    // messenger user before: the profile and local database are reset and life points start at 5.
    const bool parloUser = store.getBoolForKey(keys::IS_PL_USER, false);
    if (store.getBoolForKey(keys::IS_PL_USER_BEFORE, false)) {
        // A former messenger installation going on as a guest keeps its profile, not its friends.
        if (!parloUser) clearSocial();
    } else {
        initUserData();
        store.setIntegerForKey(keys::LIFE_POINTS, kStartingLifePoints);
    }
    // Updated only after the test above has used the old value; it is the "before" of the next
    // registration.
    store.setBoolForKey(keys::IS_PL_USER_BEFORE, parloUser);
    // Stored after the possible reset, so that the reset cannot remove the new id.
    store.setStringForKey(keys::USER_ID, *gameUserId);
    store.flush();

    // Sent without a handler: the buttons change at once and do not wait for the server's answer.
    post(Urls::HEART,
         RequestBodies::heart(*gameUserId, kStartingLifePoints, kStartingLifePoints, kInitReason),
         nullptr);
    showRegisteredButtons();
}

// Rearranges the existing buttons after a registration instead of calling createUI again, which
// would add a second layout and restart the music. A messenger user is left with start alone, a
// guest with login and start.
void GameTitleScene::showRegisteredButtons() {
    if (settings().getBoolForKey(keys::IS_PL_USER, false)) {
        if (logIn_) logIn_->setVisible(false);
    } else if (logIn_) {
        logIn_->setVisible(true);
        // Undoes the lowering createUI applies in the FROM_GUEST case.
        logIn_->setPosition(logInRest_);
        bind(logIn_, &GameTitleScene::touchEvent_signInButton);
        lowerStart();
    }
    if (guest_) guest_->setVisible(false);
    if (start_) {
        // createUI hides start both without a user id and in the FROM_GUEST case, so it has to be
        // shown again here.
        start_->setVisible(true);
        bind(start_, &GameTitleScene::touchEvent_playButton);
    }
}

void GameTitleScene::touchEvent_playButton(Ref* sender, ui::TouchEventType type) {
    if (!isTouchEnded(type)) return;
    auto* button = dynamic_cast<ui::Button*>(sender);
    // The first tap switches the button off, so a second one sends no second login.
    if (button && !button->isTouchEnabled()) return;
    if (button) {
        button->setPressedActionEnabled(false);
        button->setTouchEnabled(false);
        // Keeps the pressed look while the login request is on its way.
        button->setHighlighted(true);
    }
    sendLoginRequest();
}

// Sends the locally stored jewels, coins and life points along with the user id.
void GameTitleScene::sendLoginRequest() {
    SettingsStore& store = settings();
    const std::string body = RequestBodies::login(
        storedText(keys::USER_ID), store.getIntegerForKey(keys::JEWELS),
        store.getIntegerForKey(keys::COINS), store.getIntegerForKey(keys::LIFE_POINTS));
    post(Urls::LOGIN, body, [this](rapidjson::Document& reply) { onLoginCompleted(reply); });
}

// The reply's content is not looked at: the path depends on stored settings alone. A messenger
// user goes on to the update request and then the play user list; a guest goes straight to the
// menu.
void GameTitleScene::onLoginCompleted(rapidjson::Document&) {
    SettingsStore& store = settings();
    const std::string userId = storedText(keys::USER_ID);
    platform::TapjoyNativeBridge::setTapjoyUserIDCpp(userId.c_str());
    if (store.getBoolForKey(keys::IS_PL_USER, false)) {
        post(Urls::UPDATE, RequestBodies::gameUserId(userId),
             [this](rapidjson::Document& reply) { onUpdateRequestCompleted(reply); });
        return;
    }
    // An empty name marks a guest without a profile yet, so the defaults are written once and
    // later logins keep what is stored.
    if (storedText(keys::USER_DISPLAY_NAME).empty()) {
        store.setStringForKey(keys::USER_DISPLAY_NAME, kGuestName);
        store.setStringForKey(keys::USER_IMAGE_URL, GameConst::userDefaultProfile);
        store.setStringForKey(keys::USER_PARLO_ID, kGuestParloId);
        store.flush();
        LocalDatabase::writeGuest(
            {kGuestParloId, userId, kGuestName, GameConst::userDefaultProfile});
    }
    gotoMenu();
}

void GameTitleScene::onUpdateRequestCompleted(rapidjson::Document& reply) {
    SettingsStore& store = settings();
    std::optional<Replies::UpdateReply> update = Replies::update(reply);
    if (!update) {
        // The messenger login is no longer valid: the installation starts again as new.
        for (const char* key :
             {keys::USER_PARLO_ID, keys::USER_DISPLAY_NAME, keys::USER_IMAGE_URL, keys::USER_ID})
            store.setStringForKey(key, "");
        // With USER_ID emptied above, the next createUI takes its first branch and offers login
        // and guest play again.
        UserData::setUserToken(ProtectedStore::getInstance(), "");
        store.setBoolForKey(keys::IS_PL_USER, false);
        store.flush();
        showError(ModalLayer_u00_error::kParloAuthError);
        return;
    }
    // rapidjson's operator[] asserts that the member exists, so this lookup belongs after the
    // early return for a rejected reply.
    const rapidjson::Value& self = reply["parlo_user"];
    store.setStringForKey(keys::USER_PARLO_ID, update->self.parloUserId);
    // A null name keeps the one stored before.
    if (Replies::hasNonNull(self, "display_name"))
        store.setStringForKey(keys::USER_DISPLAY_NAME, update->self.displayName);
    store.setStringForKey(keys::USER_IMAGE_URL, update->self.imageUrl);
    store.flush();

    LocalDatabase::Contact own = update->self;
    // The player's own contact gets its game user id from the settings, where registration stored
    // it, before it is written with the others.
    own.gameUserId = storedText(keys::USER_ID);
    LocalDatabase::writeContacts(own, update->contacts);
    post(Urls::PLAYUSERLIST, RequestBodies::gameUserId(own.gameUserId),
         [this](rapidjson::Document& list) { onPlayUserListCompleted(list); });
}

// The list only marks contacts as installed. When it is missing or empty the marking is skipped
// and the player still reaches the menu.
void GameTitleScene::onPlayUserListCompleted(rapidjson::Document& reply) {
    if (auto ids = Replies::playUserList(reply); ids && !ids->empty())
        LocalDatabase::markInstalled(*ids);
    gotoMenu();
}

void GameTitleScene::showError(const std::string& message) {
    if (routes_.error)
        routes_.error(message);
    else
        ModalLayer_u00_error::openOnCurrentScene(message);
}

void GameTitleScene::gotoMenu() {
    // Lets one call through, so a late or repeated reply cannot switch scenes twice. The flag is
    // set before the route is tried, so hasLeftForMenu is true even when the title stays.
    if (leftForMenu_) return;
    leftForMenu_ = true;
    // A headless watcher (and the end-to-end test) learns who the title let in; the game
    // keeps no log for a player.
    if (engine::Host* host = engine::Host::current(); host && host->isHeadless()) {
        std::printf(
            "quorvel: the title has finished as %s; leading on to the menu (ranking page)\n",
            storedText(keys::USER_DISPLAY_NAME).c_str());
        // Output to a pipe is usually buffered, so without the flush a waiting watcher could see
        // the line much later.
        std::fflush(stdout);
    }
    if (const auto& menu = appRoutes().menu) {
        if (Scene* next = menu(SceneType::Title, MenuPageType::Ranking, nullptr)) {
            gotoNextScene(next);
            return;
        }
    }
    // No menu to go to: the title stays.
}
