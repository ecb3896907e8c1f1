/*
 * Implements the touch life of a widget through one listener whose four callbacks share tracking_,
 * cancelled_ and highlighted_. A claimed press sets tracking_; each later phase updates the
 * highlight, calls the virtual hook, fires the user's callback and shows the touch to the widgets
 * above. One of those may call cancelTouch(), after which this widget stays silent but still
 * passes moves and the release upward. The listener is made when touch is enabled, dropped on
 * cleanup() and made again in onEnter().
 */
#include "engine/ui/Widget.h"

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/Touch.h"

namespace engine::ui {

Widget* Widget::create() {
    return createAutoreleased<Widget>();
}

Widget::Widget() = default;

Widget::~Widget() {
    // The listener's callbacks hold a raw pointer to this widget, so they must be gone before it
    // is.
    unregisterListener();
}

bool Widget::init() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

void Widget::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // enabled_ is already false here, so handlers told of the cancellation see the widget as
    // disabled.
    if (!enabled_ && tracking_) cancelTouch();
    onPressStateChanged();
}

void Widget::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (enabled)
        registerListener();
    else
        unregisterListener();
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    onPressStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    onPressStateChanged();
}

void Widget::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    // Without a listener the value is only stored; registerListener() applies it when it makes
    // one.
    if (listener_) listener_->setSwallowTouches(swallow);
}

bool Widget::isInteractive() const {
    if (!isRunning()) return false;
    // The walk starts at the widget itself, so its own visible and enabled flags count as well as
    // those of its ancestors.
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (auto* w = dynamic_cast<const Widget*>(n); w && !w->isEnabled()) return false;
    }
    return true;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // Scaled to nothing (itself or a container popping in from scale 0), the widget covers no
    // area. The transform has no inverse then, and the identity that stands in for one would
    // make the widget answer touches near the screen's origin.
    const AffineTransform toWorld = getNodeToWorldTransform();
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) return false;
    Vec2 p = toWorld.inverted().apply(worldPoint);
    const Size& s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(p);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    // Each clipping widget on the way up must contain the point, so a row scrolled out of an outer
    // container takes no touch even if an inner one would show it.
    for (const Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<const Widget*>(n);
        if (w && w->isClippingEnabled() && !w->hitTest(worldPoint)) return false;
    }
    return true;
}

void Widget::registerListener() {
    Director* director = Director::getInstance();
    if (listener_ && listener_->isRegistered()) return;
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(swallow_);
    listener_->onTouchBegan = [this](Touch* touch, Event*) {
        // Returning false leaves the touch unclaimed, and the later phases then find tracking_
        // false.
        if (!touchEnabled_ || !isInteractive()) return false;
        Vec2 p = touch->getLocation();
        if (!hitTest(p) || !isClippingParentContainsPoint(p)) return false;
        // Held for the length of the touch: a handler may remove the widget meanwhile.
        RefPtr<Widget> keep(this);
        // The state is set before any handler runs, because cancelTouch() acts only while
        // tracking_ is true and a handler may call it.
        tracking_ = true;
        cancelled_ = false;
        touchBegan_ = p;
        setHighlighted(true);
        onTouchBegan(touch);
        fire(TouchEventType::Began);
        propagateToScrollers(TouchEventType::Began, touch);
        return true;
    };
    listener_->onTouchMoved = [this](Touch* touch, Event*) {
        if (!tracking_) return;
        RefPtr<Widget> keep(this);
        if (cancelled_) {
            // Taken over by a scrolling container, which still follows the finger.
            propagateToScrollers(TouchEventType::Moved, touch);
            return;
        }
        touchMoved_ = touch->getLocation();
        // The highlight doubles as the record of whether the finger is inside; the release reads
        // it to choose between ended and canceled.
        setHighlighted(hitTest(touchMoved_));
        onTouchMoved(touch);
        fire(TouchEventType::Moved);
        propagateToScrollers(TouchEventType::Moved, touch);
    };
    listener_->onTouchEnded = [this](Touch* touch, Event*) {
        if (!tracking_) return;
        RefPtr<Widget> keep(this);
        // Cleared before the containers and handlers run, so a cancelTouch() from any of them does
        // nothing and the release is reported once.
        tracking_ = false;
        touchEnded_ = touch->getLocation();
        // Sent before the cancelled_ check, so that a container that took the touch over still
        // learns of the release.
        propagateToScrollers(TouchEventType::Ended, touch);
        if (cancelled_) return;
        // Asked again because the widget may have been hidden, disabled or removed from the
        // running scene since the press; the release then counts as canceled.
        bool inside = highlighted_ && isInteractive();
        setHighlighted(false);
        if (inside) {
            onTouchEnded(touch);
            fire(TouchEventType::Ended);
            if (clickCallback_) {
                // Same as fire(): the handler may replace itself, so run a copy.
                ClickCallback cb = clickCallback_;
                cb(this);
            }
        } else {
            onTouchCancelled(touch);
            fire(TouchEventType::Canceled);
        }
    };
    listener_->onTouchCancelled = [this](Touch* touch, Event*) {
        if (!tracking_) return;
        RefPtr<Widget> keep(this);
        tracking_ = false;
        propagateToScrollers(TouchEventType::Canceled, touch);
        if (cancelled_) return;
        setHighlighted(false);
        onTouchCancelled(touch);
        fire(TouchEventType::Canceled);
    };
    director->getEventDispatcher()->addListenerWithSceneGraphPriority(listener_.get(), this);
}

