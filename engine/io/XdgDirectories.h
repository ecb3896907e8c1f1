#pragma once

#include <string>

namespace engine {

// Where the XDG base directories put a user's files. A lookup either gives a path or says,
// in one line, why there is none: nothing falls back silently to /tmp or the current folder.
struct XdgLookup {
    std::string path;   // no trailing '/'; empty when error is set
    std::string error;  // one line
    bool ok() const { return error.empty(); }
};

// $XDG_DATA_HOME, else $HOME/.local/share. Relative values are ignored, as the base
// directory rules ask.
XdgLookup xdgDataHome();
// $XDG_CONFIG_HOME, else $HOME/.config.
XdgLookup xdgConfigHome();
// The application's own folder under the data home (its identity's data folder).
XdgLookup appDataDirectory();
// The application's own folder under the configuration home.
XdgLookup appConfigDirectory();

}  // namespace engine
