#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
class Scene;
}  // namespace engine

// The bot's hands outside the play: on every screen it presses the buttons a player would,
// found by their node paths from the running scene, through the host's touch injection only,
// and only once the button has come to rest and can be touched (so every screen's own
// animations have played). The play itself is left to the play's bot.
//
// What it presses is a table: one small table of steps per screen (ScreenDriverSteps.h), so
// each screen adds its own rows. A step names its screen, an optional condition, the node to
// press and, for a web view, the link on its page to tap.
namespace ScreenDriver {

struct Screen {
    std::string name;
    // Whether this screen is the one in front (screens are asked in order, the first that
    // answers yes is the one driven).
    std::function<bool(engine::Scene* running)> isShown;
};

struct Step {
    std::string screen;
    std::string what;            // said on the output when pressed: "autoplay: <screen>: <what>"
    std::function<bool()> when;  // empty: always
    std::string node;            // name path from the running scene
    std::string link;            // for a web view: the address of the link to tap
    // Done instead of the press, once the target has come to rest (the end of a run).
    std::function<void()> act = {};
    // Finds the node instead of `node`, for a target no fixed path names (a row of a list).
    std::function<engine::Node*(engine::Scene* running)> find = {};
};

struct Table {
    std::vector<Screen> screens;
    std::vector<Step> steps;
};

// Starts driving with the table (on every frame of the director); nothing without --autoplay.
// loops: plays after which the program ends (0: never); items: those chosen for each play.
void install(bool autoplay, int loops, const std::string& items);
void install(Table table);
void uninstall();

// One frame's work (installed on the director; tests call it directly).
void onFrame();

// The point (world space) a step would touch now, or false when its target is not there,
// not touchable or not on screen.
bool targetPoint(engine::Scene* running, const Step& step, float& x, float& y);
// The screen in front, or "" when none of the table's screens is.
std::string currentScreen(engine::Scene* running);

}  // namespace ScreenDriver
