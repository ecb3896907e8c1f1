#pragma once

#include <rapidjson/document.h>

#include <vector>

#include "game/net/LocalDatabase.h"

// The mails of a LIST reply as rows of the local "mails" table, in the order they are stored:
// presents, requests, operator notices. Every value is read as a text; a member missing or of
// another type reads as empty (0). The server counts items from 1 (1 coins, 2 jewels, 3 life
// points), the game from 0.
namespace MailListReply {

struct Mails {
    std::vector<LocalDatabase::NewMail> rows;
    // Whether the reply held at least one element in any of its three lists (an element that
    // is no object still counts, and gives a row of zeros).
    bool sawAny = false;
};

Mails read(const rapidjson::Value& reply);

}  // namespace MailListReply
