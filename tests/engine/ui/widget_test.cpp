/*
 * Checks how widgets take, swallow, cancel and report touches. Tests put widgets under the running
 * scene, tick a frame, send touches through the fixture and compare the events the listeners
 * logged with the expected list. The loading bar test needs neither scene nor touch, as it only
 * sets and reads a value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

using Events = std::vector<TouchEventType>;

// The listener keeps the raw log pointer, so the log must outlive every touch the button gets. The
// button is handed to the parent, and the returned pointer is only for further set-up.
Button* makeButton(Node* parent, Vec2 centre, Size size, Events* log) {
    Button* b = Button::create();
    b->setContentSize(size);
    b->setPosition(centre);
    b->addTouchEventListener([log](Ref*, TouchEventType t) { log->push_back(t); });
    parent->addChild(b);
    return b;
}

class WidgetTest : public test::UiTest {};

TEST_F(WidgetTest, ReactsOnlyWhileItAndEveryWidgetAboveIsEnabledAndVisible) {
    Layout* outer = Layout::create();
    outer->setContentSize({640, 960});
    scene_->addChild(outer);
    Node* plain = Node::create();  // a non-widget node in between still counts for visibility
    outer->addChild(plain);
    Events log;
    Button* b = makeButton(plain, {320, 480}, {200, 100}, &log);
    frame();

    struct Case {
        const char* what;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"outer disabled", [&](bool on) { outer->setEnabled(on); }},
        {"outer hidden", [&](bool on) { outer->setVisible(on); }},
        {"plain node hidden", [&](bool on) { plain->setVisible(on); }},
        {"button disabled", [&](bool on) { b->setEnabled(on); }},
        {"button not touch enabled", [&](bool on) { b->setTouchEnabled(on); }},
    };
    // Each switch is turned back on and tapped again before the next one. That shows the silence
    // came from the switch and not from a tap that missed, and it leaves everything enabled for
    // the next case.
    for (const auto& c : cases) {
        log.clear();
        c.set(false);
        tap({320, 480});
        EXPECT_TRUE(log.empty()) << c.what;
        c.set(true);
        tap({320, 480});
        EXPECT_EQ(log, (Events{TouchEventType::Began, TouchEventType::Ended})) << c.what;
    }
    log.clear();
    // The button spans x 220 to 420 and y 430 to 530, while the outer layout covers this point
    // too.
    tap({100, 100});  // outside the rectangle
    EXPECT_TRUE(log.empty());
}

TEST_F(WidgetTest, ASwallowingWidgetKeepsTheTouchFromWidgetsBehind) {
    Events back, front;
    // Both buttons share a centre, and the one added later lies in front. The back one spans x 170
    // to 470 and the front one 270 to 370, so a tap at x 220 meets the back one alone.
    makeButton(scene_.get(), {320, 480}, {300, 300}, &back);
    Button* top = makeButton(scene_.get(), {320, 480}, {100, 100}, &front);
    frame();
    tap({320, 480});
    EXPECT_EQ(front, (Events{TouchEventType::Began, TouchEventType::Ended}));
    EXPECT_TRUE(back.empty());
    // Outside the front button the one behind gets the touch.
    tap({220, 480});
    EXPECT_EQ(back.size(), 2u);
    back.clear();
    front.clear();
    // Without swallowing, one tap gives both buttons their Began and Ended, hence two events in
    // each log.
    top->setSwallowTouches(false);
    tap({320, 480});
    EXPECT_EQ(front.size(), 2u);
    EXPECT_EQ(back.size(), 2u);
}

TEST_F(WidgetTest, ButtonZoomsWhilePressedAndCancelsWhenReleasedOutside) {
    Events log;
    Button* b = makeButton(scene_.get(), {320, 480}, {200, 100}, &log);
    b->setPressedActionEnabled(true);
    frame();
    touch(TouchPhase::Began, {320, 480});
    EXPECT_FLOAT_EQ(b->getZoom(), Button::kPressedZoom);
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);  // the button itself, and so its hit box, keep their size
    // The button reaches up to y 530, so 700 is well outside. The touch still belongs to the
    // button, which is why it logs the move and then a cancel in place of Ended.
    touch(TouchPhase::Moved, {320, 700});  // off the button: the look returns
    EXPECT_FLOAT_EQ(b->getZoom(), 1.0f);
    touch(TouchPhase::Ended, {320, 700});
    EXPECT_EQ(log,
              (Events{TouchEventType::Began, TouchEventType::Moved, TouchEventType::Canceled}));
    log.clear();
    tap({320, 480});
    EXPECT_FLOAT_EQ(b->getZoom(), 1.0f);
    EXPECT_EQ(log.back(), TouchEventType::Ended);
}

TEST_F(WidgetTest, DisablingAWidgetDuringATouchCancelsIt) {
    Events log;
    Button* b = makeButton(scene_.get(), {320, 480}, {200, 100}, &log);
    frame();
    touch(TouchPhase::Began, {320, 480});
    // The finger has not left the button, so only the disabling can turn the release into a
    // cancel. The log is read after the release, so the test does not pin down which of the two
    // calls reports it.
    b->setEnabled(false);
    touch(TouchPhase::Ended, {320, 480});
    EXPECT_EQ(log, (Events{TouchEventType::Began, TouchEventType::Canceled}));
}

TEST_F(WidgetTest, AWidgetScaledToNothingTakesNoTouch) {
    // A dialog's buttons before it pops in from scale 0: nothing is on screen to be touched,
    // least of all at the corner where the screen's origin is.
    Layout* dialog = Layout::create();
    dialog->setContentSize({640, 960});
    scene_->addChild(dialog);
    Events log;
    makeButton(dialog, {320, 480}, {200, 100}, &log);
    frame();
    struct Case {
        const char* what;
        Vec2 scale;
    };
    // One zero axis is enough to flatten the dialog to a line or a point, so each axis is also
    // tried alone.
    const Case cases[] = {{"both axes", {0, 0}}, {"x only", {0, 1}}, {"y only", {1, 0}}};
    for (const auto& c : cases) {
        dialog->setScale(c.scale.x, c.scale.y);
        // The first point is near the screen's origin, the second is where the button sits at full
        // scale.
        for (Vec2 at : {Vec2{50, 50}, Vec2{320, 480}}) {
            log.clear();
            tap(at);
            EXPECT_TRUE(log.empty()) << c.what << " at " << at.x << "," << at.y;
        }
    }
    // Back at full scale the same tap gets through, so the empty logs above were due to the scale.
    dialog->setScale(1);
    tap({320, 480});
    EXPECT_EQ(log, (Events{TouchEventType::Began, TouchEventType::Ended}));
}

TEST_F(WidgetTest, AClickHandlerMayReplaceItselfWhileItRuns) {
    Events log;
    Button* b = makeButton(scene_.get(), {320, 480}, {200, 100}, &log);
    frame();
    // A two-step button: the first click swaps in the handler for the second. The captured
    // text is long enough to live on the heap, so using it after the swap reads freed memory
    // unless the running handler was kept alive.
    std::vector<std::string> said;
    const std::string first(64, 'a');
    // The swap comes before the use of the captured text on purpose: the other order would not
    // touch the capture after the replacement. The second tap must reach the new handler alone,
    // giving one entry per tap.
    b->addClickEventListener([b, first, &said](Ref*) {
        b->addClickEventListener([&said](Ref*) { said.emplace_back("second"); });
        said.push_back(first);
    });
    tap({320, 480});
    tap({320, 480});
    EXPECT_EQ(said, (std::vector<std::string>{first, "second"}));
}

TEST_F(WidgetTest, CheckBoxFlipsOnTapAndReportsTheNewState) {
    CheckBox* box = CheckBox::create();
    box->setContentSize({60, 60});
    box->setPosition(100, 100);
    scene_->addChild(box);
    std::vector<CheckBox::EventType> events;
    box->addEventListener([&](Ref*, CheckBox::EventType t) { events.push_back(t); });
    frame();
    tap({100, 100});
    tap({100, 100});
    EXPECT_EQ(events, (std::vector<CheckBox::EventType>{CheckBox::EventType::Selected,
                                                        CheckBox::EventType::Unselected}));
    // The second tap left the box unselected, so this is a real change of state and still adds no
    // event.
    box->setSelected(true);  // from code: no event
    EXPECT_EQ(events.size(), 2u);
    EXPECT_TRUE(box->isSelected());
}

TEST_F(WidgetTest, LoadingBarClampsItsPercent) {
    LoadingBar* bar = LoadingBar::create();
    // A value in range passes unchanged, while -5 stops at 0 and 150 at 100.
    for (auto [in, out] : std::vector<std::pair<float, float>>{{50, 50}, {-5, 0}, {150, 100}}) {
        bar->setPercent(in);
        EXPECT_FLOAT_EQ(bar->getPercent(), out);
    }
}

}  // namespace
}  // namespace engine::ui
