/*
 * Gives the route table to those direct children of a scene that are game layers; deeper nodes are
 * not searched.
 */
#include "game/app/AppRoutes.h"

#include "engine/scene/Scene.h"

engine::Scene* AppRoutes::hand(engine::Scene* scene) const {
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<GameScene_Base*>(child)) layer->setAppRoutes(this);
    }
    return scene;
}
