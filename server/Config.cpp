/*
 * Reads "key = value" lines into a map and answers lookups in layers: environment, map, address
 * built from the server root, caller's fallback. explicitValue() covers the first two layers, both
 * for the key asked for and for server_root itself. Entries in the map are overwritten by later
 * ones, so a file loaded after withDefaults() replaces the defaults it names.
 */
#include "server/Config.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace server {
namespace {

std::string trim(const std::string& s) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// The addresses the server hands out, as pieces under `server_root`; as in the game, one
// setting moves them all and each can still be set on its own.
struct DerivedAddress {
    const char* key;
    const char* piece;
};
constexpr DerivedAddress kDerivedAddresses[] = {
    {"api_root", "common/api/"}, {"web_root", ""},        {"parlo_root", "parlo/"},
    {"avatar_root", "avatar/"},  {"share_link", "share"}, {"icon_url", "static/icon.png"},
};
constexpr const char* kDefaultServerRoot = "http://127.0.0.1:8765/";

}  // namespace

Config Config::withDefaults() {
    Config c;
    c.set("basic_user", "quorvel_client");
    return c;
}

bool Config::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        // Only the first '=' splits, so "a = b=c" gives key "a" and value "b=c".
        const auto eq = t.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = trim(t.substr(0, eq));
        if (!key.empty()) values_[key] = trim(t.substr(eq + 1));
    }
    return true;
}

std::optional<std::string> Config::explicitValue(const std::string& key) const {
    std::string env = "QUORVEL_";
    for (char ch : key) env += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // A variable that is set but empty still counts, and hides the value from the file.
    if (const char* v = std::getenv(env.c_str())) return std::string(v);
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string Config::get(const std::string& key, const std::string& fallback) const {
    if (auto v = explicitValue(key)) return *v;
    // A key in this table returns from the loop, so the caller's fallback does not apply to it.
    for (const DerivedAddress& a : kDerivedAddresses) {
        if (key != a.key) continue;
        std::string root = explicitValue("server_root").value_or(kDefaultServerRoot);
        if (root.empty()) root = kDefaultServerRoot;
        // The pieces have no leading slash: a root ending in "host" gives "host/share" for
        // share_link.
        if (root.back() != '/') root += '/';
        return root + a.piece;
    }
    return fallback;
}

}  // namespace server
