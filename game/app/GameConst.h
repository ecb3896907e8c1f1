#pragma once

#include <string>

// Fixed names and addresses shared by several screens, and the process-wide run-time flags.
// The addresses that depend on the deployment are read from AppConfig once at start-up
// (GameConst::loadAddresses), before the first scene is built.
namespace GameConst {

// Run-time flags: not persisted; these are their values at process start.
extern bool restartFlag;      // the ranking page must refetch the weekly ranking
extern bool fromGuest;        // the last login token came from a login started in guest play
extern bool showHishScoreAd;  // an interstitial is due when the menu next shows the ranking page

inline constexpr const char* userDefaultProfile = "defaultProfile.png";

namespace URLScheme {
inline constexpr const char* javascriptFunction = "quorvelwebevent";
inline constexpr const char* lineSendMsgHeader = "line://msg/text/";
extern std::string parloAuth;
extern std::string parloAuthFromGuest;
extern std::string parloInstallForAndroid;
extern std::string lineInstallForAndroid;
}  // namespace URLScheme

namespace WebViewURL {
extern std::string newsViewURL;
extern std::string helpViewURL;
}  // namespace WebViewURL

// Fills the configured addresses from AppConfig.
void loadAddresses();

}  // namespace GameConst
