// The program's own conventions: --version and --help, and where its database goes by default.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "server/DataHome.h"

namespace {

// A status of -1 means that the program could not be run or did not exit normally; it equals no
// code expected below.
struct ProgramRun {
    int status = -1;
    std::string out;
};

// The arguments pass through the shell, and 2>&1 puts error output into the same text as normal
// output.
ProgramRun runServer(const std::string& args) {
    ProgramRun r;
    const std::string cmd = std::string(QUORVEL_BIN_DIR) + "/quorvel-server " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // pclose returns a wait status, not the exit code, so it has to be unpacked first.
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace

TEST(ServerProgram, VersionAndHelpAnswerAndExitZero) {
    const ProgramRun version = runServer("--version");
    EXPECT_EQ(version.status, 0);
    // With start position 0, rfind tests for a prefix and does not search further.
    EXPECT_EQ(version.out.rfind("quorvel-server ", 0), 0u) << version.out;
    const ProgramRun help = runServer("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--db FILE"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("XDG_DATA_HOME"), std::string::npos);
    EXPECT_EQ(runServer("--no-such-flag").status, 2);
}

TEST(ServerProgram, DatabaseDefaultsToTheDataHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::optional<std::string> path;
    };
    // An absolute XDG_DATA_HOME wins, and its trailing slash is not doubled. Unset, empty or
    // relative, it gives way to .local/share under the home directory. Without an absolute home
    // either, there is no default path.
    for (const Case& c : std::vector<Case>{
             {"/data/x", "/home/u", "/data/x/quorvel/server.db"},
             {"/data/x/", "/home/u", "/data/x/quorvel/server.db"},
             {nullptr, "/home/u", "/home/u/.local/share/quorvel/server.db"},
             {"", "/home/u", "/home/u/.local/share/quorvel/server.db"},
             {"relative/dir", "/home/u", "/home/u/.local/share/quorvel/server.db"},
             {nullptr, nullptr, std::nullopt},
             {nullptr, "relative", std::nullopt},
         })
        EXPECT_EQ(server::defaultDatabasePath(c.xdg, c.home), c.path)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}
