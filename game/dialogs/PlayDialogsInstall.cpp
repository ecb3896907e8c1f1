#include "game/dialogs/PlayDialogs.h"

namespace {

// The program links the game library whole, so the play's dialogs are connected before the
// first scene; test programs connect them themselves where they want them.
const bool installed = (PlayDialogs::install(), true);

}  // namespace
