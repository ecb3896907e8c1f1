#pragma once
// The stand-in server: game API, Parlo service, web pages and avatars on one HTTP listener.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "server/BoundedHttpServer.h"
#include "server/Clock.h"
#include "server/Config.h"
#include "server/Database.h"
#include "server/GameApi.h"
#include "server/HttpExchange.h"
#include "server/LoginLimiter.h"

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
    HttpLimits http;
    LoginLimiter::Limits logins;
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

    // Everything the server does with a whole request, without a socket: the listener calls
    // it for every request (files of --web-dir aside), and it may be called directly from any
    // number of threads.
    HttpReply handle(const HttpRequest& req);

    Clock& clock() { return clock_; }
    Database& database() { return db_; }
    int port() const { return port_; }

  private:
    enum class Login { Accepted, Refused, Limited };
    struct LoginResult {
        Login outcome = Login::Refused;
        std::string token;
        int64_t retryAfter = 0;
    };

    void listen();
    bool authorized(const HttpRequest& req) const;
    HttpReply pageOrNotFound(const std::string& path);
    HttpReply avatar(const std::string& rest);
    HttpReply loginPage(const HttpRequest& req);
    HttpReply loginPost(const HttpRequest& req);
    HttpReply parloApi(const std::string& name, const HttpRequest& req);
    // Checks the password with no lock held, under the failed-attempt limits.
    LoginResult logIn(const std::string& user, const std::string& password,
                      const std::string& source);

    ServerOptions options_;
    Clock clock_;
    Database db_;
    GameApi api_;
    LoginLimiter limiter_;
    BoundedHttpServer http_;
    std::string expectedAuth_;
    std::thread thread_;
    std::atomic<bool> listenerEnded_{false};
    int port_ = -1;
};

}  // namespace server
