#pragma once

#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/director/Touch.h"
#include "game/play/AutoPlayer.h"
#include "game/play/AutoPlayerPlan.h"

class GameMainScene;

// Plays the play scene with the rules bot's plans, as a finger would: touches go through the
// engine's input path (touch down on a ball, moves along the chain, lift; the hole pressed
// and held; a tap on the special weapon button). It reads the model only to plan.
class AutoPlayDriver {
  public:
    // Delivers one touch at a point in design (world) units.
    using TouchSink = std::function<void(engine::TouchPhase phase, engine::Vec2 designPoint)>;

    struct Pace {
        int framesPerMove = 6;   // from ball to ball
        int framesToThink = 20;  // between chains
        int framesOfTap = 3;     // finger down on a button
    };

    AutoPlayDriver(TouchSink sink, Pace pace);
    explicit AutoPlayDriver(TouchSink sink) : AutoPlayDriver(std::move(sink), Pace{}) {}

    // Once per frame, before the frame's input is delivered.
    void onFrame(GameMainScene* scene);

    int touchesSent() const { return touches_; }
    int plansStarted() const { return plans_; }
    bool isFingerDown() const { return fingerDown_; }

  private:
    bool canPlay(GameMainScene* scene) const;
    bool pointOfBall(GameMainScene* scene, int id, engine::Vec2& out) const;
    void send(engine::TouchPhase phase, engine::Vec2 point);
    void lift();

    TouchSink sink_;
    Pace pace_;
    AutoPlayer planner_;
    AutoPlayerPlan plan_;
    std::size_t step_ = 0;
    int wait_ = 0;
    int holdFrames_ = 0;
    bool fingerDown_ = false;
    engine::Vec2 finger_;
    int touches_ = 0;
    int plans_ = 0;
};
