#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/app/GameScene_Base.h"
#include "game/app/ItemSetInfo.h"
#include "game/play/GameMainModel.h"
#include "game/play/GameScoreData.h"
#include "game/play/PlayChainLineView.h"
#include "game/play/PlayEffectPools.h"
#include "game/play/PlayRoutes.h"

class b2World;
class b2Body;
class RandomSource;
class CustomPhysicsSprite;
class GameMainUserController;

namespace engine {
class DrawNode;
class EventListenerTouchOneByOne;
class Node;
class ProgressTimer;
class Scene;
class Sprite;
namespace ui {
class Button;
class LoadingBar;
class Text;
class TextBMFont;
}  // namespace ui
}  // namespace engine

// The scene of one play: the physics jar, the ball sprites and their pools, the frame loop
// that keeps sprites and model in step, the chain line and vanish effects, and the flow from
// READY to TIME UP, the last bonus and the results.
class GameMainScene : public GameScene_Base {
  public:
    static constexpr const char* kTextureAtlasName = "GameMainScene";
    static constexpr int kBallStockSize = 60;

    // The play scene inside a new engine scene (autoreleased), following `routes`. The game
    // reaches it through its play route (AppRoutes::play), which fills the routes.
    static engine::Scene* createSceneWithItemSelectedState(
        SceneType sceneType, const ItemSelectedState& itemSelectedState, PlayRoutes routes);
    // The layer alone (autoreleased); `random` pins the model's draws (null: the system's).
    static GameMainScene* createWithItemSelectedState(
        const ItemSelectedState& itemSelectedState, std::shared_ptr<RandomSource> random = nullptr,
        PlayRoutes routes = {});
    static GameMainScene* getInstance();

    GameMainScene();
    ~GameMainScene() override;
    using GameScene_Base::init;
    bool init(const ItemSelectedState& itemSelectedState, std::shared_ptr<RandomSource> random);

    // Scene-frame hook, called once the play sheet has loaded.
    void sceneSetting(const std::string& name) override;

    // Start-up steps.
    void initPhysics();
    void createUI();
    void createPools();
    void createBallsInInit();
    void startGame();

    // The frame loop and the ball-list synchronisation.
    void update(float dt) override;
    void checkBalls();
    void createBall(const GameMainModel::BallInfo& ballInfo);
    void pushBallIntoPool(CustomPhysicsSprite* sprite);
    void changeTextureOfBall(const GameMainModel::BallInfo& ballInfo, int textureType);

    const std::vector<engine::RefPtr<CustomPhysicsSprite>>& getBallsList() const {
        return ballsList;
    }
    const std::vector<engine::RefPtr<CustomPhysicsSprite>>& getBallsStock() const {
        return ballsStock;
    }
    CustomPhysicsSprite* getBallAtId(int id) const;
    b2World* getWorld() const { return world.get(); }
    engine::Node* getDust() const { return dust; }
    GameMainUserController& getController() const { return *controller; }
    GameMainModel& getModel() const;
    const ItemSelectedState& getItemSelectedState() const { return itemSelectedState; }

    // Containers the ball animations use.
    engine::Node* getUI() const { return ui; }
    engine::Node* getBallsContainer() const { return ballsContainer; }
    engine::Node* getEffectsContainer() const { return effectsContainer; }
    engine::Node* getPreBallsContainer() const { return preBallsContainer; }

    // The effect nodes the animations borrow (see PlayEffectPools).
    PlayEffectPools& pools() { return pools_; }

    // Chain line, vanish effects, pop-ups, coins, combo, fever gauge.
    void drawLineOnSelectedBalls();
    void setDestroyBallsAnimation(const GameMainModel::BallInfoList& records,
                                  const std::vector<CustomPhysicsSprite*>& sprites);
    void checkPointsAndPopup(float x, float y, float delay, int message);
    void DelaySetTotalPoints(int points);
    void updateTotalPoints(float dt);
    void flyCoinsAnimation(float delay, int count, engine::Vec2 from, bool randomSpeed);
    void checkCombo();
    void setChainUI();

    // Play flow.
    void checkExtendTime();
    void createCountDown();
    void animation_READY();
    void openCountDown();
    void animation_GO();
    void addEventListenerAtBallsArea();
    void removeEventListenerAtBallsArea();
    void checkTime();
    void checkCenter();
    void animationDustBlur();
    void checkChainPoints();
    void setBonusModeIn();
    void setBonusModeOut();
    void checkEnableSpecialWeapon();
    void touchEvent_specialWeaponButton(engine::Ref* sender, int type);
    void touchEvent_pauseButton(engine::Ref* sender, int type);
    void setSpecialWeaponAnimation();
    bool gamePause() override;
    void gameContinue();
    void gameConfirmContinue();
    void gameExtend();
    void gameDontExtend();
    void timeUp();
    void animation_TIMEUP();
    void lastBonusCheck();
    void animation_LASTBONUS();
    // Leaves the play for the menu (the pause dialog's give-up and the results hand-off).
    void gotoGameMenuScene(MenuPageType pageType);
    bool isTimeup() const override { return isTimeUp; }
    bool isPlayScene() const override { return true; }
    void disabledFooterButtons();
    void enabledFooterButtons();

