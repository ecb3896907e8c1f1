#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/director/EventListener.h"
#include "engine/scene/Node.h"

namespace engine {
class Touch;
}

namespace engine::ui {

enum class TouchEventType { Began, Moved, Ended, Canceled };

// Where a picture comes from: a frame of a loaded sprite sheet, or a file.
enum class TextureResType { Local, Plist };

// A node that takes touches. A widget reacts only while it and every widget above it is
// enabled and every node above it is visible; it then claims a touch that lands inside its
// rectangle (and inside any clipping container above it), follows it, and reports began,
// moved, ended (released inside) or canceled (released outside, or taken over by a scrolling
// container) to its listener.
class Widget : public Node {
  public:
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    Widget();
    ~Widget() override;
    bool init() override;

    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    virtual void setBright(bool bright);
    bool isBright() const { return bright_; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }

    // True when this widget would react to a touch now (the enabled and visible chain).
    bool isInteractive() const;
    // Whether a point in world space lies on the widget (its content rectangle).
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Every clipping container above the widget contains the point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;

    Vec2 getTouchBeganPosition() const { return touchBegan_; }
    Vec2 getTouchMovePosition() const { return touchMoved_; }
    Vec2 getTouchEndPosition() const { return touchEnded_; }

    // A scrolling container above the widget sees the touches its children claim, so that a
    // drag that starts on a button still scrolls the list. Returning from here with the touch
    // taken over (cancelTouch) ends the child's part in it.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {}
    // Ends the current touch as canceled; later moves and the release are ignored.
    void cancelTouch();

    // Children built by layout files that are themselves widgets keep their own listeners.
    virtual bool isClippingEnabled() const { return false; }

    void onEnter() override;
    void cleanup() override;

  protected:
    virtual void onPressStateChanged() {}
    virtual void onTouchBegan(Touch* touch) {}
    virtual void onTouchMoved(Touch* touch) {}
    virtual void onTouchEnded(Touch* touch) {}
    virtual void onTouchCancelled(Touch* touch) {}
    // Scrolling containers above this widget, nearest first, get a look at every phase.
    void propagateToScrollers(TouchEventType type, Touch* touch);
    void fire(TouchEventType type);

  private:
    void registerListener();
    void unregisterListener();

    bool enabled_ = true;
    bool touchEnabled_ = false;
    bool bright_ = true;
    bool highlighted_ = false;
    bool swallow_ = true;
    bool tracking_ = false;
    bool cancelled_ = false;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
};

}  // namespace engine::ui
