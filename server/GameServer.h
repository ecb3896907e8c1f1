#pragma once
// The stand-in server: game API, Parlo service, web pages and avatars on one HTTP listener.
#include <httplib.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "server/Clock.h"
#include "server/Config.h"
#include "server/Database.h"
#include "server/GameApi.h"

namespace server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: any free port
    std::string dbPath;
    Config config = Config::withDefaults();
    bool seedDemo = false;
    std::string webDir;
    bool allowRemote = false;
    std::optional<int64_t> startAt;   // --now: starts the clock there, then it runs
    std::optional<int64_t> pinnedAt;  // tests: the clock stands still there
};

bool isLoopbackHost(const std::string& host);

class GameServer {
  public:
    // Opens the database (and seeds the demo world when asked); throws std::runtime_error.
    explicit GameServer(ServerOptions options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds the listening socket and returns the port; throws when the host is not allowed
    // or the port is taken.
    int bind();
    // Serves until stop(); call after bind().
    void run();
    // bind() and serve on a background thread.
    int start();
    void stop();

    Clock& clock() { return clock_; }
    Database& database() { return db_; }
    int port() const { return port_; }

  private:
    void routes();
    bool authorized(const httplib::Request& req) const;

    ServerOptions options_;
    Clock clock_;
    Database db_;
    GameApi api_;
    httplib::Server http_;
    std::string expectedAuth_;
    std::thread thread_;
    int port_ = -1;
};

}  // namespace server
