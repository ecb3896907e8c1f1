#pragma once

#include <functional>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

// The platform's simple alert: a title, a message and one or more buttons. With a window it
// is the desktop's native modal box over that window; without one (headless runs and tests),
// or when the desktop cannot show one, it is recorded and answered at once with the
// configured default button. The callback receives the chosen button's index. Main thread
// only.
class MessageBox {
  public:
    using Callback = std::function<void(int button)>;
    struct Record {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
        int answer;
        bool native;
    };

    static MessageBox& getInstance();

    // Buttons default to a single "OK". Returns the chosen button's index.
    int show(const std::string& title, const std::string& message,
             std::vector<std::string> buttons = {"OK"}, Callback callback = {});

    // The window the box belongs to; none means headless.
    void setWindow(SDL_Window* window) { window_ = window; }
    void setHeadless(bool headless) { headless_ = headless; }
    // Index answered when no one can be asked; out-of-range values pick the last button.
    void setDefaultAnswer(int button) { defaultAnswer_ = button; }

    const std::vector<Record>& getHistory() const { return history_; }
    void clearHistory() { history_.clear(); }

  private:
    MessageBox() = default;

    SDL_Window* window_ = nullptr;
    bool headless_ = false;
    int defaultAnswer_ = 0;
    std::vector<Record> history_;
};

}  // namespace engine
