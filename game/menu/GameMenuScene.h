#pragma once

#include <rapidjson/document.h>

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Widget.h"
#include "game/app/GameScene_Base.h"
#include "game/dialogs/GameMenuScenePanels.h"
#include "game/menu/GameMenuSceneRoutes.h"
#include "game/play/GameScoreData.h"

class GameMenuLifePointsChecker;
class GameMenuPage_Base;
class GameMenuPage_g00_Ranking;
class GameMenuPage_h00_ItemSelect;
class GameMenuPage_i06_Score;

namespace engine {
class Scene;
}

// The hub between plays: the header with level, experience, coins and jewels, the three
// pages of which one shows at a time, the life-point timer, the dialogs due at entry, and the
// start of a play.
class GameMenuScene : public GameScene_Base, public GameMenuScenePanels {
  public:
    static constexpr const char* kTextureAtlasName = "GameMenuScene";
    static constexpr const char* CHECK_OPEN_FLAG_FOR_RESULT_LAST_WEEKLY_RANKING =
        "checkOpenFlagForModalLayer_f00_ResultOfLastWeeklyRanking";
    static constexpr float kCreateUIDelay = 0.3f;
    static constexpr float kPlayDelay = 2.2f;
    // The header numbers' normal colour, and the colour of a plus button that is dead.
    static constexpr engine::Color3B kBrown{147, 107, 68};
    static constexpr engine::Color3B kGrey{96, 96, 96};
    static constexpr engine::Color3B kRed{230, 40, 40};

    static engine::Scene* createSceneWithPageType(SceneType sceneType, MenuPageType pageType,
                                                  GameMenuSceneRoutes routes = {});
    static engine::Scene* createSceneWithPageType(SceneType sceneType, MenuPageType pageType,
                                                  const GameScoreData& scoreData,
                                                  GameMenuSceneRoutes routes = {});
    // The layer alone (autoreleased).
    static GameMenuScene* create(SceneType sceneType, MenuPageType pageType,
                                 const GameScoreData& scoreData, GameMenuSceneRoutes routes);

    GameMenuScene();
    ~GameMenuScene() override;
    using GameScene_Base::init;
    bool init(SceneType sceneType, MenuPageType pageType, const GameScoreData& scoreData,
              GameMenuSceneRoutes routes);

    void sceneSetting(const std::string& name) override;
    void createUI();
    void initSetPanels();
    void immediateOpenModalLayers();
    void switchPages(MenuPageType pageType);
    void checkOpenFlagForModalLayer_f00_ResultOfLastWeeklyRanking();
    void openModalLayer_f00_ResultOfLastWeeklyRanking() { requestRankingData(); }
    void requestRankingData();
    void onOldRankingCompleted(rapidjson::Document& reply);

    void updateUserDataAndPanels(int level, int exp, int coins, int jewels,
                                 int lifePoints) override;
    void resetZOrderForHeaderPanels();
    void reZOrderForCoinsPanel(int zOrder, bool enabled) override;
    void reZOrderForJewelsPanel(int zOrder, bool enabled) override;

    void checkLifePoints();
    void emptyLifePoints();
    void gotoGameMainScene();

    void setStatusUpAnimations();
    void statusUpAnimations();
    void endStatusUpAnimations();

    void openModalLayer_o00_ExchangeJewelsForCoins();
    void openModalLayer_p00_PurchaseJewels();
    void openModalLayer_l03_EmptyLifePoints();
    void openModalLayer_b00_Tutorial();
    void openModalLayer_e00_Information();
    void touchEvent_coinsPlusButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_jewelsPlusButton(engine::Ref* sender, engine::ui::TouchEventType type);

    // Opens a dialog of the routes on "GameMenuScene_UI" at the current dialog depth; false
    // (and nothing opens) when the route is empty or the interface is not built yet.
    bool openDialog(const GameMenuSceneRoutes::Opener& opener);

    const GameMenuSceneRoutes& getRoutes() const { return routes_; }
    SceneType getSceneType() const { return sceneType; }
    MenuPageType getPageType() const { return pageType; }
    const GameScoreData& getScoreData() const { return scoreData; }
    bool getIsInformationDue() const { return isInformationDue; }
    bool getIsStatusUpAnimationsStarted() const { return isStatusUpAnimationsStarted; }
    bool isUIBuilt() const { return ui_ != nullptr; }
    // Start has spent its life point and the play follows after the short pause.
    bool isLeavingForPlay() const;
    GameMenuPage_Base* getPresentPage() const { return presentPage; }
    GameMenuLifePointsChecker* getLifePointsChecker() const { return lifePointsChecker; }
    GameMenuPage_g00_Ranking* getRankingPage() const { return rankingPage_; }
    GameMenuPage_h00_ItemSelect* getItemSelectPage() const { return itemSelectPage_; }
    GameMenuPage_i06_Score* getScorePage() const { return scorePage_; }
    // "GameMenuScene_UI" and lookups below it.
    engine::Node* getUI() const { return ui_; }
    engine::Node* find(const std::string& path) const;

  private:
    void scheduleWeeklyCheck();
    GameMenuPage_Base* pageFor(MenuPageType type) const;
    void refreshHeaderNumbers();

    SceneType sceneType = SceneType::Title;
    MenuPageType pageType = MenuPageType::Ranking;
    GameScoreData scoreData;
    bool isInformationDue = false;
    GameMenuPage_Base* presentPage = nullptr;
    bool isStatusUpAnimationsStarted = false;
    GameMenuLifePointsChecker* lifePointsChecker = nullptr;

    GameMenuSceneRoutes routes_;
    engine::Node* ui_ = nullptr;
    GameMenuPage_g00_Ranking* rankingPage_ = nullptr;
    GameMenuPage_h00_ItemSelect* itemSelectPage_ = nullptr;
    GameMenuPage_i06_Score* scorePage_ = nullptr;
    bool entryDialogsPending_ = false;
};
