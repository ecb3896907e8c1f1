#pragma once

#include <string>
#include <vector>

// The game's own flags, read from the arguments the engine's command line did not know.
struct GameFlags {
    std::string start;      // named scene to open ("" for the default)
    std::string items;      // items chosen for a play opened directly ("0,5")
    bool autoplay = false;  // the bot plays through touches (the screens, then the play)
    std::string dumpScene;  // the running scene's visible node tree, written at exit
    int loops = 0;          // under --autoplay: plays after which the program ends (0: never)
};

struct GameFlagsResult {
    bool ok = true;
    std::string error;  // when not ok: what was wrong, in one line
    GameFlags flags;
};

GameFlagsResult parseGameFlags(const std::vector<std::string>& args);

// The game's lines of the usage text, with the scene names --start knows.
std::string gameFlagsUsage(const std::vector<std::string>& sceneNames);
