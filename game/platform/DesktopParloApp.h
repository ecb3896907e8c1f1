#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
class WebView;
}  // namespace engine

// The desktop stand-in for the messenger app. A "parlo-auth" authorization request opens its
// login page over the game (in the engine's web view, so it works without a display too):
// the player picks one of the demo accounts, the stand-in logs in to the stand-in messenger
// service with the configured demo password, and answers on the game's own "quorvel" scheme
// with the success address and the token, as the app would. Cancel and failures answer with
// the cancel or error address. Coming back is the app's return to the foreground.
//
// The token travels in memory only: from the service's reply into the return address and on
// to the bridge, which seals it in the protected store. It is never printed nor recorded in
// the open-URL history.
namespace platform {

class DesktopParloApp {
  public:
    static constexpr const char* kName = "DesktopParloApp";
    static constexpr const char* kPageName = "Page";
    // Links of the stand-in's own page.
    static constexpr const char* kPageScheme = "parloapp";
    // Above the dialogs, below the loading screens.
    static constexpr int kZOrder = 2147483630;

    static DesktopParloApp& getInstance();

    // Takes the "parlo-auth" and "quorvel" schemes of the open-URL dispatcher and starts the
    // per-frame upkeep that puts the page on screen.
    void install();
    void uninstall();

    // "parlo-auth://x-callback-url/auth?x-success=...&x-error=...&x-cancel=...": shows the
    // login page once the scene that asked has gone. Answers whether it took the request.
    bool openAuthRequest(const std::string& url);
    // A return address of the game's own scheme; a success with a token reaches the bridge.
    bool openReturnAddress(const std::string& url);

    // The demo accounts offered (configuration "parlo_demo_accounts", the autoplay account).
    std::vector<std::string> accounts() const;
    // What the page's links do.
    void login(const std::string& userId);
    void cancel();

    engine::Node* page() const;
    engine::WebView* webView() const;
    bool isLoggingIn() const { return loggingIn_; }

    // What coming back to the game does; by default the desktop host's focus loss and return,
    // which run the application's background and foreground sequences.
    void setComeBack(std::function<void()> comeBack) { comeBack_ = std::move(comeBack); }

    // The success, error and cancel addresses of a request (each must be of the game's own
    // scheme, else the standard one is used).
    struct Returns {
        std::string success = "quorvel://authAcceptTranslation";
        std::string error = "quorvel://translationError";
        std::string cancel = "quorvel://cancel";
    };
    static Returns returnsOf(const std::string& request);

  private:
    DesktopParloApp() = default;
    void upkeep();
    void show();
    void close();
    std::string pageHtml(const std::string& message) const;
    void answer(const std::string& address);

    bool installed_ = false;
    bool pending_ = false;
    bool loggingIn_ = false;
    Returns returns_;
    std::function<void()> comeBack_;
};

}  // namespace platform
