#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"
#include "game/menu/LifePointsRecovery.h"

// The menu's life points: keeps the stored count and recovery threshold up to date while the
// menu is open, draws the points and the countdown on all three pages, spends a point when a
// play starts, and reports every change of the count to the server.
class GameMenuLifePointsChecker : public engine::Node {
  public:
    static constexpr int kSwallowLayerZ = 2147483646;
    static constexpr int kIconsPerPanel = 5;

    static GameMenuLifePointsChecker* create();
    bool init() override;

    // The display nodes of the ranking, item select and score pages, in that order; catches
    // up on recovery, draws, and starts the timer when the count is below full.
    void setLifePointsUIs(engine::Node* rankingPanel, engine::Node* rankingTime,
                          engine::Node* itemPanel, engine::Node* itemTime, engine::Node* scorePanel,
                          engine::Node* scoreTime);
    void setLifePointsInit(int count);
    void updateDisplay();
    void update(float dt) override;

    // Spends one point for a play: with none left `onEmpty` runs and nothing is sent;
    // otherwise the count drops once the server has taken the report, then `onSpent` runs.
    void useLifePoint(std::function<void()> onSpent, std::function<void()> onEmpty);

    static void sendLifeChangeRequest(const std::string& userId, int change, int countAfter,
                                      const std::string& reason);
    static void sendLifeChangeRequestAndCallBack(const std::string& userId, int change,
                                                 int countAfter, const std::string& reason,
                                                 std::function<void()> handler);

    bool isTimerRunning() const { return timerRunning_; }
    int getNextRecoveryOffset() const { return timer_.offset(); }
    int getRecoveryBase() const { return timer_.base(); }
    engine::Node* getPanel(int page) const { return panels_[page]; }
    engine::Node* getTimeLabel(int page) const { return times_[page]; }

  private:
    void startTimer(int base);
    void stopTimer();
    void setAllTimes(const char* text);
    void showIcon(int index, bool shown);
    void onLifePointSpent(int countAfter, const std::function<void()>& onSpent);
    void runSpendingAnimation(int countAfter);

    engine::Node* panels_[3] = {nullptr, nullptr, nullptr};
    engine::Node* times_[3] = {nullptr, nullptr, nullptr};
    LifePointsRecovery::Timer timer_;
    bool timerRunning_ = false;
    int shownRemaining_ = -1;
};
