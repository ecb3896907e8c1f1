#pragma once
// The game's network side against the real stand-in server: the quorvel-server program on a
// loopback port with its own database, a temporary writable directory for "save.db" and the
// settings file, and the shared configuration file for the Basic credential.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

#include "engine/render/NullRenderer.h"

namespace nettest {

// One quorvel-server process. The port is whatever the server picked and printed.
class StandInServer {
  public:
    StandInServer() = default;
    ~StandInServer() { stop(); }
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    // False when the program could not be started or did not report its port.
    bool start(const std::string& dbPath, bool seedDemo);
    void stop();
    int port() const { return port_; }
    std::string apiRoot() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/common/api/";
    }
    std::string root() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  private:
    pid_t pid_ = -1;
    int port_ = 0;
};

std::string configPath();
std::string serverProgram();
// Runs SQL against a database file and returns the rows as "a|b|c" lines joined by "\n".
std::string query(const std::string& dbPath, const std::string& sql);

class NetTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the stand-in server (on dir_/server.db) and points Urls at it.
    void startServer(bool seedDemo = false);
    // Runs main-thread work (replies, scheduled callbacks) until `done` or the time is up.
    bool pumpUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(15));
    // One frame of the director: main queue, schedules, actions.
    void tick();
    std::string serverDb() const { return dir_ + "/server.db"; }

    std::string dir_;
    StandInServer server_;
    engine::NullRenderer renderer_;
};

}  // namespace nettest
