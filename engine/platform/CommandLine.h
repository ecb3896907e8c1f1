#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// The desktop program's flags. Every flag takes its value either as the next argument or
// after '=' ("--frames 60", "--frames=60").
struct CommandLineOptions {
    bool headless = false;
    std::optional<long> frames;  // exit 0 after this many frames
    std::optional<double> dt;    // fixed frame step in seconds
    std::string screenshot;      // PNG of the last frame
    std::string dataDir;         // writable directory
    std::string configFile;
    std::optional<std::uint64_t> seed;  // pins the random source
    std::optional<std::int64_t> now;    // pins the calendar clock (seconds since 1970)
    std::string start;                  // named scene to open
    std::string assetsDir;              // runtime asset tree
    bool autoplay = false;              // the bot plays the play scene through touches
    std::string items;                  // items chosen for a play opened directly ("0,5")
    std::string dumpScene;              // the running scene's node tree, written at exit
};

struct CommandLineResult {
    enum class Status { Run, Help, Error };
    Status status = Status::Run;
    std::string error;  // for Error: what was wrong, in one line
    CommandLineOptions options;

    // The process exit code for Help (0) and Error (2).
    int exitCode() const { return status == Status::Error ? 2 : 0; }
};

CommandLineResult parseCommandLine(int argc, const char* const* argv);
std::string commandLineUsage(const std::string& program);

}  // namespace engine
