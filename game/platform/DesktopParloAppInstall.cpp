#include "game/platform/DesktopParloApp.h"

namespace {

// The program links the game library whole, so the messenger stand-in answers from the first
// scene on; test programs install it themselves where they need it.
const bool installed = (platform::DesktopParloApp::getInstance().install(), true);

}  // namespace
