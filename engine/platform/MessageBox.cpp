/*
 * Puts a question to the player through SDL's modal box, or failing that through the presenter,
 * and settles on the configured default when neither can ask. Each call to show adds one history
 * record. The first and last routes run the callback before show returns, while the presenter
 * route leaves its record open until the choice arrives.
 */
#include "engine/platform/MessageBox.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

MessageBox& MessageBox::getInstance() {
    static MessageBox box;
    return box;
}

int MessageBox::show(const std::string& title, const std::string& message,
                     std::vector<std::string> buttons, Callback callback) {
    // A caller can still pass an empty list; without this, last would be -1 and std::clamp's
    // bounds would be reversed.
    if (buttons.empty()) buttons.push_back("OK");
    const int last = static_cast<int>(buttons.size()) - 1;
    // With two buttons, a default of 5 answers 1 and a default of -3 answers 0.
    int answer = std::clamp(defaultAnswer_, 0, last);
    bool native = false;

    if (window_ && !headless_ && nativeAvailable_) {
        std::vector<SDL_MessageBoxButtonData> data(buttons.size());
        for (int i = 0; i <= last; ++i) {
            auto& b = data[static_cast<size_t>(i)];
            b.buttonid = i;
            b.text = buttons[static_cast<size_t>(i)].c_str();
            b.flags = 0;
            if (i == 0) b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            // A single button gets both flags, so Return and Escape both answer 0.
            if (i == last) b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        }
        SDL_MessageBoxData box{};
        box.flags = SDL_MESSAGEBOX_INFORMATION;
        box.window = window_;
        box.title = title.c_str();
        box.message = message.c_str();
        box.numbuttons = static_cast<int>(data.size());
        box.buttons = data.data();
        int chosen = -1;
        if (SDL_ShowMessageBox(&box, &chosen) == 0) {
            native = true;
            // Closed without a button: as if the escape button was pressed.
            answer = (chosen >= 0 && chosen <= last) ? chosen : last;
        }
    }
    if (!native && !headless_ && presenter_) {
        // Asked on screen in the application's own look; the player's choice answers it.
        history_.push_back({title, message, buttons, -1, false, true});
        // An index stays usable when later questions make the vector reallocate; a reference would
        // not.
        const std::size_t index = history_.size() - 1;
        presenter_(title, message, buttons,
                   [this, index, last, callback = std::move(callback)](int chosen) {
                       const int picked = std::clamp(chosen, 0, last);
                       if (index < history_.size()) history_[index].answer = picked;
                       if (callback) callback(picked);
                   });
        return -1;
    }
    history_.push_back({title, message, buttons, answer, native});
    if (callback) callback(answer);
    return answer;
}

}  // namespace engine