void Widget::unregisterListener() {
    if (listener_) {
        if (listener_->isRegistered()) {
            if (Director* d = Director::peekInstance())
                d->getEventDispatcher()->removeEventListener(listener_.get());
        }
        // Emptied because they capture this widget as a raw pointer, and the listener object may
        // outlive the reference held here.
        listener_->onTouchBegan = nullptr;
        listener_->onTouchMoved = nullptr;
        listener_->onTouchEnded = nullptr;
        listener_->onTouchCancelled = nullptr;
        listener_.reset();
    }
    tracking_ = false;
}

void Widget::onEnter() {
    Node::onEnter();
    // cleanup() (on an earlier removal) drops listeners; a widget that comes back takes
    // touches again.
    if (touchEnabled_ && (!listener_ || !listener_->isRegistered())) registerListener();
}

// Drops the listener but leaves touchEnabled_ as it is, which tells onEnter() to register a new
// one when the widget returns.
void Widget::cleanup() {
    Node::cleanup();
    if (listener_) {
        listener_->onTouchBegan = nullptr;
        listener_->onTouchMoved = nullptr;
        listener_->onTouchEnded = nullptr;
        listener_->onTouchCancelled = nullptr;
        listener_.reset();
    }
    tracking_ = false;
}

void Widget::cancelTouch() {
    if (!tracking_ || cancelled_) return;
    RefPtr<Widget> keep(this);
    // Set before the handlers, so a nested cancelTouch() returns at once. tracking_ stays true,
    // which keeps moves and the release flowing to the containers.
    cancelled_ = true;
    setHighlighted(false);
    // There is no touch to pass here, so overrides of onTouchCancelled() must accept null.
    onTouchCancelled(nullptr);
    fire(TouchEventType::Canceled);
}

void Widget::propagateToScrollers(TouchEventType type, Touch* touch) {
    // The walk goes on to the root without stopping at the first container, and the sender stays
    // the widget that claimed the touch.
    for (Node* n = getParent(); n; n = n->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(n)) w->interceptTouchEvent(type, this, touch);
    }
}

void Widget::fire(TouchEventType type) {
    if (touchCallback_) {
        // The callback may replace itself (or drop the widget); run a copy.
        TouchCallback cb = touchCallback_;
        cb(this, type);
    }
}

}  // namespace engine::ui
