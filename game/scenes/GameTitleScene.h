#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Widget.h"
#include "game/app/GameScene_Base.h"

namespace engine {
class Node;
class Scene;
namespace ui {
class Button;
}
}  // namespace engine

// The scene after the opening movie and after every return to the title: the first-start
// set-up of the profile, the three entry buttons (start, messenger login, guest play), the
// registration with the game server, the login, the messenger profile and contacts refresh,
// and the switch to the menu's ranking page.
class GameTitleScene : public GameScene_Base {
  public:
    static constexpr const char* kName = "GameTitleScene";
    static constexpr const char* kSheet = "GameTitleScene";
    static constexpr const char* kLayout = "GameTitleScene/GameTitleScene.csb";
    static constexpr const char* kUIName = "GameTitleScene_UI";
    static constexpr const char* kAgreementPage = "html/agreement/index.html";
    static constexpr const char* kGuestName = "ゲスト";
    static constexpr const char* kGuestParloId = "dummyPLID";
    static constexpr const char* kRegistrationErrorTitle = "ユーザー認証エラー";
    static constexpr const char* kRegistrationErrorMessage = "アプリを再インストールしてください";
    static constexpr float kStartLowered = 90;
    static constexpr float kLogInLowered = 33;

    // The title's own ways out besides the scene order: the switch to the menu's ranking page
    // after login follows the application's routes (AppRoutes::menu; while it is empty the
    // title says on its output that it has finished, and stays). Empty entries here take the
    // defaults noted beside them.
    struct Routes {
        // Shows a local page over the title. Empty: the web view scene slides in from below.
        std::function<void(const std::string& file)> webView;
        // The error dialog with a message. Empty: the shared error dialog on the current scene.
        std::function<void(const std::string& message)> error;
    };

    // The scene type is ignored: the title is the same from wherever it is reached.
    static engine::Scene* createScene(SceneType type, Routes routes = {});
    static GameTitleScene* create(Routes routes = {});
    ~GameTitleScene() override;

    void sceneSetting(const std::string& name) override;
    void checkUserData();
    void initUserData();
    void clearSocial();
    void createUI();

    void touchEvent_signInButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_guestButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_guestLoginButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_playButton(engine::Ref* sender, engine::ui::TouchEventType type);

    // Registers the installation with the game server: with the stored messenger token, or as
    // a guest when there is none.
    void userLogin();
    void sendLoginRequest();
    void onLoginCompleted(rapidjson::Document& reply);
    void onUpdateRequestCompleted(rapidjson::Document& reply);
    void onPlayUserListCompleted(rapidjson::Document& reply);
    void onNewUserRegistCompleted(rapidjson::Document& reply);
    void onFirstPlayBootCompleted(rapidjson::Document& reply);

    engine::Node* getUI() const { return ui_; }
    engine::ui::Button* getStartButton() const { return start_; }
    engine::ui::Button* getLogInButton() const { return logIn_; }
    engine::ui::Button* getGuestButton() const { return guest_; }
    bool isRegistering() const { return registering_; }
    bool hasLeftForMenu() const { return leftForMenu_; }

  private:
    explicit GameTitleScene(Routes routes);
    void bind(engine::ui::Button* button,
              void (GameTitleScene::*handler)(engine::Ref*, engine::ui::TouchEventType));
    void showRegisteredButtons();
    void lowerStart();
    void gotoMenu();
    void showError(const std::string& message);

    Routes routes_;
    engine::Node* ui_ = nullptr;
    engine::ui::Button* start_ = nullptr;
    engine::ui::Button* logIn_ = nullptr;
    engine::ui::Button* guest_ = nullptr;
    // Where the layout put the buttons: every move is made from there, so a second
    // registration never lowers a button twice.
    engine::Vec2 startRest_;
    engine::Vec2 logInRest_;
    bool registering_ = false;
    bool leftForMenu_ = false;
};
