#pragma once

namespace platform {

// The banner and interstitial ads, shown by the host.
struct AdBannerNativeBridge {
    static void setBannerVisibleCpp();
    static void setBannerHiddenCpp();
    static void loadInterstitialCpp();
};

}  // namespace platform
