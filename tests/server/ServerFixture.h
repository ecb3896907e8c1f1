#pragma once
// A real stand-in server on a loopback port with its own temporary database, and a client
// that speaks to it the way the game does (Basic credential, raw form bodies).
#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "server/GameServer.h"

namespace servertest {

struct Reply {
    int status = 0;
    std::string body;
    rapidjson::Document json;  // null when the body is not JSON
};

std::string tempDir();
server::Config testConfig();

class ServerFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts (or restarts) the server on `dbPath_` with its clock pinned at `now`; `seed`
    // adds the demo world.
    void startServer(bool seed, int64_t now);
    // The same with options changed by `tune` first (limits, for instance).
    void startServer(bool seed, int64_t now,
                     const std::function<void(server::ServerOptions&)>& tune);

    static constexpr const char* kAuth = "Basic cXVvcnZlbF9jbGllbnQ6aG9uZXktamFyLTc=";
    Reply api(const std::string& piece, const std::string& body) {
        return post("/common/api/" + piece + "/quorvel.json", body, kAuth);
    }
    // `authorization` empty: no Authorization header at all.
    Reply post(const std::string& path, const std::string& body, const std::string& authorization);
    Reply get(const std::string& path);

    // A guest account's game user id.
    std::string newGuest();
    // Logs a Parlo account in through the login page and registers it; returns the game user id.
    std::string loginParlo(const std::string& parloId, std::string* tokenOut = nullptr);
    void pin(int64_t t) { server_->clock().pin(t); }

    std::string dir_;
    std::string dbPath_;
    std::unique_ptr<server::GameServer> server_;
    int port_ = 0;
};

enum class J { Text, TextOrNull, Object, ObjectOrNull, Array };
// `v` is an object whose members are exactly `members`, each of the given JSON type.
void expectShape(const rapidjson::Value& v,
                 std::initializer_list<std::pair<const char*, J>> members);
// The seeded demo world's game user ids, in the order the demo creates them.
inline constexpr const char* kHana = "100001";
inline constexpr const char* kMitsu = "100002";
inline constexpr const char* kKuma = "100003";
inline constexpr const char* kSuzu = "100004";
inline constexpr const char* kOBrien = "100005";

// Local time of the fixture's zone (JST, no tzdata needed): "YYYY-MM-DD HH:MM:SS" -> epoch.
int64_t localTime(int y, int mo, int d, int h, int mi, int s);

}  // namespace servertest
