#include "game/platform/DesktopBridgeHost.h"

namespace {

// The program links the game library whole, so the desktop host is in place before the first
// scene; test programs install it themselves where they need it.
const bool installed = (platform::DesktopBridgeHost::getInstance().install(), true);

}  // namespace
