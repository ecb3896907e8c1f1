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

}  // namespace

Config Config::withDefaults() {
    Config c;
    c.set("api_root", "http://127.0.0.1:8765/common/api/");
    c.set("basic_user", "quorvel_client");
    c.set("web_root", "http://127.0.0.1:8765/");
    c.set("parlo_root", "http://127.0.0.1:8765/parlo/");
    c.set("avatar_root", "http://127.0.0.1:8765/avatar/");
    c.set("share_link", "http://127.0.0.1:8765/share");
    c.set("icon_url", "http://127.0.0.1:8765/static/icon.png");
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
        const auto eq = t.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = trim(t.substr(0, eq));
        if (!key.empty()) values_[key] = trim(t.substr(eq + 1));
    }
    return true;
}

std::string Config::get(const std::string& key, const std::string& fallback) const {
    std::string env = "QUORVEL_";
    for (char ch : key) env += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (const char* v = std::getenv(env.c_str())) return v;
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

}  // namespace server
