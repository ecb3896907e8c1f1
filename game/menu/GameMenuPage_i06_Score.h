#pragma once

#include "game/menu/GameMenuPage_Base.h"
#include "game/play/GameScoreData.h"

// The result of the play just finished: the final score with its bonuses, the experience and
// coins earned, the weekly and all-time high scores; from here the player plays again or
// goes to the ranking.
class GameMenuPage_i06_Score : public GameMenuPage_Base {
  public:
    static constexpr float kBeeStagger = 0.4f;
    static constexpr float kBeeHalfFlight = 2.0f;

    static GameMenuPage_i06_Score* createWithMenuScene(GameMenuScene* menuScene);

    void createUI() override;
    void setScore(const GameScoreData& record);
    void touchEvent_retryButton(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchEvent_closeButton(engine::Ref* sender, engine::ui::TouchEventType type);

  private:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    GameMenuPage_i06_Score() = default;

    void startBees();
};
