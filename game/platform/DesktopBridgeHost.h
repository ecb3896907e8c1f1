#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
}

// What the app's host part does on the desktop: every outward method the game calls, and the
// back key. The banner is a strip of our own house art, the interstitial a picture of our own
// with a close button, the offer wall a local page in the web view that credits nothing, and
// posts open the public web share addresses in the desktop's browser (recorded when there is
// no display). Esc asks whether to end, as the platform's own alert would.
namespace platform {

class DesktopBridgeHost {
  public:
    static constexpr int kBannerZ = 2147483600;
    static constexpr int kInterstitialZ = 2147483646;  // above the ending overlay
    static constexpr int kOfferWallZ = 2147483640;
    static constexpr const char* kEndQuestion = "終了しますか？";

    static DesktopBridgeHost& getInstance();

    // Registers every host method and starts the per-frame upkeep on the director.
    void install();
    // Removes the methods and the upkeep (tests).
    void uninstall();

    // Esc: pause a running play, ask whether to end; on yes cover the scene and show the
    // closing interstitial, whose close ends the program.
    void backKey();

    bool isBannerVisible() const { return bannerVisible_; }
    engine::Node* interstitial() const;
    engine::Node* offerWall() const;
    // Closes what is shown as its close button does.
    void closeInterstitial();
    void closeOfferWall();
    int offerWallShows() const { return offerWallShows_; }
    const std::vector<std::string>& postsOpened() const { return posts_; }
    const std::string& taggedUserId() const { return userId_; }

    // The share addresses for a post text (kind 0 and 1 of the launcher).
    static std::string twitterShareUrl(const std::string& text);
    static std::string facebookShareUrl(const std::string& text, const std::string& link);
    static std::string appVersion();

  private:
    DesktopBridgeHost() = default;
    void upkeep();
    void showInterstitial(bool closing);
    void showOfferWall();
    void post(const std::string& url);

    bool installed_ = false;
    bool asking_ = false;
    long backKeyFrame_ = -1;
    bool bannerVisible_ = false;
    bool closingInterstitial_ = false;
    int offerWallShows_ = 0;
    std::vector<std::string> posts_;
    std::string userId_;
};

}  // namespace platform
