#pragma once

#include "game/dev/ScreenDriver.h"

// The driver's rows, one function per screen family; the table joins them in front-to-back
// order (a dialog before the scene it hangs on).
namespace ScreenDriverSteps {

// What the bot is after, from the environment: a messenger login with a demo account when
// QUORVEL_AUTOPLAY_PARLO names one, else guest play.
struct Wish {
    std::string parloUser;
    bool wantsParlo() const { return !parloUser.empty(); }
};
Wish wishFromEnvironment();

// The title, the guest question, the web view pages and the messenger stand-in.
void addTitle(ScreenDriver::Table& table, const Wish& wish);

ScreenDriver::Table table(const Wish& wish);

}  // namespace ScreenDriverSteps
