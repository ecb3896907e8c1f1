#pragma once

#include <string>
#include <vector>

#include "engine/platform/MessageBox.h"

namespace platform {

// The game's own drawing of a platform alert, for desktops that cannot show a native box: a
// small window in the dialogs' look over everything on screen (even the loading screens),
// with one button per choice. Touches below it are swallowed until a button is pressed.
class DrawnQuestion {
  public:
    static constexpr const char* kNodeName = "DrawnQuestion";
    static constexpr int kZOrder = 2147483647;

    // A MessageBox presenter: draws the question on the running scene; without a scene it
    // answers the last button (the cautious one) at once.
    static void present(const std::string& title, const std::string& message,
                        const std::vector<std::string>& buttons,
                        engine::MessageBox::Callback answered);
};

}  // namespace platform
