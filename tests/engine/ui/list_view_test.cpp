#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/ListView.h"
#include "engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

// A 300-high list at (100, 100) with ten 100-high rows, each holding one button across it;
// taps[i] counts the taps row i's button received.
class ListViewTest : public test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        list_ = ListView::create();
        list_->setContentSize({400, 300});
        list_->setPosition(100, 100);
        scene_->addChild(list_);
        for (int i = 0; i < 10; ++i) {
            Layout* row = Layout::create();
            row->setContentSize({400, 100});
            Button* b = Button::create();
            b->setContentSize({400, 100});
            b->setPosition(200, 50);
            b->setName("Button");
            b->addTouchEventListener([this, i](Ref*, TouchEventType t) {
                if (t == TouchEventType::Ended) ++taps_[static_cast<std::size_t>(i)];
            });
            row->addChild(b);
            list_->pushBackCustomItem(row);
        }
        frame();
    }
    // The screen y of the middle of row i as the list sits now.
    float rowY(int i) const {
        Node* row = list_->getItem(i);
        return row->convertToWorldSpace({200, 50}).y;
    }
    void settle() {
        for (int i = 0; i < 600 && !list_->isSettled(); ++i) frame();
        ASSERT_TRUE(list_->isSettled());
    }

    ListView* list_ = nullptr;
    std::vector<int> taps_ = std::vector<int>(10, 0);
};

TEST_F(ListViewTest, LaysItemsOutTopToBottomStartingAtTheTop) {
    EXPECT_FLOAT_EQ(rowY(0), 100 + 300 - 50);
    EXPECT_FLOAT_EQ(rowY(1), 100 + 300 - 150);
    EXPECT_FLOAT_EQ(list_->getScrollY(), list_->minScrollY());
    list_->setItemsMargin(10);
    EXPECT_FLOAT_EQ(rowY(1), 100 + 300 - 160);
    // The row's button finds the list two levels above the row, as dialogs expect.
    Node* button = list_->getItem(3)->getChildByName("Button");
    EXPECT_EQ(button->getParent()->getParent()->getParent(), list_);
}

// Rows appended together land where appending them one by one puts them, in a list that was
// scrolled and emptied first, and a row already in a list is left where it is.
TEST_F(ListViewTest, RowsAppendedTogetherLandWhereOneByOneWouldPutThem) {
    auto makeRows = [](int n) {
        std::vector<Widget*> rows;
        for (int i = 0; i < n; ++i) {
            Layout* row = Layout::create();
            row->setContentSize({400, static_cast<float>(40 + 10 * (i % 3))});
            rows.push_back(row);
        }
        return rows;
    };
    ListView* single = ListView::create();
    single->setContentSize({400, 300});
    scene_->addChild(single);
    single->setItemsMargin(4);
    list_->setItemsMargin(4);
    list_->jumpToBottom();
    list_->removeAllItems();
    const std::vector<Widget*> together = makeRows(25);
    Widget* elsewhere = makeRows(1).front();
    single->pushBackCustomItem(elsewhere);
    std::vector<Widget*> batch = together;
    batch.push_back(elsewhere);  // already in the other list: skipped
    list_->pushBackCustomItems(batch);
    for (Widget* row : makeRows(25)) single->pushBackCustomItem(row);
    ASSERT_EQ(list_->getItems().size(), 25u);
    EXPECT_EQ(elsewhere->getParent()->getParent(), single);
    for (int i = 0; i < 25; ++i) {
        // The other list holds the extra row first, on top: from there down they match.
        const Vec2 a = list_->getItem(i)->getPosition();
        const Vec2 b = single->getItem(i + 1)->getPosition();
        EXPECT_FLOAT_EQ(a.x, b.x) << i;
        EXPECT_FLOAT_EQ(a.y, b.y) << i;
    }
    EXPECT_FLOAT_EQ(list_->getScrollY(), list_->minScrollY());
}

TEST_F(ListViewTest, PulledPastTheTopItSpringsBackAndTheRightRowGetsATap) {
    // Pull the first row down by 200 (past the top end) and let go.
    drag({300, 350}, {300, 150}, 10);
    EXPECT_LT(list_->getScrollY(), list_->minScrollY());
    EXPECT_EQ(taps_, std::vector<int>(10, 0));  // a drag is no tap, not even on release
    settle();
    EXPECT_FLOAT_EQ(list_->getScrollY(), list_->minScrollY());
    tap({300, rowY(1)});
    EXPECT_EQ(taps_[1], 1);
    EXPECT_EQ(std::accumulate(taps_.begin(), taps_.end(), 0), 1);
}

