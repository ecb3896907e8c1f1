// A killed server keeps everything it has answered.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "ServerFixture.h"

using namespace servertest;

namespace {

// The real program as a child process; its first stdout line names the port.
class ServerProcess {
  public:
    // Port 0 lets the system pick a free port, so the real one has to be read from the child's
    // output. If the pipe, the start or the reading fails, port_ stays 0, which is what the test
    // checks.
    ServerProcess(const std::string& db, const std::string& config) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            const std::string bin = std::string(QUORVEL_BIN_DIR) + "/quorvel-server";
            execl(bin.c_str(), bin.c_str(), "--host", "127.0.0.1", "--port", "0", "--db",
                  db.c_str(), "--config", config.c_str(), "--seed-demo",
                  static_cast<char*>(nullptr));
            // _exit skips the exit handlers and stdio buffers copied from the test process, which
            // exit would run and flush a second time.
            _exit(127);
        }
        // The parent must drop its write end, or fgets would wait forever when the child dies
        // before printing a line.
        close(fds[1]);
        FILE* out = fdopen(fds[0], "r");
        char line[128] = {};
        if (out && std::fgets(line, sizeof line, out))
            std::sscanf(line, "listening 127.0.0.1:%d", &port_);
        if (out) std::fclose(out);
    }
    ~ServerProcess() { kill9(); }
    // SIGKILL cannot be caught, so the server gets no chance to tidy up. Waiting for the child
    // ensures that it is gone before another process opens the same database. Resetting pid_ lets
    // the destructor run after an explicit call without signalling again.
    void kill9() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    int port() const { return port_; }

  private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// The fixture's own server is not started here; the test points port_ at the child so that the
// request helpers talk to it.
class Kill : public ServerFixture {};

}  // namespace

TEST_F(Kill, WritesAnsweredBeforeSigkillSurviveARestart) {
    const std::string config = dir_ + "/quorvel.conf";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // child reads it.
    std::ofstream(config) << "basic_user = quorvel_client\nbasic_password = "
                             "honey-jar-7\nparlo_demo_password = parlo-demo\n";

    std::string guest;
    {
        ServerProcess first(dbPath_, config);
        ASSERT_GT(first.port(), 0);
        port_ = first.port();
        guest = newGuest();
        ASSERT_FALSE(guest.empty());
        ASSERT_EQ(api("clear", std::string("game_user_id=") + kHana + "&score=98765").status, 200);
        ASSERT_EQ(api("present",
                      std::string("url_parameter=quorvel://x&image_url=http://i&game_user_id=") +
                          kHana + "&present_game_user_id=" + kKuma + "&was_present=0")
                      .status,
                  200);
        first.kill9();  // no shutdown, no checkpoint
    }
    ServerProcess second(dbPath_, config);
    ASSERT_GT(second.port(), 0);
    port_ = second.port();
    Reply r = api("ranking", std::string("game_user_id=") + kHana);
    ASSERT_TRUE(r.json["my_ranking_score"].IsObject()) << r.body;
    EXPECT_STREQ(r.json["my_ranking_score"]["score"].GetString(), "98765");
    EXPECT_EQ(api("login", "game_user_id=" + guest + "&gem=1&coin=2&heart=3").status, 200);
    Reply inbox = api("list", std::string("list=all&game_user_id=") + kKuma);
    // Kuma's demo mailbox starts empty, so exactly one present means that it survived and that the
    // second --seed-demo start neither removed nor doubled it.
    ASSERT_EQ(inbox.json["present"].Size(), 1u);
    EXPECT_STREQ(inbox.json["present"][0]["game_user_id"].GetString(), kHana);
}
