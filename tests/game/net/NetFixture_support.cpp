#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/MainQueue.h"
#include "engine/director/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SettingsStore.h"
#include "engine/network/HttpClient.h"
#include "game/app/AppConfig.h"
#include "game/net/NetFixture.h"
#include "game/net/Urls.h"

extern char** environ;

namespace nettest {

std::string serverProgram() {
    return std::string(QUORVEL_BIN_DIR) + "/quorvel-server";
}
std::string configPath() {
    return std::string(QUORVEL_BIN_DIR) + "/../etc/quorvel.conf";
}

bool StandInServer::start(const std::string& dbPath, bool seedDemo) {
    stop();
    int out[2];
    if (pipe(out) != 0) return false;
    std::vector<std::string> args = {serverProgram(), "--host", "127.0.0.1", "--port",    "0",
                                     "--db",          dbPath,   "--config",  configPath()};
    if (seedDemo) args.push_back("--seed-demo");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        pid_ = -1;
        close(out[0]);
        return false;
    }
    // The first line is "listening HOST:PORT".
    std::string line;
    char c = 0;
    while (line.size() < 200 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    const auto colon = line.rfind(':');
    if (line.rfind("listening ", 0) != 0 || colon == std::string::npos) {
        stop();
        return false;
    }
    port_ = std::atoi(line.c_str() + colon + 1);
    return port_ > 0;
}

void StandInServer::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

std::string query(const std::string& dbPath, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                if (!out.empty()) out += '\n';
                for (int i = 0; i < sqlite3_column_count(st); ++i) {
                    if (i) out += '|';
                    const unsigned char* t = sqlite3_column_text(st, i);
                    out += t ? reinterpret_cast<const char*>(t) : "NULL";
                }
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

void NetTest::SetUp() {
    static int serial = 0;
    dir_ = (std::filesystem::temp_directory_path() /
            ("quorvel-net-" + std::to_string(getpid()) + "-" + std::to_string(++serial)))
               .string();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::FileUtils::getInstance()->setWritablePath(dir_);
    engine::SettingsStore::setSharedFilePath(dir_ + "/settings.json");
    ASSERT_TRUE(AppConfig::instance().load(configPath())) << configPath();
    Urls::loadFromConfig();

    engine::Director* d = engine::Director::getInstance();
    d->reset();
    d->setRenderer(&renderer_);
    d->setFrameSize(640, 960);
    d->setDesignResolution(640, 960, engine::ResolutionPolicy::ShowAll);
    d->setContentScaleFactor(1.0f);
}

void NetTest::TearDown() {
    // Replies still in flight are dropped with the client, before the scene graph goes.
    engine::HttpClient::destroyInstance();
    engine::MainQueue::instance().runPending();
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::current().drain();
    server_.stop();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void NetTest::startServer(bool seedDemo) {
    ASSERT_TRUE(server_.start(serverDb(), seedDemo)) << serverProgram();
    Urls::setApiRoot(server_.apiRoot());
}

void NetTest::tick() {
    engine::Director::getInstance()->tick(1.0f / 60.0f);
}

bool NetTest::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace nettest
