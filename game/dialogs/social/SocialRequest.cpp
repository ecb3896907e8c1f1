/*
 * Sends the social dialogs' POSTs and looks up the values for their messages; the configuration
 * and the settings are read anew on each call, nothing is kept here.
 */
#include "game/dialogs/social/SocialRequest.h"

#include "engine/io/SettingsStore.h"
#include "game/app/AppConfig.h"
#include "game/app/UserDataKeys.h"

namespace SocialRequest {

void post(const std::string& url, const std::string& body, HttpClientHelper::Callback onReply) {
    // Not deleted here: the helper frees itself after the reply.
    auto* request = new HttpClientHelper(HttpClientHelper::Type::Post, "");
    request->setUrl(url);
    request->setPostData(body.c_str());
    if (onReply) request->setCallback(std::move(onReply));
    request->send();
}

std::string iconImageUrl() {
    return AppConfig::instance().get("icon_url");
}

std::string landingPage() {
    return AppConfig::instance().get("share_link");
}

std::string userId() {
    return engine::SettingsStore::getInstance().getStringForKey(UserDataKeys::USER_ID);
}

}  // namespace SocialRequest