    // Results.
    void calculateFinalScore();
    // The ranking-up search on the cached ranking and the score submission (virtual so that
    // tests can keep a play off the network).
    virtual void checkRankingUp(GameScoreData& record, int finalScore);
    virtual void sendDataAfterClear(const GameScoreData& record, int finalScore);
    void onGameClearRequestCompleted(rapidjson::Document& reply, GameScoreData record);
    bool hasResults() const { return hasResults_; }
    const GameScoreData& getResults() const { return results_; }

    // Where this play hands over: menu, dialogs, results (see PlayRoutes).
    PlayRoutes& routes() { return routes_; }
    const PlayRoutes& routes() const { return routes_; }

    // Read-only views of the flow for tests and the bot.
    bool getIsUpdateSuspended() const { return isUpdateSuspended; }
    bool getIsPlaying() const { return isPlaying; }
    bool getIsPhysicsStopped() const { return isPhysicsStopped; }
    bool getIsModelStopped() const { return isModelStopped; }
    bool getIsFeverShown() const { return isFeverShown; }
    bool getIsLastBonusStarted() const { return isLastBonusStarted; }
    bool isTouchListenerAttached() const { return touchListener != nullptr; }
    int getDisplayedSeconds() const { return displayedSeconds; }
    engine::ui::Button* getSpecialWeaponButton() const { return specialWeaponButton; }
    engine::ui::Button* getPauseButton() const { return pauseButton; }
    int alert30Plays() const { return alert30Plays_; }

  private:
    engine::Node* find(const std::string& path) const;
    void clearBodies();
    void startShake();
    void stopShake();
    void playEffect(const char* name);
    void setFooterButtonsTouch(bool enabled);
    void presetDialogs();

    std::shared_ptr<GameMainUserController> controller;
    PlayRoutes routes_;
    ItemSelectedState itemSelectedState;
    std::unique_ptr<b2World> world;
    b2Body* jarBody = nullptr;

    std::vector<engine::RefPtr<CustomPhysicsSprite>> ballsList;
    std::vector<engine::RefPtr<CustomPhysicsSprite>> ballsStock;
    PlayEffectPools pools_;
    std::vector<CustomPhysicsSprite*> vanishSprites_;  // scratch of checkBalls, kept between frames

    bool isUpdateSuspended = true;
    bool isPlaying = false;
    bool isPhysicsStopped = false;
    bool isModelStopped = false;
    bool isTimeUp = false;
    bool isFeverShown = false;
    bool isLastBonusStarted = false;
    bool isSpecialWeaponFired = false;
    bool isCenterShown = false;
    int displayedSeconds = 0;
    engine::Vec2 specialWeaponButtonPosition;

    int lastTotalPoints = 0;
    int gainedPoints = 0;
    int displayedPointsTarget = 0;
    int pointsCountUpStep = 1;
    float shownFeverPercent = 0;
    int shownComboCounts = 0;
    std::vector<engine::RefPtr<CustomPhysicsSprite>> specialWeaponVictims;

    // Nodes of the layout, found once by createUI (null where the layout lacks one).
    engine::Node* root = nullptr;
    engine::Node* ui = nullptr;
    engine::Node* bg = nullptr;
    engine::Node* ballsContainer = nullptr;
    engine::Node* effectsContainer = nullptr;
    engine::Node* preBallsContainer = nullptr;
    engine::Node* dust = nullptr;
    engine::Sprite* dustBlur = nullptr;
    engine::ui::Text* timerText = nullptr;
    engine::Node* timerNode = nullptr;  // the clock text, whichever text kind the layout uses
    engine::Node* headerWaves = nullptr;
    engine::Node* footerWaves = nullptr;
    engine::Node* timeAlert = nullptr;
    engine::ProgressTimer* timerRing = nullptr;
    engine::ui::TextBMFont* totalPointsText = nullptr;
    engine::ui::Text* coinsCountText = nullptr;
    engine::ui::LoadingBar* chainGauge = nullptr;
    engine::Sprite* chainLight = nullptr;
    engine::ui::Button* specialWeaponButton = nullptr;
    engine::ProgressTimer* specialWeaponRing = nullptr;
    engine::ui::Button* pauseButton = nullptr;
    PlayChainLineView chainLineView_;
    engine::Node* comboText = nullptr;
    engine::Node* specialWeaponBear = nullptr;
    engine::Node* specialWeaponCutIn = nullptr;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;  // retained while attached

    GameMainModel::GameStatus shownStatus_ = GameMainModel::GameStatus::Ready;
    bool shaking_ = false;
    bool uiBuilt_ = false;
    bool startPending_ = false;
    bool hasResults_ = false;
    int alert30Plays_ = 0;
    static constexpr float kTimerPopSeconds = 0.3f;
    float timerPopElapsed_ = kTimerPopSeconds;
    GameScoreData results_;
    static GameMainScene* instance_;
};
