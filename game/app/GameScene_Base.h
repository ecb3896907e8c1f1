#pragma once

#include <functional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Layer.h"

struct AppRoutes;

namespace engine {
class Scene;
class Texture;
}  // namespace engine

// The common base of the title, menu and play scenes: the one current scene, switches behind
// the full-screen loading screen, the counted small loading screen for pending requests, the
// overlay shown while the app ends, and vertical centring of the 640 x 960 area. Each scene
// is this layer placed as the only content child of an engine scene.
class GameScene_Base : public engine::Layer {
  public:
    enum class SceneType { Opening = 0, Title = 2, Menu = 3, Main = 4 };
    enum class MenuPageType { Ranking = 0, ItemSelect = 1, Score = 2 };

    // Depth at which the first dialog opens on a scene's top layout node (see
    // modalZOrderCounts).
    static constexpr int kModalZOrderStart = 100;
    static constexpr int kLoadingFullScreenZ = 2147483642;
    static constexpr int kLoadingMiniScreenZ = 2147483637;
    static constexpr int kEndOverLayerZ = 2147483645;

    // The scene on screen; null before the first scene is entered and between scenes.
    static GameScene_Base* getInstance() { return _instance; }

    // Hands the scene to switch to; the loading screen covers this one first. A scene made
    // without routes takes this scene's.
    void gotoNextScene(engine::Scene* scene);
    void replaceScene();

    // Called when the scene's own sheet is loaded. Derived scenes build their interface here
    // and then call LoadingFullScreen_out; this one only uncovers the scene.
    virtual void sceneSetting(const std::string& sheetName);

    void loadTextureAtlasAsync(const std::string& name);
    void loadTextureAtlasAsyncComplete(engine::Texture* texture, const std::string& name);
    static void dispose(const std::string& name);

    void LoadingFullScreen_set();
    void LoadingFullScreen_in(std::function<void()> callback);
    void LoadingFullScreen_out(std::function<void()> callback);
    void LoadingMiniScreen_set();
    void showLoadingMiniScreen();
    void hideLoadingMiniScreen();

    void createEndOverLayer();
    static void clickedEndButton();
    static void showEndAlertDialog();

    // The one way the stored profile changes (see UserData::update).
    static void updateUserData(int levelDelta, int expDelta, int coinsDelta, int jewelsDelta,
                               int lifePointsDelta);

    // The play scene answers these; the frame uses them to pause a play that is still running
    // when the app goes away and comes back, or before it asks whether to end.
    virtual bool isPlayScene() const { return false; }
    virtual bool isTimeup() const { return true; }
    virtual bool gamePause() { return false; }

    // Depth at which the next dialog opens on this scene. It starts again at kModalZOrderStart
    // at the scene's first entry; a dialog takes the current value, adds one while it is open
    // and gives it back when it closes, so a follow-up dialog always opens above the one that
    // opened it and every dialog stays below the loading screens and the ending overlay.
    int& modalZOrderCounts() { return modalZOrderCounts_; }
    // The counter of the scene on screen, which dialogs count on; with no game scene on screen
    // (a bare engine scene), one kept for that case.
    static int& currentModalZOrderCounts();

    // The scene order this scene follows (see AppRoutes); an empty table until one is given.
    void setAppRoutes(const AppRoutes* routes) { appRoutes_ = routes; }
    const AppRoutes& appRoutes() const;

    bool isLoadingFullScreenOutDone() const { return isLoadingFullScreenOut; }
    int getLoadingMiniScreenCount() const { return loadingMiniScreenCount; }
    bool hasEntered() const { return isEntered; }
    static bool isEndButtonClicked() { return clickedEndButtonFlag; }
    // The app never takes the confirmation back; a new run in the same process (a test) does.
    static void clearEndButtonFlag() { clickedEndButtonFlag = false; }

    void onEnterTransitionDidFinish() override;

    bool init() override;

  protected:
    GameScene_Base();
    ~GameScene_Base() override;

    std::string textureAtlasName;
    bool isLoadingFullScreenOut = false;
    int loadingMiniScreenCount = 0;
    bool isEntered = false;
    engine::AudioSystem::EffectId nowLoadingSoundId = 0;
    engine::Scene* nextScene = nullptr;

  private:
    void startBears();
    void startPanelExit(engine::Node* screen, const std::function<void()>& callback);
    void showTip();

    const AppRoutes* appRoutes_ = nullptr;
    int modalZOrderCounts_ = kModalZOrderStart;
    static GameScene_Base* _instance;
    static bool clickedEndButtonFlag;
};
