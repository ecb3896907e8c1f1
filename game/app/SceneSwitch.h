#pragma once

namespace engine {
class Node;
class Scene;
}  // namespace engine

// Small pieces of the scene frame shared by the base scene and the program's shutdown.
namespace SceneSwitch {

// A scene reached through gotoNextScene carries one reference beyond the two the director
// holds while it runs; it is given back when that scene is switched away from (or when the
// program ends on it). Scenes without it are left alone.
void dropSwitchReference(engine::Scene* running);

// A listener on the node that claims and swallows every touch, so nothing below it can be
// touched while it is visible.
void swallowAllTouches(engine::Node* node);

}  // namespace SceneSwitch
