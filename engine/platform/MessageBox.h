#pragma once

#include <functional>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

// The platform's simple alert: a title, a message and one or more buttons. With a window it
// is the desktop's native modal box over that window. When the desktop cannot show one (a
// plain X server has no such box), the application's own drawn box asks instead, and the
// answer comes later, when the player presses one of its buttons. Only a headless run (and a
// test) is answered at once with the configured default button, since no one can be asked.
// The callback receives the chosen button's index. Main thread only.
class MessageBox {
  public:
    using Callback = std::function<void(int button)>;
    struct Record {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
        int answer;  // -1 while a drawn box waits for the player
        bool native;
        bool drawn = false;
    };
    // Draws the question in the application's own look and calls `answered` with the chosen
    // button's index once the player has chosen.
    using Presenter =
        std::function<void(const std::string& title, const std::string& message,
                           const std::vector<std::string>& buttons, Callback answered)>;

    static MessageBox& getInstance();

    // Buttons default to a single "OK". Returns the chosen button's index, or -1 when a drawn
    // box asks and the callback runs later.
    int show(const std::string& title, const std::string& message,
             std::vector<std::string> buttons = {"OK"}, Callback callback = {});

    // The window the box belongs to; none means headless.
    void setWindow(SDL_Window* window) { window_ = window; }
    void setHeadless(bool headless) { headless_ = headless; }
    // Index answered when no one can be asked; out-of-range values pick the last button.
    void setDefaultAnswer(int button) { defaultAnswer_ = button; }
    // The drawn box for windows where no native one can be shown.
    void setPresenter(Presenter presenter) { presenter_ = std::move(presenter); }
    // False skips the native box (a desktop known to have none, and tests of the drawn one).
    void setNativeBoxesAvailable(bool available) { nativeAvailable_ = available; }

    const std::vector<Record>& getHistory() const { return history_; }
    void clearHistory() { history_.clear(); }

  private:
    MessageBox() = default;

    SDL_Window* window_ = nullptr;
    bool headless_ = false;
    int defaultAnswer_ = 0;
    bool nativeAvailable_ = true;
    Presenter presenter_;
    std::vector<Record> history_;
};

}  // namespace engine
