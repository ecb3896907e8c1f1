// quorvel-server: the stand-in game server and Parlo service on loopback.
#include <pthread.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>

#include "server/DataHome.h"
#include "server/GameServer.h"

namespace {

// The whole text is one decimal number.
template <typename T>
bool whole(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end && ptr != text;
}

#ifndef QUORVEL_VERSION
#define QUORVEL_VERSION "unknown"
#endif

constexpr const char* kUsage =
    "usage: quorvel-server [--db FILE] [--host 127.0.0.1] [--port P] [--config FILE]\n"
    "                      [--seed-demo] [--web-dir DIR] [--now EPOCH] [--allow-remote]\n"
    "       quorvel-server --help | --version\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

int help() {
    std::fputs(kUsage, stdout);
    std::fputs(
        "\nThe stand-in game server and Parlo service on loopback.\n\n"
        "  --db FILE       SQLite database (default: $XDG_DATA_HOME/quorvel/server.db,\n"
        "                  else ~/.local/share/quorvel/server.db)\n"
        "  --host HOST     address to listen on (loopback unless --allow-remote)\n"
        "  --port P        port; 0 (the default) takes a free one\n"
        "  --config FILE   shared configuration file (QUORVEL_<KEY> overrides each key)\n"
        "  --seed-demo     create the demo world once per database\n"
        "  --web-dir DIR   serve the files of DIR at / in front of the built-in pages\n"
        "  --now EPOCH     start the server's clock at that moment\n"
        "  --allow-remote  allow a host other than loopback\n"
        "  --help          show this text\n"
        "  --version       show the version\n"
        "\nThe first line on stdout is \"listening HOST:PORT\".\n",
        stdout);
    return 0;
}

// The data home's database, its folder made (private to the user) when missing.
bool useDefaultDatabase(std::string& path) {
    const auto p = server::defaultDatabasePath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!p) {
        std::fprintf(stderr, "quorvel-server: no --db and no data home (set HOME or --db)\n");
        return false;
    }
    std::error_code ec;
    const auto dir = std::filesystem::path(*p).parent_path();
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "quorvel-server: cannot create %s: %s\n", dir.c_str(),
                     ec.message().c_str());
        return false;
    }
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
    path = *p;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    server::ServerOptions options;
    std::string configPath;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--help" || a == "-h") {
            return help();
        } else if (a == "--version") {
            std::printf("quorvel-server %s\n", QUORVEL_VERSION);
            return 0;
        } else if (a == "--seed-demo") {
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
    if (options.port < 0 || options.port > 65535) return usage();
    if (options.dbPath.empty() && !useDefaultDatabase(options.dbPath)) return 1;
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
