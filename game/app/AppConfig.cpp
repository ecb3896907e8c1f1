/*
 * Holds settings read from `key = value` text and answers lookups. An environment variable wins
 * over a stored value, and a known address with neither is built from the server root. Nothing is
 * cached, so a changed root moves the derived addresses at the next get().
 */
#include "game/app/AppConfig.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// The casts are needed because std::isspace is undefined for negative char values, such as bytes
// of UTF-8 text. A blank string gives an empty one.
std::string trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Every address the game uses, as a piece under the server's root. One setting (`server_root`)
// then moves them all; each address can still be set on its own, in the file or the
// environment, and that wins.
struct DerivedAddress {
    const char* key;
    const char* piece;
};
constexpr DerivedAddress kDerivedAddresses[] = {
    {"api_root", "common/api/"},
    {"web_root", ""},
    {"parlo_root", "parlo/"},
    {"avatar_root", "avatar/"},
    {"share_link", "share"},
    {"icon_url", "static/icon.png"},
    {"news_url", "quorvel/news"},
    {"help_url", "quorvel/faq"},
    {"campaign_url", "campaign/"},
    {"parlo_coop_url", "parlo/inapp/coop.php?app_id=quorvel"},
    {"parlo_install_url", "store/parlo"},
    {"line_install_url", "store/line"},
};

// The stand-in server on loopback, where a development build looks when nothing is set.
constexpr const char* kDefaultServerRoot = "http://127.0.0.1:8765/";

}  // namespace

AppConfig& AppConfig::instance() {
    static AppConfig config;
    return config;
}

AppConfig::AppConfig() = default;

bool AppConfig::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    // Earlier values are not cleared, so a second file adds to the first and overrides the keys
    // they share.
    parse(ss.str());
    return true;
}

void AppConfig::parse(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Trimming also removes the carriage return that binary reading leaves on lines with
        // Windows endings.
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        // Only the first '=' splits the line, so `k = a=b` stores `a=b`.
        auto eq = t.find('=');
        if (eq == std::string::npos) continue;
        std::string key = trim(t.substr(0, eq));
        if (key.empty()) continue;
        values_[key] = trim(t.substr(eq + 1));
    }
}

std::optional<std::string> AppConfig::explicitValue(const std::string& key) const {
    std::string env = "QUORVEL_";
    for (char c : key) env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The key `api_root` is looked up as QUORVEL_API_ROOT. A variable that is set but empty still
    // counts, and hides the stored value.
    if (const char* v = std::getenv(env.c_str())) return std::string(v);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string AppConfig::serverRoot() const {
    std::string root = explicitValue("server_root").value_or(kDefaultServerRoot);
    // An empty setting falls back to the default, which also keeps back() below from being called
    // on an empty string.
    if (root.empty()) root = kDefaultServerRoot;
    if (root.back() != '/') root += '/';
    return root;
}

std::string AppConfig::get(const std::string& key) const {
    if (auto v = explicitValue(key)) return *v;
    // With the root set to `base`, `avatar_root` becomes `base/avatar/`. The root's own key is not
    // in the table, so its default comes from serverRoot() alone.
    for (const DerivedAddress& a : kDerivedAddresses)
        if (key == a.key) return serverRoot() + a.piece;
    return std::string();
}
