#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

// "Open this address in another application". Addresses are dispatched by scheme: the game
// and the stand-in services register handlers for their own schemes (the game's own,
// "parlo-auth", ...); http and https go to the desktop's opener program, started directly
// with the address as its single argument (never through a shell, so nothing in the address
// is interpreted). Without a display the desktop opener only records the address and answers
// that it was taken. Every call answers whether something took the address, which is how
// callers notice that an app is missing and fall back to its store page. Main thread only.
class UrlOpener {
  public:
    // Answers whether it took the address.
    using Handler = std::function<bool(const std::string& url)>;

    enum class Outcome { Handler, Desktop, Recorded, Nobody };
    struct Record {
        std::string url;
        Outcome outcome;
        bool taken;
    };

    static UrlOpener& getInstance();

    // Schemes compare case-insensitively; a new handler replaces an earlier one.
    void registerScheme(const std::string& scheme, Handler handler);
    void unregisterScheme(const std::string& scheme);
    bool hasHandler(const std::string& scheme) const;

    bool openUrl(const std::string& url);

    // Headless by default when neither DISPLAY nor WAYLAND_DISPLAY is set.
    void setHeadless(bool headless) { headless_ = headless; }
    bool isHeadless() const { return headless_; }
    // The program that opens web addresses on the desktop (searched in PATH); "xdg-open".
    void setDesktopOpener(std::string program) { opener_ = std::move(program); }

    const std::vector<Record>& getHistory() const { return history_; }
    void clearHistory() { history_.clear(); }

    // The address's scheme in lower case, or "" when it has none (RFC 3986 syntax).
    static std::string schemeOf(const std::string& url);

  private:
    UrlOpener();
    bool openOnDesktop(const std::string& url);

    std::map<std::string, Handler> handlers_;
    bool headless_;
    std::string opener_ = "xdg-open";
    std::vector<Record> history_;
};

}  // namespace engine
