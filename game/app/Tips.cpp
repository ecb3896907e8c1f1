#include "game/app/Tips.h"

namespace Tips {

int tipIndex = 0;

}  // namespace Tips
