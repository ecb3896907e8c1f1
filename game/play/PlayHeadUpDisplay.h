#pragma once

#include <functional>

namespace engine {
class Node;
class ProgressTimer;
class Sprite;
namespace ui {
class LoadingBar;
class TextBMFont;
}  // namespace ui
}  // namespace engine

// What the play shows around the jar, as the model's figures change: the clock (its text with a
// pop each second, the radial ring, the blink of the last five seconds), the fever gauge (its
// bar, the blinking light, the waves that slide while fever lasts), the score that counts up
// towards what the pop-ups have delivered, and the coins counter that goes up as each flying
// coin lands. It reads nothing itself; the play scene tells it what to show, every frame or on
// its events, and decides what a figure means for the play (the 30-second sound, time up).
class PlayHeadUpDisplay {
  public:
    using Finder = std::function<engine::Node*(const char* path)>;

    // Finds its nodes below the play's UI root (a missing one is left out) and shows the full
    // clock, an empty gauge and zero score and coins.
    void create(const Finder& find, int defaultTimeLeft);
    // The figures the play starts from, before its screen is built.
    void startAt(int seconds, int points);
    // Stops what runs on its own (the gauge light) when the play goes.
    void stop();

    // The clock at `left` of `full` seconds, its pop stepped by `dt`; true when a new whole
    // second is shown.
    bool showClock(float left, float full, float dt);
    // The clock after extra time was given: `left` of the `atStart` seconds, with a bounce.
    void showExtendedClock(float left, float atStart);
    void hideTimeAlert();
    int displayedSeconds() const { return displayedSeconds_; }

    // The score counts up to `score` in about a second from what it shows now.
    void aimScoreAt(int score);
    // What the score may count up to: raised when a pop-up lands, never lowered.
    void raiseScoreTarget(int points);
    // One step of the count (every frame).
    void countScoreUp();
    // The score text the pop-ups fly to (null when the layout lacks it).
    engine::ui::TextBMFont* scoreText() const { return totalPointsText_; }

    // A flying coin has reached the counter.
    void addLandedCoin();

    // The gauge at `percent`; the waves follow it while fever is shown, and outside fever a
    // change blinks the light.
    void showFeverGauge(float percent, bool feverShown);
    void showFeverIn();
    void showFeverOut(float percent);

  private:
    static constexpr float kTimerPopSeconds = 0.3f;

    engine::Node* timer_ = nullptr;  // the clock text, whichever text kind the layout uses
    engine::ProgressTimer* timerRing_ = nullptr;
    engine::Node* timeAlert_ = nullptr;
    engine::ui::TextBMFont* totalPointsText_ = nullptr;
    engine::Node* coinsCount_ = nullptr;
    engine::ui::LoadingBar* chainGauge_ = nullptr;
    engine::Sprite* chainLight_ = nullptr;
    engine::Node* headerWaves_ = nullptr;
    engine::Node* footerWaves_ = nullptr;

    int displayedSeconds_ = 0;
    float timerPopElapsed_ = kTimerPopSeconds;
    int displayedPointsTarget_ = 0;
    int pointsCountUpStep_ = 1;
    float shownFeverPercent_ = 0;
};
