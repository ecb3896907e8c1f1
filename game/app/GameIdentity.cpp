/*
 * Fills in the engine's identity record, taking the window title from GameApp and the version from
 * the build, with a default when the build defines none.
 */
#include "game/app/GameIdentity.h"

#include "game/app/GameApp.h"

// The project's version, given by the build.
#ifndef QUORVEL_VERSION
#define QUORVEL_VERSION ""
#endif

engine::AppIdentity gameIdentity() {
    engine::AppIdentity id;
    id.name = "quorvel";
    id.dataFolder = "quorvel";
    id.fontFile = "quorvel-round.ttf";
    id.windowTitle = GameApp::kWindowTitle;
    id.version = QUORVEL_VERSION;
    return id;
}
