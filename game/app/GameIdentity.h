#pragma once

#include "engine/core/AppIdentity.h"

// Who the program is to the engine: its name (the prefix of its diagnostics), the folder of
// its data under the XDG homes, its rounded Japanese face and its window's title.
engine::AppIdentity gameIdentity();
