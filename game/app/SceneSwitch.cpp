/*
 * Returns a scene's extra switch reference and puts touch-blocking listeners on nodes, keeping no
 * state of its own.
 */
#include "game/app/SceneSwitch.h"

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/EventListener.h"
#include "engine/scene/Scene.h"

namespace SceneSwitch {

namespace {
constexpr unsigned kHeldByDirector = 2;
}

void dropSwitchReference(engine::Scene* running) {
    // A count of 3 drops to 2; at 2 or below nothing is released, since that would take a
    // reference the director holds.
    if (running && running->getReferenceCount() > kHeldByDirector) running->release();
}

void swallowAllTouches(engine::Node* node) {
    if (!node) return;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addListenerWithSceneGraphPriority(
        listener, node);
}

}  // namespace SceneSwitch
