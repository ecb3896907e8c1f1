/*
 * Passes three ad commands by name to the host through NativeBridge; each sends no argument,
 * expects no result and leaves no state in this struct.
 */
#include "game/platform/AdBannerNativeBridge.h"

#include "game/platform/NativeBridge.h"

namespace platform {

void AdBannerNativeBridge::setBannerVisibleCpp() {
    NativeBridge::callStaticVoid("setBannerVisible", NativeBridge::kVoidSignature);
}

void AdBannerNativeBridge::setBannerHiddenCpp() {
    NativeBridge::callStaticVoid("setBannerHidden", NativeBridge::kVoidSignature);
}

void AdBannerNativeBridge::loadInterstitialCpp() {
    NativeBridge::callStaticVoid("loadInterstitial", NativeBridge::kVoidSignature);
}

}  // namespace platform
