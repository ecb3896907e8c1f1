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
    box.setWindow(nullptr);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
