#pragma once

#include <string>

namespace engine {
class Node;
}

// The bot's part in the play's dialogs: like a finger, it presses the continue dialog's extend
// or cancel button once the dialog has landed, through the host's touch injection. Chosen by
// QUORVEL_AUTOPLAY_CONTINUE=take|decline; without it, a play under --autoplay declines and any
// other run leaves the dialogs to the person playing.
namespace AutoPlayDialogs {

enum class Choice { None, Take, Decline };

// Called once at program start with whether --autoplay was given.
void install(bool autoplay);
Choice choiceFromText(const char* text);
// The per-frame step on the play on screen (installed at program start).
void onFrame();
// The button the bot presses now for the choice, or null when none is ready.
engine::Node* buttonToPress(Choice choice);

}  // namespace AutoPlayDialogs
