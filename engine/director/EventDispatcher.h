#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/director/EventListener.h"
#include "engine/director/Touch.h"

namespace engine {

class Node;
class Scene;

// Delivers touches to listeners in scene-graph priority: the node drawn front-most first
// (the reverse of drawing order). Listeners of hidden nodes, or of nodes outside the
// running scene, hear nothing.
class EventDispatcher {
  public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The dispatcher keeps a reference to the listener until it is removed.
    void addListenerWithSceneGraphPriority(EventListenerTouchOneByOne* listener, Node* target);
    void addListenerWithSceneGraphPriority(EventListenerKeyboard* listener, Node* target);
    void removeEventListener(EventListener* listener);
    void removeListenersForTarget(Node* target);
    void removeAllListeners();
    bool hasListenersFor(const Node* target) const;

    // point is in design units (see Director::convertToGL).
    void dispatchTouch(TouchPhase phase, int id, Vec2 point);
    // Cancels every touch in progress (scene switch, focus loss).
    void cancelAllTouches();
    void dispatchBackKey();

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

  private:
    struct Claim {
        RefPtr<Touch> touch;
        std::vector<RefPtr<EventListenerTouchOneByOne>> listeners;
    };

    void collectInDrawOrder(Node* node);
    Claim* findClaim(int id);
    void unregister(EventListener* listener);

    std::vector<RefPtr<EventListenerTouchOneByOne>> touchListeners_;
    std::vector<RefPtr<EventListenerKeyboard>> keyListeners_;
    std::vector<Claim> claims_;
    std::vector<Node*> order_;  // scratch: nodes with listeners, in draw order
    // Scratch of a moving touch: its listeners, copied before their callbacks run.
    std::vector<RefPtr<EventListenerTouchOneByOne>> movedListeners_;
    bool enabled_ = true;
};

}  // namespace engine
