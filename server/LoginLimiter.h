#pragma once
// Failed password attempts counted per account and per source address over a sliding window.
// Once either is over its limit, further attempts are refused before any password is checked,
// so a client guessing passwords can neither go on guessing nor keep the hashing busy; both
// counts recover by themselves as their failures age out of the window.
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class LoginLimiter {
  public:
    struct Limits {
        size_t perAccount = 5;
        size_t perSource = 20;
        int64_t windowSeconds = 15 * 60;
    };
    LoginLimiter() = default;
    explicit LoginLimiter(Limits limits) : limits_(limits) {}

    // Seconds until an attempt for `account` from `source` may be made again; 0 when it may
    // be made now.
    int64_t refusedFor(const std::string& account, const std::string& source, int64_t now);
    void failed(const std::string& account, const std::string& source, int64_t now);
    // A right password clears the account's failures (not the source's).
    void succeeded(const std::string& account);

    const Limits& limits() const { return limits_; }

  private:
    using Failures = std::unordered_map<std::string, std::deque<int64_t>>;
    int64_t waitFor(Failures& map, const std::string& key, size_t limit, int64_t now);
    void add(Failures& map, const std::string& key, size_t limit, int64_t now);

    Limits limits_;
    std::mutex mutex_;
    Failures accounts_;
    Failures sources_;
};

}  // namespace server
