/*
 * Scrolls a vertical stack of rows by moving one inner layout up and down inside a clipped window.
 * items_ fixes the order and shares ownership of the rows, while inner_ is their scene parent;
 * edits change both, then doLayout places the rows. Touches on the list or its rows feed press,
 * drag and releaseFinger, which move the content. update measures the speed while the finger is
 * down, then plays it out as a decaying throw with a spring back at the ends.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Touch.h"

namespace engine::ui {

ListView* ListView::create() {
    return createAutoreleased<ListView>();
}

bool ListView::init() {
    Layout::init();
    setClippingEnabled(true);
    inner_ = Layout::create();
    Layout::addChild(inner_, 0);
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void ListView::onEnter() {
    Layout::onEnter();
    scheduleUpdate();
}

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, static_cast<int>(items_.size()));
}

void ListView::pushBackCustomItems(const std::vector<Widget*>& items) {
    items_.reserve(items_.size() + items.size());
    bool added = false;
    for (Widget* item : items) {
        // An item listed twice is added once, because it has a parent by its second turn.
        if (!item || item->getParent()) continue;
        items_.emplace_back(item);
        inner_->addChild(item);
        added = true;
    }
    if (added) doLayout();
}

void ListView::insertCustomItem(Widget* item, int index) {
    if (!item || item->getParent()) return;
    index = std::clamp(index, 0, static_cast<int>(items_.size()));
    items_.insert(items_.begin() + index, item);
    inner_->addChild(item);
    doLayout();
}

void ListView::removeItem(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    RefPtr<Widget> item = items_[static_cast<std::size_t>(index)];
    removeChild(item.get(), true);
}

void ListView::removeLastItem() {
    removeItem(static_cast<int>(items_.size()) - 1);
}

std::vector<Widget*> ListView::getItems() const {
    std::vector<Widget*> out;
    // Rows detached directly stay in items_ until the next doLayout, so they are filtered out
    // here.
    for (const auto& w : items_)
        if (w->getParent() == inner_) out.push_back(w.get());
    return out;
}

void ListView::removeAllItems() {
    // Emptying items_ first means code run by the removals sees an empty list, while the local
    // references keep the rows alive through the loop.
    std::vector<RefPtr<Widget>> all = std::move(items_);
    items_.clear();
    for (auto& w : all)
        if (w->getParent() == inner_) inner_->removeChild(w.get(), true);
    doLayout();
}

void ListView::removeChild(Node* child, bool cleanup) {
    auto it = std::find_if(items_.begin(), items_.end(),
                           [&](const RefPtr<Widget>& w) { return w.get() == child; });
    if (it != items_.end()) {
        // This reference keeps child valid after the erase drops the list's own.
        RefPtr<Widget> keep = *it;
        items_.erase(it);
        inner_->removeChild(child, cleanup);
        doLayout();
        return;
    }
    Layout::removeChild(child, cleanup);
}

Widget* ListView::getItem(int index) const {
    if (index < 0 || index >= static_cast<int>(items_.size())) return nullptr;
    return items_[static_cast<std::size_t>(index)].get();
}

int ListView::getIndex(const Widget* item) const {
    auto it = std::find_if(items_.begin(), items_.end(),
                           [&](const RefPtr<Widget>& w) { return w.get() == item; });
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    doLayout();
}

void ListView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    doLayout();
}

float ListView::minScrollY() const {
    if (!inner_) return 0;
    // The offset that shows the top: a view of 300 over content of 1000 gives -700, putting the
    // content's top at the view's top edge.
    return getContentSize().height - inner_->getContentSize().height;
}

float ListView::getScrollY() const {
    return inner_ ? inner_->getPositionY() : 0;
}

void ListView::setScrollY(float y) {
    if (inner_) inner_->setPosition(0, y);
}

void ListView::doLayout() {
    if (!inner_) return;
    // Rows removed behind the list's back (removeFromParent on the row) leave the list too.
    std::erase_if(items_, [&](const RefPtr<Widget>& w) { return w->getParent() != inner_; });
    const Size view = getContentSize();
    float total = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // The absolute value lets a mirrored row, with negative scale, still take up space.
        total += items_[i]->getContentSize().height * std::fabs(items_[i]->getScaleY());
        if (i + 1 < items_.size()) total += margin_;
    }
    const float height = std::max(total, view.height);
    // How far the list is scrolled from its top survives the relayout, so that removing a
    // row does not make the rows above it jump.
    const bool first = inner_->getContentSize().height <= 0;
    // Must be read before inner_ is resized. With a view of 300, content 1000 and scroll -600 this
    // is 100; if the content shrinks to 900, y becomes -600 + 100 = -500.
    const float fromTop = first ? 0.0f : getScrollY() - minScrollY();
    inner_->setContentSize({view.width, height});
    float top = height;
    for (const auto& w : items_) {
        const float h = w->getContentSize().height * std::fabs(w->getScaleY());
        const float wd = w->getContentSize().width * std::fabs(w->getScaleX());
        const Vec2 a = w->getAnchorPoint();
        // Compensates for the anchor: top 1000, height 100 and anchor 0.5 give y = 950, so the row
        // spans 900 to 1000.
        w->setPosition(a.x * wd, top - h + a.y * h);
        top -= h + margin_;
    }
    float y = minScrollY() + fromTop;
    // A held list may stay pulled past its end; clamping then would tug it from the finger.
    if (!touching_) y = std::clamp(y, minScrollY(), maxScrollY());
    setScrollY(y);
}

void ListView::jumpToTop() {
    velocity_ = 0;
    setScrollY(minScrollY());
}

void ListView::jumpToBottom() {
    velocity_ = 0;
    setScrollY(maxScrollY());
}

bool ListView::isSettled() const {
    float y = getScrollY();
    return !touching_ && velocity_ == 0 && y >= minScrollY() - 0.01f && y <= maxScrollY() + 0.01f;
}

void ListView::press(const Vec2& p) {
    touching_ = true;
    dragging_ = false;
    pressAt_ = p;
    lastAt_ = p;
    pendingDelta_ = 0;
    velocity_ = 0;
}

void ListView::drag(const Vec2& p, Widget* sender) {
    if (!touching_) return;
    if (!dragging_) {
        if (p.distance(pressAt_) < kDragThreshold) return;
        dragging_ = true;
        // From here on the touch scrolls; the row it started on must not see a tap.
        if (sender && sender != this) sender->cancelTouch();
        // Starting from the press point makes the first step include the distance spent reaching
        // the threshold.
        lastAt_ = pressAt_;
    }
    float dy = p.y - lastAt_.y;
    lastAt_ = p;
    float y = getScrollY();
    if (y < minScrollY() || y > maxScrollY()) {
        if (!bounce_)
            dy = 0;
        else
            dy *= 0.5f;  // pulling past an end takes twice the finger's travel
    }
    float next = y + dy;
    if (!bounce_) next = std::clamp(next, minScrollY(), maxScrollY());
    setScrollY(next);
    pendingDelta_ += dy;
}

void ListView::releaseFinger() {
    if (!touching_) return;
    touching_ = false;
    // Only a drag with inertia on keeps the speed that update measured; a plain tap never throws
    // the list.
    if (!dragging_ || !inertia_) velocity_ = 0;
    dragging_ = false;
}

void ListView::update(float dt) {
    if (dt <= 0) return;
    if (touching_) {
        // The finger's speed, smoothed over the last frames, becomes the throw on release.
        float v = pendingDelta_ / dt;
        // Averaging with the old value halves the speed each frame the finger rests, so a pause
        // before release kills the throw.
        velocity_ = velocity_ * 0.5f + v * 0.5f;
        pendingDelta_ = 0;
        return;
    }
    float y = getScrollY();
    const float lo = minScrollY(), hi = maxScrollY();
    if (velocity_ != 0) {
        y += velocity_ * dt;
        // Past an end the throw dies quickly, then the spring below pulls the list back.
        const bool out = y < lo || y > hi;
        // The exponential makes the decay independent of frame rate: at -3.5 about 3% of the speed
        // is left after a second.
        velocity_ *= std::exp((out ? -18.0f : -3.5f) * dt);
        if (std::fabs(velocity_) < 8.0f) velocity_ = 0;
        if (!bounce_ && out) {
            y = std::clamp(y, lo, hi);
            velocity_ = 0;
        }
    }
    if ((y < lo || y > hi) && velocity_ == 0) {
        const float target = y < lo ? lo : hi;
        // Covers a share of the gap each frame, 0.2 at 60 frames per second; capping it at 1
        // prevents overshoot on long frames.
        y += (target - y) * std::min(1.0f, dt * 12.0f);
        if (std::fabs(target - y) < 0.5f) y = target;
    }
    setScrollY(y);
}

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // The list's own touches arrive through the onTouch methods below, so they are not handled a
    // second time here.
    if (sender == this) return;
    switch (type) {
        case TouchEventType::Began:
            if (touch && isInteractive()) press(touch->getLocation());
            break;
        case TouchEventType::Moved:
            if (touch) drag(touch->getLocation(), sender);
            break;
        case TouchEventType::Ended:
        case TouchEventType::Canceled:
            // A cancel that the list itself caused (taking over the drag) is not a release.
            if (touch) releaseFinger();
            break;
    }
}

void ListView::onTouchBegan(Touch* touch) {
    press(touch->getLocation());
}
void ListView::onTouchMoved(Touch* touch) {
    drag(touch->getLocation(), this);
}
void ListView::onTouchEnded(Touch*) {
    releaseFinger();
}
void ListView::onTouchCancelled(Touch*) {
    releaseFinger();
}

void ListView::visit(Renderer& renderer, const AffineTransform& parentTransform,
                     std::uint8_t parentOpacity, Color3B parentColor) {
    // Rows wholly outside the list are skipped; the ones across its edges are cut by the
    // clipping of Layout::visit.
    const float viewH = getContentSize().height;
    const float sy = getScrollY();
    hidden_.clear();
    for (const auto& w : items_) {
        if (!w->isVisible() || w->getParent() != inner_) continue;
        Rect bb = w->getBoundingBox();
        // Adding the scroll offset converts to list coordinates: with sy = -700 a row at 500 to
        // 600 lands at -200 to -100 and is skipped.
        float bottom = bb.minY() + sy, top = bb.maxY() + sy;
        if (top < 0 || bottom > viewH) {
            w->setVisible(false);
            hidden_.push_back(w.get());
        }
    }
    Layout::visit(renderer, parentTransform, parentOpacity, parentColor);
    // hidden_ lists just the rows hidden above, so rows their owner hid stay hidden. It holds raw
    // pointers, so those rows must outlive the Layout::visit call.
    for (Widget* w : hidden_) w->setVisible(true);
}

}  // namespace engine::ui
