#pragma once

#include <rapidjson/document.h>

#include <optional>
#include <string>
#include <vector>

#include "game/net/LocalDatabase.h"

// Readers of the server's JSON replies. Each takes the parsed document and gives what the
// game uses of it; a reply of the wrong JSON type, or a member missing or of the wrong type,
// reads as absent, so no reply shape can make a handler read past what is there.
namespace Replies {

// A text member of an object; nothing when the value is no object, or the member is missing
// or not a text.
std::optional<std::string> textMember(const rapidjson::Value& object, const char* name);
// A member that exists and is not JSON null.
bool hasNonNull(const rapidjson::Value& object, const char* name);

// BOOT: "max_heart" read as a number (thousands commas allowed).
std::optional<int> bootMaxHeart(const rapidjson::Value& reply);
// NEW: the new account's "game_user_id".
std::optional<std::string> newGameUserId(const rapidjson::Value& reply);

// UPDATE: the player's own messenger profile and contacts; nothing when "parlo_user" is not
// an object (the login is no longer valid). Null names and addresses read as empty text;
// contacts without a text "follower_parlo_user_id" are left out.
struct UpdateReply {
    LocalDatabase::Contact self;  // game user id left empty: the caller knows its own
    std::vector<LocalDatabase::Contact> contacts;
};
std::optional<UpdateReply> update(const rapidjson::Value& reply);

// PLAYUSERLIST: the messenger ids of contacts who play; nothing when the reply is no array.
std::optional<std::vector<std::string>> playUserList(const rapidjson::Value& reply);

// RANKING and OLD_RANKING: the player's entry and the numbered entries "0", "1", ... read in
// order up to the first missing (or unusable) number.
struct RankingRow {
    std::string gameUserId;
    int score = 0;
    std::string displayName;  // OLD_RANKING only
    std::string imageUrl;     // OLD_RANKING only
};
struct RankingReply {
    bool isObject = false;
    bool hasError = false;
    std::optional<RankingRow> mine;  // nothing when "my_ranking_score" is null or unusable
    std::vector<RankingRow> entries;
};
RankingReply ranking(const rapidjson::Value& reply);

// PRIZE: the first element's "number"; nothing when the reply is not an array whose first
// element is an object with a text "number".
std::optional<int> prizeNumber(const rapidjson::Value& reply);

}  // namespace Replies
