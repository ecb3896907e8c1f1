#pragma once

#include "game/dev/ScreenDriver.h"

// The driver's rows, one function per screen family; the table joins them in front-to-back
// order (a dialog before the scene it hangs on).
namespace ScreenDriverSteps {

// What the bot is after, from the environment: a messenger login with a demo account when
// QUORVEL_AUTOPLAY_PARLO names one, else guest play.
struct Wish {
    std::string parloUser;
    int loops = 0;      // plays after which the program ends (0: never)
    std::string items;  // the items chosen for every play ("0,5")
    // QUORVEL_AUTOPLAY_STOP=menu: the bot goes no further than the menu's ranking page.
    bool stopAtMenu = false;
    // QUORVEL_AUTOPLAY_SHARE=1: the share dialog is opened once in the run, from an
    // announcement's share button, and its Parlo question answered.
    bool share = false;
    // QUORVEL_AUTOPLAY_STOP=social: the run ends on the ranking page once the mailbox has been
    // emptied and a friend given a life point, before any play.
    bool stopAfterSocial = false;
    bool wantsParlo() const { return !parloUser.empty(); }
};
Wish wishFromEnvironment();

// The title, the guest question, the web view pages and the messenger stand-in.
void addTitle(ScreenDriver::Table& table, const Wish& wish);

// The menu: the ranking page's play (or the end of the run), the items, start, and the score
// page's close.
void addMenu(ScreenDriver::Table& table, const Wish& wish);

// The after-play announcements over the menu: each is closed once its buttons are live.
void addAnnouncements(ScreenDriver::Table& table);

// The dialogs over the menu: last week's result (its prize claimed, then closed) and the
// share dialog with its Parlo question and notice.
void addAnnounce(ScreenDriver::Table& table, const Wish& wish);
// The exchange dialogs over the menu: with no life point left, jewels for life points.
void addExchanges(ScreenDriver::Table& table);
// The menu's dialogs: the tutorial passed page by page, the campaign notice closed once its
// page has come, and with QUORVEL_AUTOPLAY_SETTINGS=1 the music turned off and on once.
void addMenuDialogs(ScreenDriver::Table& table);
// The mailbox and the friends' dialogs over the menu, for a messenger player: open the
// mailbox, receive all, close the receipt, answer the life request, close the mailbox, then
// give a life point to a friend who can receive one.
void addSocial(ScreenDriver::Table& table, const Wish& wish);

// The desktop's interstitial ad, closed with its close button.
void addAd(ScreenDriver::Table& table);

ScreenDriver::Table table(const Wish& wish);

}  // namespace ScreenDriverSteps
