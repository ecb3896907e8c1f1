#include "tools/assetpack/Subprocess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace quorvel::assetpack {
namespace {

std::vector<char*> makeArgv(const std::vector<std::string>& argv) {
    std::vector<char*> out;
    out.reserve(argv.size() + 1);
    for (const auto& a : argv) out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

int waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return -1;
}

}  // namespace

int runProgram(const std::vector<std::string>& argv) {
    if (argv.empty()) return -1;
    auto args = makeArgv(argv);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    return waitFor(pid);
}

int runPrograms(const std::vector<std::vector<std::string>>& commands, int parallel) {
    if (parallel < 1) parallel = 1;
    std::vector<std::pair<pid_t, int>> running;  // pid, command index
    int failed = -1;
    size_t next = 0;
    while (next < commands.size() || !running.empty()) {
        while (failed < 0 && next < commands.size() &&
               static_cast<int>(running.size()) < parallel) {
            const int index = static_cast<int>(next++);
            auto args = makeArgv(commands[static_cast<size_t>(index)]);
            pid_t pid = 0;
            if (commands[static_cast<size_t>(index)].empty() ||
                posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
                failed = index;
                break;
            }
            running.emplace_back(pid, index);
        }
        if (running.empty()) break;
        auto [pid, index] = running.front();
        running.erase(running.begin());
        if (waitFor(pid) != 0 && (failed < 0 || index < failed)) failed = index;
    }
    return failed;
}

int runProgramCapture(const std::vector<std::string>& argv, std::string& out) {
    out.clear();
    if (argv.empty()) return -1;
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    auto args = makeArgv(argv);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return -1;
    }
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(fds[0]);
    return waitFor(pid);
}

}  // namespace quorvel::assetpack
