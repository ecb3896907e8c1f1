/*
 * Keeps the times of recent failed logins in two maps, one by account and one by source, both
 * guarded by mutex_. refusedFor asks both maps and answers with the longer wait, failed adds a
 * time to both, and succeeded clears the account's entry. waitFor and add change the maps and take
 * no lock themselves, so the caller must hold it.
 */
#include "server/LoginLimiter.h"

#include <algorithm>

namespace server {
namespace {

// Keys are what clients send; a few thousand are kept at most, the stalest going first.
constexpr size_t kMaxKeys = 4096;
constexpr size_t kMaxKeyLength = 128;

// Lookup, insert and erase must all cut the key this way; names alike in their first 128 bytes
// share one count.
std::string keyOf(const std::string& text) {
    return text.substr(0, kMaxKeyLength);
}

}  // namespace

int64_t LoginLimiter::waitFor(Failures& map, const std::string& key, size_t limit, int64_t now) {
    const auto it = map.find(keyOf(key));
    if (it == map.end()) return 0;
    auto& times = it->second;
    while (!times.empty() && times.front() <= now - limits_.windowSeconds) times.pop_front();
    if (times.empty()) {
        map.erase(it);
        return 0;
    }
    // With limit 5, a 900 second window and failures at 0, 10, 20, 30 and 40, a call at 100 waits
    // 0 + 900 - 100 = 800.
    if (times.size() < limit) return 0;
    // The attempt may be made again once enough failures have aged out to leave room for one.
    return std::max<int64_t>(1, times[times.size() - limit] + limits_.windowSeconds - now);
}

void LoginLimiter::add(Failures& map, const std::string& key, size_t limit, int64_t now) {
    if (map.size() >= kMaxKeys) {
        for (auto it = map.begin(); it != map.end();) {
            if (it->second.empty() || it->second.back() <= now - limits_.windowSeconds)
                it = map.erase(it);
            else
                ++it;
        }
        if (map.size() >= kMaxKeys) {
            // The sweep above dropped empty deques, so back() has an element to read.
            auto stalest = std::min_element(
                map.begin(), map.end(),
                [](const auto& a, const auto& b) { return a.second.back() < b.second.back(); });
            map.erase(stalest);
        }
    }
    auto& times = map[keyOf(key)];
    times.push_back(now);
    while (times.size() > limit) times.pop_front();
}

int64_t LoginLimiter::refusedFor(const std::string& account, const std::string& source,
                                 int64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::max(waitFor(accounts_, account, limits_.perAccount, now),
                    waitFor(sources_, source, limits_.perSource, now));
}

void LoginLimiter::failed(const std::string& account, const std::string& source, int64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    add(accounts_, account, limits_.perAccount, now);
    add(sources_, source, limits_.perSource, now);
}

void LoginLimiter::succeeded(const std::string& account) {
    std::lock_guard<std::mutex> lock(mutex_);
    accounts_.erase(keyOf(account));
}

}  // namespace server
