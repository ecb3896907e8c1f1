/*
 * Turns posting and the version query into calls on the host bridge, choosing the host method by
 * post kind.
 */
#include "game/platform/NativeLauncher.h"

#include "game/platform/NativeBridge.h"

void NativeLauncher::openTweetDialog(const char* text, int kind) {
    // Callers pass only the two kinds; anything else posts nowhere.
    const char* method = kind == Twitter    ? "openTwitter"
                         : kind == Facebook ? "openFacebook"
                                            : nullptr;
    if (!method) return;
    // A null text is sent as "", since the signature needs exactly one argument and a std::string
    // cannot be built from null.
    platform::NativeBridge::callStaticVoid(method, platform::NativeBridge::kTextArgumentSignature,
                                           {text ? text : ""});
}

std::string NativeLauncher::getAppVersion() {
    return platform::NativeBridge::callStaticText("getAppVersionInJava",
                                                  platform::NativeBridge::kTextResultSignature);
}
