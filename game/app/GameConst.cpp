/*
 * Defines the run-time flags shared between screens and the addresses they open. The flags have
 * their values from process start, but the address strings stay empty until loadAddresses has
 * copied them from AppConfig, so AppConfig must be ready first and no screen should read an
 * address earlier.
 */
#include "game/app/GameConst.h"

#include "game/app/AppConfig.h"

namespace GameConst {

bool restartFlag = true;
bool fromGuest = false;
bool showHishScoreAd = false;

namespace URLScheme {
std::string parloAuth;
std::string parloAuthFromGuest;
std::string parloInstallForAndroid;
std::string lineInstallForAndroid;
}  // namespace URLScheme

namespace WebViewURL {
std::string newsViewURL;
std::string helpViewURL;
}  // namespace WebViewURL

namespace {

// The messenger app answers on the game's own scheme with the success, error or cancel address.
std::string parloAuthRequest(const std::string& successAddress, const std::string& coopPage) {
    return "parlo-auth://x-callback-url/auth?x-source=quorvel&x-success=" + successAddress +
           "&x-error=quorvel://translationError&x-cancel=quorvel://cancel&x-view-url=" + coopPage;
}

}  // namespace

void loadAddresses() {
    const AppConfig& config = AppConfig::instance();
    const std::string coop = config.get("parlo_coop_url");
    // Both requests share one page and differ only in the success address, which is how the answer
    // tells an ordinary login from one begun as a guest.
    URLScheme::parloAuth = parloAuthRequest("quorvel://authAcceptTranslation", coop);
    URLScheme::parloAuthFromGuest = parloAuthRequest("quorvel://guestAcceptTranslation", coop);
    URLScheme::parloInstallForAndroid = config.get("parlo_install_url");
    URLScheme::lineInstallForAndroid = config.get("line_install_url");
    WebViewURL::newsViewURL = config.get("news_url");
    WebViewURL::helpViewURL = config.get("help_url");
}

}  // namespace GameConst
