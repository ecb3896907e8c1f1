/*
 * Presses a button of the continue dialog by injecting touches into the host. install settles the
 * choice once and, unless it is None, schedules onFrame for every frame. onFrame asks
 * buttonToPress for a ready button, puts the finger down on it and lifts it a few frames later.
 * The choice and the press under way sit in one shared State, so only one press runs at a time.
 */
#include "game/dev/AutoPlayDialogs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/platform/Host.h"
#include "engine/ui/Widget.h"
#include "game/dialogs/ModalLayer_i02_ConfirmContinue.h"
#include "game/play/GameMainScene.h"

namespace AutoPlayDialogs {

namespace {

struct State {
    Choice choice = Choice::None;
    int framesDown = -1;  // >= 0 while the finger is on the button
    engine::Vec2 point;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void install(bool autoplay) {
    // The bot plays a whole play to its final score, so it answers the continue offer too:
    // by declining unless told to take it (taking spends the player's jewels).
    Choice choice = choiceFromText(std::getenv("QUORVEL_AUTOPLAY_CONTINUE"));
    // An explicit choice wins over the autoplay default. Text that is not recognised reads as
    // None, so under autoplay it ends up as Decline too.
    if (choice == Choice::None && autoplay) choice = Choice::Decline;
    state().choice = choice;
    if (choice == Choice::None) return;
    // Only the address matters: it identifies the timer to the scheduler. Being static, it stays
    // valid after install returns.
    static int target;
    engine::Director::getInstance()->getScheduler()->schedule(
        [](float) { onFrame(); }, &target, 0, engine::kRepeatForever, 0, false, "AutoPlayDialogs");
}

// The match is exact and case-sensitive: "take" gives Take, while "Take" or null gives None.
Choice choiceFromText(const char* text) {
    if (!text) return Choice::None;
    if (std::strcmp(text, "take") == 0) return Choice::Take;
    if (std::strcmp(text, "decline") == 0) return Choice::Decline;
    return Choice::None;
}

engine::Node* buttonToPress(Choice choice) {
    if (choice == Choice::None) return nullptr;
    GameMainScene* play = GameMainScene::getInstance();
    engine::Node* ui = play ? play->getUI() : nullptr;
    if (!ui) return nullptr;
    auto* dialog = dynamic_cast<ModalLayer_i02_ConfirmContinue*>(
        ui->getChildByName("ModalLayer_i02_ConfirmContinue"));
    // The dialog can be in the tree before it is ready for input, so being found by name is not
    // enough.
    if (!dialog || !dialog->isVisible() || !dialog->isEnabled()) return nullptr;
    auto* button = dynamic_cast<engine::ui::Widget*>(
        dialog->findUI(choice == Choice::Take ? "PageContainer/Window/ExtendButton"
                                              : "PageContainer/Window/CancelButton"));
    return button && button->isInteractive() ? button : nullptr;
}

void onFrame() {
    State& s = state();
    engine::Host* host = engine::Host::current();
    if (!host) return;
    // A press under way is finished before any button is looked for. The count starts at 0 on
    // touch down and goes 1, 2, 3, so the lift comes on the third frame after it, at the stored
    // point even if the dialog has gone by then.
    if (s.framesDown >= 0) {
        if (++s.framesDown >= 3) {
            host->injectTouchAtDesignPoint(engine::TouchPhase::Ended, s.point);
            s.framesDown = -1;
            std::printf("autoplay: continue %s\n", s.choice == Choice::Take ? "taken" : "declined");
            std::fflush(stdout);
        }
        return;
    }
    engine::Node* button = buttonToPress(s.choice);
    if (!button) return;
    const engine::Size size = button->getContentSize();
    // The middle of the button in its own space, turned into world units: a 200 by 80 button is
    // touched at its local point (100, 40).
    s.point = button->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    host->injectTouchAtDesignPoint(engine::TouchPhase::Began, s.point);
    s.framesDown = 0;
}

}  // namespace AutoPlayDialogs
