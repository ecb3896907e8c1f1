#pragma once

#include <string>

#include "game/net/HttpClientHelper.h"

// What the social dialogs send: one POST through the request helper, with or without a reply
// handler, and the addresses their messages carry.
namespace SocialRequest {

// Sends the body to the endpoint; an empty handler makes it fire-and-forget.
void post(const std::string& url, const std::string& body,
          HttpClientHelper::Callback onReply = nullptr);

// The game's icon picture, shown in the messages friends receive.
std::string iconImageUrl();
// The page an invited contact lands on.
std::string landingPage();
// The stored game user id of the player.
std::string userId();

}  // namespace SocialRequest
