#pragma once

#include <functional>

#include "game/play/GameScoreData.h"

namespace engine {
class Scene;
}

// Where a finished play goes once the server has taken its score: the menu scene on its score
// page, made by the menu's factory. The menu registers the factory; without one the play scene
// stays on screen after the profile is credited.
namespace GameMainSceneSubmission {

using MenuSceneFactory = std::function<engine::Scene*(const GameScoreData& record)>;
void setMenuSceneFactory(MenuSceneFactory factory);
const MenuSceneFactory& menuSceneFactory();

}  // namespace GameMainSceneSubmission
