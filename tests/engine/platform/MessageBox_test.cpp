/*
 * Checks the ways a message box can be answered. A headless box, or one whose window cannot show
 * native boxes, gets the default answer at once, while a box drawn by the game goes to a presenter
 * and stays open until its callback is called. Every test works on the same shared instance, so
 * each one clears the history first and sets the window and modes it depends on.
 */
#include "engine/platform/MessageBox.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

using engine::MessageBox;

namespace {

TEST(MessageBoxTest, HeadlessBoxIsRecordedAndAnsweredAtOnce) {
    auto& box = MessageBox::getInstance();
    box.clearHistory();
    box.setWindow(nullptr);

    struct Case {
        std::vector<std::string> buttons;
        // An index outside the button list falls back to 0: with one button 3 becomes 0, and with
        // two buttons -2 becomes 0 while 1 is kept.
        int defaultAnswer;
        int expected;
    } cases[] = {
        {{}, 0, 0},  // a box always has its one OK button
        {{"OK"}, 3, 0},
        {{"はい", "いいえ"}, 1, 1},
        {{"はい", "いいえ"}, -2, 0},
    };
    for (const auto& c : cases) {
        box.setDefaultAnswer(c.defaultAnswer);
        // No button has the index -1, so this value would remain if the callback were not run.
        int called = -1;
        EXPECT_EQ(box.show("ユーザー認証エラー", "アプリを再インストールしてください", c.buttons,
                           [&](int b) { called = b; }),
                  c.expected);
        EXPECT_EQ(called, c.expected) << "the callback runs before show returns";
    }
    ASSERT_EQ(box.getHistory().size(), std::size(cases));
    const auto& first = box.getHistory().front();
    EXPECT_EQ(first.title, "ユーザー認証エラー");
    EXPECT_EQ(first.message, "アプリを再インストールしてください");
    // The first case passed no buttons, and the history shows the OK button that was put in for
    // it.
    EXPECT_EQ(first.buttons, std::vector<std::string>{"OK"});
    EXPECT_FALSE(first.native);
    box.setDefaultAnswer(0);
}

TEST(MessageBoxTest, WindowWithoutNativeBoxesFallsBackToTheDefaultAnswer) {
    // The offscreen video driver has a window but no way to show a native box; with a real
    // display a box would appear and wait for a person.
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "a display is attached";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("q", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    auto& box = MessageBox::getInstance();
    box.clearHistory();
    box.setWindow(window);
    box.setHeadless(false);
    int called = -1;
    box.show("t", "m", {"OK"}, [&](int b) { called = b; });
    EXPECT_EQ(called, 0);
    ASSERT_EQ(box.getHistory().size(), 1u);
    // The box lets go of the window before it is destroyed, so the shared instance is not left
    // with a dangling pointer.
    box.setWindow(nullptr);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Where no native box can be shown, the drawn one asks and nothing is answered for the player;
// a headless run is still answered at once.
TEST(MessageBoxTest, DrawnBoxWaitsForThePlayerWhileHeadlessIsAnsweredAtOnce) {
    auto& box = MessageBox::getInstance();
    box.clearHistory();
    box.setWindow(nullptr);
    box.setNativeBoxesAvailable(false);
    MessageBox::Callback pending;
    std::vector<std::string> asked;
    box.setPresenter([&](const std::string&, const std::string& message,
                         const std::vector<std::string>& buttons, MessageBox::Callback answered) {
        asked = buttons;
        // The message goes in front of the buttons so that one comparison covers both.
        asked.insert(asked.begin(), message);
        // The callback is kept instead of called, as a drawn box would do while it waits. Until it
        // is called, show() has returned -1 and the history entry holds -1 as well.
        pending = std::move(answered);
    });

    int called = -1;
    box.setHeadless(false);
    EXPECT_EQ(box.show("t", "終了しますか？", {"はい", "いいえ"}, [&](int b) { called = b; }), -1);
    EXPECT_EQ(called, -1) << "no answer before the player chooses";
    EXPECT_EQ(asked, (std::vector<std::string>{"終了しますか？", "はい", "いいえ"}));
    ASSERT_EQ(box.getHistory().size(), 1u);
    EXPECT_TRUE(box.getHistory().back().drawn);
    EXPECT_EQ(box.getHistory().back().answer, -1);
    ASSERT_TRUE(pending);
    // Choosing the second button runs the caller's callback and also fills in the answer of the
    // history entry made earlier.
    pending(1);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(box.getHistory().back().answer, 1);

    box.setHeadless(true);
    // Emptied so that the check below can tell whether the presenter was called again. The
    // variable "called" still holds 1, so the 0 expected there must come from the new box.
    pending = nullptr;
    EXPECT_EQ(box.show("t", "m", {"はい", "いいえ"}, [&](int b) { called = b; }), 0);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(pending) << "a headless run never draws the box";

    // The presenter captures local variables by reference, so it has to be removed before this
    // test returns.
    box.setPresenter(nullptr);
    box.setNativeBoxesAvailable(true);
    box.setHeadless(false);
    box.clearHistory();
}

}  // namespace
