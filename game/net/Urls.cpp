/*
 * Holds the server addresses as global strings, which stay empty until setApiRoot() fills them,
 * directly or through loadFromConfig(). One call rewrites every endpoint, so they share one root.
 */
#include "game/net/Urls.h"

#include "game/app/AppConfig.h"

namespace Urls {

std::string API_ROOT;
std::string BOOT;
std::string LOGIN;
std::string NEW;
std::string UPDATE;
std::string PLAYUSERLIST;
std::string RANKING;
std::string OLD_RANKING;
std::string CLEAR;
std::string INVITATION;
std::string HEART;
std::string REQUEST;
std::string PRESENT;
std::string LIST;
std::string RECEIVE;
std::string BOX;
std::string PRIZE;

void setApiRoot(const std::string& apiRoot) {
    API_ROOT = apiRoot;
    // With a root ending in "/common/api/", the piece "boot" gives an address ending in
    // "/common/api/boot/quorvel.json"; no slash is added after the root.
    auto at = [&](const char* piece) { return API_ROOT + piece + APP_NAME + EXTENSION; };
    BOOT = at("boot");
    LOGIN = at("login");
    NEW = at("new");
    UPDATE = at("update");
    PLAYUSERLIST = at("playUserList");
    RANKING = at("ranking");
    OLD_RANKING = at("oldRanking");
    CLEAR = at("clear");
    INVITATION = at("invitation");
    HEART = at("heart");
    REQUEST = at("request");
    PRESENT = at("present");
    LIST = at("list");
    RECEIVE = at("receive");
    BOX = at("box");
    PRIZE = at("prize");
}

void loadFromConfig() {
    setApiRoot(AppConfig::instance().get("api_root"));
}

}  // namespace Urls
