#pragma once

#include <functional>
#include <vector>

#include "game/play/AutoPlayer.h"
#include "game/play/AutoPlayerPlan.h"
#include "game/play/GameMainModel.h"

// The bot's executing half for a play without a screen: carries plans out through the
// model's own operations and stands in for the play scene, feeding the frame step with
// positions of its own (the balls on a grid by list order, neighbours 100 pixels apart) and
// taking the vanish list and the new-ball count every frame as the scene does.
class AutoPlayerModelRunner {
  public:
    struct Options {
        bool takeContinue = false;          // buy the one continue at the first time up
        float frameSeconds = 1.0f / 60.0f;  // frame time handed to the model
        // A quick player's pace: a fifth of a second from ball to ball, and a moment to look
        // for the next chain.
        float secondsPerMove = 0.2f;
        float thinkSeconds = 0.8f;
        int maxFrames = 1000000;  // a play that runs longer is abandoned
    };

    struct Result {
        bool reachedResults = false;
        int totalPoints = 0;
        int coins = 0;
        int chainsReleased = 0;  // chains of two or more balls
        int chainBalls = 0;      // balls in those chains
        int chainsErased = 0;
        int rareHoneysTapped = 0;
        int weaponsFired = 0;
        int shuffles = 0;
        int continues = 0;
        int lastBonusEffects = 0;
        int refusedTouches = 0;  // touches the model turned down while the clock ran
        int frames = 0;

        double averageChainLength() const {
            return chainsReleased == 0 ? 0.0 : static_cast<double>(chainBalls) / chainsReleased;
        }
    };

    // Sees every frame as the scene would at its start: the records just handed over and the
    // number of balls created since the previous frame.
    using FrameObserver = std::function<void(
        const GameMainModel&, const GameMainModel::BallInfoList& vanished, int added)>;

    AutoPlayerModelRunner(GameMainModel& model, AutoPlayer planner, Options options);
    AutoPlayerModelRunner(GameMainModel& model, AutoPlayer planner)
        : AutoPlayerModelRunner(model, planner, Options{}) {}

    void setFrameObserver(FrameObserver observer) { observer_ = std::move(observer); }

    // One frame: hand over the vanish list and the new-ball count, then the frame step.
    void frame();
    // Lets `seconds` of frames pass; false when the time ran out meanwhile.
    bool wait(float seconds);
    // Carries a plan out; false when it was cut short (refused touch, time up).
    bool execute(const AutoPlayerPlan& plan);
    // Plays on to the results: chains until time up, the continue when asked for, and the
    // last bonus to its end.
    Result playToResults();

    const Result& result() const { return result_; }

  private:
    bool timeIsUp() const;
    void touchEnded();

    GameMainModel& model_;
    AutoPlayer planner_;
    Options options_;
    FrameObserver observer_;
    std::vector<GameMainModel::BallPosition> positions_;
    Result result_;
};