TEST_F(ListViewTest, ScrolledPastTheBottomItSpringsBackToTheLastRow) {
    // Throw the list upwards hard: inertia carries it past the end, then it comes back.
    drag({300, 150}, {300, 390}, 3);
    float furthest = list_->getScrollY();
    for (int i = 0; i < 600 && !list_->isSettled(); ++i) {
        frame();
        furthest = std::max(furthest, list_->getScrollY());
    }
    EXPECT_GT(furthest, list_->maxScrollY() + 5);
    EXPECT_FLOAT_EQ(list_->getScrollY(), list_->maxScrollY());
    EXPECT_NEAR(rowY(9), 150, 0.01);
    tap({300, rowY(9)});
    tap({300, rowY(8)});
    EXPECT_EQ(taps_[9], 1);
    EXPECT_EQ(taps_[8], 1);
    // Touches outside the list's rectangle reach no row, even where a scrolled row lies.
    tap({300, 50});
    EXPECT_EQ(std::accumulate(taps_.begin(), taps_.end(), 0), 2);
}

TEST_F(ListViewTest, AShortWobbleIsStillATap) {
    touch(TouchPhase::Began, {300, rowY(0)});
    touch(TouchPhase::Moved, {303, rowY(0) + 4});
    touch(TouchPhase::Ended, {303, rowY(0) + 4});
    EXPECT_EQ(taps_[0], 1);
}

TEST_F(ListViewTest, RemovingRowsRelaysOutAndKeepsScrollInBounds) {
    list_->jumpToBottom();
    list_->removeItem(9);
    list_->getItem(0)->removeFromParent();  // the way a row removes itself
    list_->doLayout();
    EXPECT_EQ(list_->getItems().size(), 8u);
    EXPECT_GE(list_->getScrollY(), list_->minScrollY());
    EXPECT_LE(list_->getScrollY(), list_->maxScrollY());
    list_->removeAllItems();
    EXPECT_TRUE(list_->getItems().empty());
    frames(5);
    tap({300, 200});
}

TEST_F(ListViewTest, APageMayHoldItsListByRefPtr) {
    // A list kept by a smart pointer must count like any other node: each holder adds one
    // reference and gives it back, and leaving the scene drops the scene's.
    RefPtr<ListView> held(list_);
    const auto counted = held->getReferenceCount();
    {
        RefPtr<ListView> copy = held;
        EXPECT_EQ(held->getReferenceCount(), counted + 1);
    }
    EXPECT_EQ(held->getReferenceCount(), counted);
    held->removeFromParent();
    EXPECT_EQ(held->getReferenceCount(), counted - 1);
}

class SwitchTest : public test::UiTest {};

TEST_F(SwitchTest, TapsFlipItAndReportOnlyWhileShownAndEnabled) {
    auto picture = [](float w, float h) {
        Sprite* s = Sprite::create();
        s->setTextureRect(Rect(0, 0, w, h));
        return s;
    };
    ControlSwitch* sw = ControlSwitch::create(picture(120, 50), picture(120, 50), picture(120, 50),
                                              picture(50, 50));
    ASSERT_NE(sw, nullptr);
    sw->setPosition(320, 480);
    scene_->addChild(sw);
    int changes = 0;
    sw->addEventListener([&](Ref*, ControlSwitch::EventType) { ++changes; });
    sw->setOn(false);
    EXPECT_EQ(changes, 0);
    frame();
    tap({320, 480});
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(changes, 1);
    frames(30);
    EXPECT_FLOAT_EQ(sw->getThumbPosition(), 1.0f);
    sw->setEnabled(false);
    tap({320, 480});
    sw->setEnabled(true);
    sw->setVisible(false);
    tap({320, 480});
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(changes, 1);
    sw->setVisible(true);
    // Dragging the thumb to the off side and releasing there turns it off.
    drag({350, 480}, {260, 480}, 5);
    EXPECT_FALSE(sw->isOn());
    EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace engine::ui
