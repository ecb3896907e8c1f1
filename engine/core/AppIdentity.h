#pragma once

#include <string>

namespace engine {

// Who the program is: what the engine needs to know about the application it runs without
// naming it anywhere itself. The program sets it once, before anything reads it (the first
// thing main does); the engine reads it for its diagnostics, the data and configuration
// folders, the default font and the window's title.
struct AppIdentity {
    std::string name = "app";        // program name; the prefix of every diagnostic line
    std::string dataFolder = "app";  // folder under the XDG data (and configuration) home
    std::string fontFile;            // bundled default face, looked up in the asset tree
    std::string windowTitle;         // empty: the name
    std::string version;             // what --version prints
};

// Not synchronised: set before any other thread starts.
void setAppIdentity(AppIdentity identity);
const AppIdentity& appIdentity();

}  // namespace engine
