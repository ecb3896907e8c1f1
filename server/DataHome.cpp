/*
 * Takes the first absolute directory of the two and strips trailing slashes, so "/data//" becomes
 * "/data/quorvel/server.db"; an empty value counts as not absolute.
 */
#include "server/DataHome.h"

namespace server {

std::optional<std::string> defaultDatabasePath(const char* xdgDataHome, const char* home) {
    std::string base;
    if (xdgDataHome && xdgDataHome[0] == '/')
        base = xdgDataHome;
    else if (home && home[0] == '/')
        base = std::string(home) + "/.local/share";
    else
        return std::nullopt;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/quorvel/server.db";
}

}  // namespace server
