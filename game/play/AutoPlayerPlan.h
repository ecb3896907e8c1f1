#pragma once

#include <vector>

// What the bot means to do next, as a finger would do it. The same plan can be carried out
// on the rules model directly or, later, as real touches on the play screen.
struct AutoPlayerStep {
    enum class Kind {
        TouchDown,           // put the finger down on ball `ballId`
        MoveTo,              // slide the finger onto ball `ballId`
        Release,             // lift the finger
        HoldHole,            // press the hole for `seconds`, then lift
        PressSpecialWeapon,  // tap the special weapon button
    };
    Kind kind = Kind::Release;
    int ballId = -1;
    float seconds = 0.0f;
};

struct AutoPlayerPlan {
    std::vector<AutoPlayerStep> steps;

    bool empty() const { return steps.empty(); }
};
