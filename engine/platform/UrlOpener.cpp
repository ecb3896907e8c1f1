/*
 * Routes a URL by its lowercased scheme: a registered handler comes first, then http and https go
 * to the desktop's opener program or, when headless, are merely recorded as a success. Anything
 * else is refused. Each openUrl call that returns leaves one history record holding the outcome
 * and the result.
 */
#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace engine {

namespace {

std::string lower(std::string s) {
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (w && *w);
}

}  // namespace

UrlOpener& UrlOpener::getInstance() {
    static UrlOpener opener;
    return opener;
}

UrlOpener::UrlOpener() : headless_(!hasDisplay()) {}

std::string UrlOpener::schemeOf(const std::string& url) {
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return {};
    for (size_t i = 1; i < url.size(); ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (c == ':') return lower(url.substr(0, i));
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    }
    return {};
}

void UrlOpener::registerScheme(const std::string& scheme, Handler handler) {
    // An empty function would throw when called, so it is ignored and an earlier handler stays
    // registered.
    if (handler) handlers_[lower(scheme)] = std::move(handler);
}

void UrlOpener::unregisterScheme(const std::string& scheme) {
    handlers_.erase(lower(scheme));
}

bool UrlOpener::hasHandler(const std::string& scheme) const {
    return handlers_.count(lower(scheme)) > 0;
}

bool UrlOpener::openUrl(const std::string& url) {
    const std::string scheme = schemeOf(url);
    if (auto it = handlers_.find(scheme); !scheme.empty() && it != handlers_.end()) {
        // Copied: a handler may unregister itself while it runs.
        Handler handler = it->second;
        const bool taken = handler(url);
        history_.push_back({url, Outcome::Handler, taken});
        return taken;
    }
    if (scheme == "http" || scheme == "https") {
        if (headless_) {
            history_.push_back({url, Outcome::Recorded, true});
            return true;
        }
        const bool taken = openOnDesktop(url);
        history_.push_back({url, Outcome::Desktop, taken});
        return taken;
    }
    history_.push_back({url, Outcome::Nobody, false});
    return false;
}

bool UrlOpener::openOnDesktop(const std::string& url) {
    // The address is one argv entry of its own: no shell ever sees it.
    std::string program = opener_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Success means that the program was started, not that it managed to show the address.
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // Reaped in the background so that no zombie is left; the opener outlives nothing of ours.
    std::thread([pid] {
        // waitpid blocks until the child exits, so it runs off the caller's thread; pid is
        // captured by value because this call returns first.
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace engine
