/*
 * Passes the offer wall's two requests to the host bridge, ignoring whether the host has them; a
 * null user id goes out as "".
 */
#include "game/platform/TapjoyNativeBridge.h"

#include "game/platform/NativeBridge.h"

namespace platform {

void TapjoyNativeBridge::setTapjoyUserIDCpp(const char* userId) {
    NativeBridge::callStaticVoid("setTapjoyUserIDJava", NativeBridge::kTextArgumentSignature,
                                 {userId ? userId : ""});
}

void TapjoyNativeBridge::showTapjoyOfferWallCpp() {
    NativeBridge::callStaticVoid("showTapjoyOfferWallJava", NativeBridge::kVoidSignature);
}

}  // namespace platform
