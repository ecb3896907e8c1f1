#include "game/app/AppConfig.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

}  // namespace

AppConfig& AppConfig::instance() {
    static AppConfig config;
    return config;
}

AppConfig::AppConfig() {
    values_ = {
        {"api_root", "http://127.0.0.1:8765/common/api/"},
        {"web_root", "http://127.0.0.1:8765/"},
        {"parlo_root", "http://127.0.0.1:8765/parlo/"},
        {"avatar_root", "http://127.0.0.1:8765/avatar/"},
        {"share_link", "http://127.0.0.1:8765/share"},
        {"icon_url", "http://127.0.0.1:8765/static/icon.png"},
        {"news_url", "http://127.0.0.1:8765/quorvel/news"},
        {"help_url", "http://127.0.0.1:8765/quorvel/faq"},
        {"parlo_coop_url", "http://127.0.0.1:8765/parlo/inapp/coop.php?app_id=quorvel"},
        {"parlo_install_url", "http://127.0.0.1:8765/store/parlo"},
        {"line_install_url", "http://127.0.0.1:8765/store/line"},
    };
}

bool AppConfig::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    parse(ss.str());
    return true;
}

void AppConfig::parse(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        auto eq = t.find('=');
        if (eq == std::string::npos) continue;
        std::string key = trim(t.substr(0, eq));
        if (key.empty()) continue;
        values_[key] = trim(t.substr(eq + 1));
    }
}

std::string AppConfig::get(const std::string& key) const {
    std::string env = "QUORVEL_";
    for (char c : key) env += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (const char* v = std::getenv(env.c_str())) return v;
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}
