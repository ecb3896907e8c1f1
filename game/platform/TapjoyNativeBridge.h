#pragma once

namespace platform {

// The free-jewels offer wall, shown by the host over the game.
struct TapjoyNativeBridge {
    static void setTapjoyUserIDCpp(const char* userId);
    static void showTapjoyOfferWallCpp();
};

}  // namespace platform
