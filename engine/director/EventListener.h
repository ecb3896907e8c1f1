#pragma once

#include <functional>

#include "engine/core/Ref.h"

namespace engine {

class Node;
class Touch;

// What a listener callback is told about the delivery in progress.
class Event {
  public:
    explicit Event(Node* target) : target_(target) {}
    // The node the listener was registered for.
    Node* getCurrentTarget() const { return target_; }
    // Stops delivery to listeners behind this one.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

  private:
    Node* target_;
    bool stopped_ = false;
};

class EventListener : public Ref {
  public:
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Set while the listener sits in a dispatcher.
    bool isRegistered() const { return registered_; }
    Node* getTarget() const { return target_; }

  private:
    friend class EventDispatcher;
    bool enabled_ = true;
    bool registered_ = false;
    Node* target_ = nullptr;
};

// One finger at a time per listener: onTouchBegan decides whether the listener claims the
// touch; only a claimant hears the touch's moves and its end. A swallowing claimant keeps
// the touch from the listeners behind it.
class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();
    // A new, unregistered listener with the same callbacks (one listener serves one node).
    EventListenerTouchOneByOne* clone() const;

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

  private:
    friend class EventDispatcher;
    bool swallow_ = false;
};

enum class KeyCode { Back, Menu, Other };

// Keys of the device: the back key (Esc on the desktop).
class EventListenerKeyboard : public EventListener {
  public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

}  // namespace engine
