#pragma once

#include <string>

// Posting through the host's apps, and the app's version.
struct NativeLauncher {
    enum PostKind : int { Twitter = 0, Facebook = 1 };

    static void openTweetDialog(const char* text, int kind);
    // "" when the host cannot tell.
    static std::string getAppVersion();
};
