/*
 * Finds the user's data and configuration folders from the environment. Both base look-ups go
 * through lookup() and differ only in variable and fallback; the application look-ups add the
 * identity's folder to that result, so a failed base look-up reaches the caller with its error
 * unchanged.
 */
#include "engine/io/XdgDirectories.h"

#include <cstdlib>

#include "engine/core/AppIdentity.h"

namespace engine {

namespace {

bool absolute(const char* p) {
    return p && *p == '/';
}

// Stops at one character so that "/" survives: "/home/a//" becomes "/home/a", "/" stays "/".
std::string trimmed(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

XdgLookup lookup(const char* variable, const char* underHome) {
    if (const char* v = std::getenv(variable); absolute(v)) return {trimmed(v), {}};
    if (const char* home = std::getenv("HOME"); absolute(home)) {
        return {trimmed(home) + "/" + underHome, {}};
    }
    return {{},
            std::string("neither ") + variable +
                " nor HOME names an absolute folder, so there is no place for the user's files"};
}

XdgLookup appFolder(XdgLookup base) {
    if (base.ok()) base.path += "/" + appIdentity().dataFolder;
    return base;
}

}  // namespace

XdgLookup xdgDataHome() {
    return lookup("XDG_DATA_HOME", ".local/share");
}

XdgLookup xdgConfigHome() {
    return lookup("XDG_CONFIG_HOME", ".config");
}

XdgLookup appDataDirectory() {
    return appFolder(xdgDataHome());
}

XdgLookup appConfigDirectory() {
    return appFolder(xdgConfigHome());
}

}  // namespace engine
