// quorvel-server: the stand-in game server and Parlo service on loopback.
#include <pthread.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <thread>

#include "server/GameServer.h"

namespace {

// The whole text is one decimal number.
template <typename T>
bool whole(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end && ptr != text;
}

int usage() {
    std::fprintf(
        stderr,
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
        } else if (a == "--host" || a == "--port" || a == "--db" || a == "--config" ||
                   a == "--web-dir" || a == "--now") {
            if (!(v = value())) return usage();
            if (a == "--host") options.host = v;
            if (a == "--db") options.dbPath = v;
            if (a == "--config") configPath = v;
            if (a == "--web-dir") options.webDir = v;
            if (a == "--port" && !whole(v, options.port)) return usage();
            if (a == "--now") {
                long long t = 0;
                if (!whole(v, t)) return usage();
                options.startAt = t;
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
    if (!options.allowRemote && !server::isLoopbackHost(options.host)) {
        std::fprintf(
            stderr,
            "quorvel-server: refusing to listen on %s (loopback only without --allow-remote)\n",
            options.host.c_str());
        return 1;
    }
    try {
        // SIGINT and SIGTERM are taken by a thread of their own, which stops the listener; the
        // request threads inherit the blocked mask, so no handler runs in the middle of a request.
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

        server::GameServer srv(options);
        const int port = srv.bind();
        std::printf("listening %s:%d\n", options.host.c_str(), port);
        std::fflush(stdout);
        std::thread stopper([&srv, stopSignals] {
            int sig = 0;
            sigwait(&stopSignals, &sig);
            srv.stop();
        });
        // The stopper must be finished before srv goes: wake it if the listener ended on its
        // own (it then stops a stopped server, which does nothing), and wait for it.
        struct JoinStopper {
            std::thread& t;
            ~JoinStopper() {
                pthread_kill(t.native_handle(), SIGTERM);
                t.join();
            }
        } joinStopper{stopper};
        srv.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvel-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
