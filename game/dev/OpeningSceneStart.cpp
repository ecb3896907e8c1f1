// `--start opening`: the launch's own first scene by name too, so that the usage text lists it
// and a run can name it explicitly.
#include "game/dev/SceneRegistry.h"
#include "game/scenes/OpeningScene.h"

namespace {

const SceneRegistration kRegistration("opening", [](const AppRoutes& routes) {
    return OpeningScene::createScene(routes);
});

}  // namespace
