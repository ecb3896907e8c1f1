#pragma once
// Where the server keeps its database when none is named: the user's data home of the XDG base
// directories ($XDG_DATA_HOME, else ~/.local/share), in a folder of its own.
#include <optional>
#include <string>

namespace server {

// The database path for these values of XDG_DATA_HOME and HOME (either may be null); nothing
// when neither gives an absolute directory. A relative XDG_DATA_HOME is ignored, as the base
// directory rules say.
std::optional<std::string> defaultDatabasePath(const char* xdgDataHome, const char* home);

}  // namespace server
