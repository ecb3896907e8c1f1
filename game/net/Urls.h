#pragma once

#include <string>

// Addresses of the game server's endpoints. Each one is the configured API root followed by
// the endpoint's piece, APP_NAME and EXTENSION; they are assembled once at start-up (and again
// when a test points the game at another server), before any request is made.
namespace Urls {

inline constexpr const char* APP_NAME = "/quorvel";
inline constexpr const char* EXTENSION = ".json";

extern std::string API_ROOT;
extern std::string BOOT;
extern std::string LOGIN;
extern std::string NEW;
extern std::string UPDATE;
extern std::string PLAYUSERLIST;
extern std::string RANKING;
extern std::string OLD_RANKING;
extern std::string CLEAR;
extern std::string INVITATION;
extern std::string HEART;
extern std::string REQUEST;
extern std::string PRESENT;
extern std::string LIST;
extern std::string RECEIVE;
extern std::string BOX;
extern std::string PRIZE;

// Rebuilds every endpoint address from this root (whose path ends in "/common/api/").
void setApiRoot(const std::string& apiRoot);
// Takes the root from AppConfig's "api_root".
void loadFromConfig();

}  // namespace Urls
