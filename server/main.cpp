// quorvel-server: the stand-in game server and Parlo service on loopback.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "server/GameServer.h"

namespace {

server::GameServer* running = nullptr;

void onSignal(int) {
    if (running) running->stop();
}

int usage() {
    std::fprintf(stderr,
                 "usage: quorvel-server --db FILE [--host 127.0.0.1] [--port P] [--config FILE]\n"
                 "                      [--seed-demo] [--web-dir DIR] [--now EPOCH] [--allow-remote]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    server::ServerOptions options;
    std::string configPath;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--seed-demo") {
            options.seedDemo = true;
        } else if (a == "--allow-remote") {
            options.allowRemote = true;
        } else if (a == "--host" || a == "--port" || a == "--db" || a == "--config" || a == "--web-dir" ||
                   a == "--now") {
            if (!(v = value())) return usage();
            if (a == "--host") options.host = v;
            if (a == "--db") options.dbPath = v;
            if (a == "--config") configPath = v;
            if (a == "--web-dir") options.webDir = v;
            try {
                if (a == "--port") options.port = std::stoi(v);
                if (a == "--now") options.startAt = std::stoll(v);
            } catch (const std::exception&) {
                return usage();
            }
        } else {
            return usage();
        }
    }
    if (options.dbPath.empty() || options.port < 0 || options.port > 65535) return usage();
    if (!configPath.empty() && !options.config.load(configPath)) {
        std::fprintf(stderr, "quorvel-server: cannot read %s\n", configPath.c_str());
        return 1;
    }
    try {
        server::GameServer srv(options);
        const int port = srv.bind();
        std::printf("listening %s:%d\n", options.host.c_str(), port);
        std::fflush(stdout);
        running = &srv;
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        srv.run();
        running = nullptr;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvel-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
