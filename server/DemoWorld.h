#pragma once
#include "server/Clock.h"
#include "server/Config.h"
#include "server/Database.h"

namespace server {

// Parlo accounts with contacts (some who play, some who do not), scores of this week and
// last week, presents and a request in the demo player's mailbox, and operator notices.
// Runs once per database: a second call finds the world there and does nothing.
void seedDemoWorld(Database& db, const Clock& clock, const Config& config);

}  // namespace server
