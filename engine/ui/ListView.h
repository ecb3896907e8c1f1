#pragma once

#include <vector>

#include "engine/ui/Layout.h"

namespace engine::ui {

// A vertical list of widgets laid out top to bottom in an inner container that scrolls by
// dragging, keeps moving with the finger's speed after release, and springs back when pulled
// past either end. A touch that drags further than kDragThreshold becomes a scroll and is
// taken from the item it started on; a tap that stays put reaches the item.
//
// Rows are children of the inner container, which is the only child of the list view, so a
// button inside a row's layout finds the row as its grandparent and the list two levels
// above the row.
class ListView : public Layout {
  public:
    static constexpr float kDragThreshold = 10.0f;

    static ListView* create();
    bool init() override;

    void pushBackCustomItem(Widget* item);
    // Appends several rows at once, laying the list out once rather than after each row; the
    // rows end where one pushBackCustomItem after another would put them.
    void pushBackCustomItems(const std::vector<Widget*>& items);
    void insertCustomItem(Widget* item, int index);
    void removeItem(int index);
    void removeLastItem();
    void removeAllItems();
    // Removing a row directly (row->removeFromParent() or listView->removeChild(row)) also
    // takes it out of the list.
    void removeChild(Node* child, bool cleanup = true) override;
    std::vector<Widget*> getItems() const;
    Widget* getItem(int index) const;
    int getIndex(const Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool enabled) { inertia_ = enabled; }

    void jumpToTop();
    void jumpToBottom();
    Layout* getInnerContainer() const { return inner_; }
    // Inner container's y: minScrollY() shows the first item at the top, 0 the last at the
    // bottom (when the items are taller than the list).
    float getScrollY() const;
    float minScrollY() const;
    float maxScrollY() const { return 0; }
    bool isDragging() const { return dragging_; }
    bool isSettled() const;

    void setContentSize(const Size& size) override;
    void doLayout();
    void update(float dt) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform,
               std::uint8_t parentOpacity, Color3B parentColor) override;
    void onEnter() override;

  protected:
    void onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

  private:
    void press(const Vec2& p);
    void drag(const Vec2& p, Widget* sender);
    // Not named release(): that would hide Ref::release() and keep RefPtr<ListView> from
    // letting go of the list.
    void releaseFinger();
    void setScrollY(float y);

    Layout* inner_ = nullptr;
    // Held, so that a row removed behind the list's back is noticed, not left dangling.
    std::vector<RefPtr<Widget>> items_;
    std::vector<Widget*> hidden_;  // scratch of visit: rows hidden for one draw
    float margin_ = 0;
    bool bounce_ = true;
    bool inertia_ = true;
    bool touching_ = false;
    bool dragging_ = false;
    Vec2 pressAt_;
    Vec2 lastAt_;
    float pendingDelta_ = 0;  // finger movement since the last update
    float velocity_ = 0;      // design units per second
};

}  // namespace engine::ui
