#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The flags every program on the engine understands. Every flag takes its value either as
// the next argument or after '=' ("--frames 60", "--frames=60"). Arguments the engine does
// not know are handed, in their order and untouched, to the application, which reads its
// own flags from them and decides what is unknown.
struct CommandLineOptions {
    bool headless = false;
    std::optional<long> frames;  // exit 0 after this many frames
    std::optional<double> dt;    // fixed frame step in seconds
    std::string screenshot;      // PNG of the last frame
    std::string dataDir;         // writable directory
    std::string configFile;
    std::optional<std::uint64_t> seed;      // pins the random source
    std::optional<std::int64_t> now;        // pins the calendar clock (seconds since 1970)
    std::string assetsDir;                  // runtime asset tree
    std::vector<std::string> appArguments;  // the rest, for the application
    std::string renderer;  // "auto" (or empty), "opengl", "software", or "null" (no pixels)
};

struct CommandLineResult {
    enum class Status { Run, Help, Version, Error };
    Status status = Status::Run;
    std::string error;  // for Error: what was wrong, in one line
    CommandLineOptions options;

    // The process exit code for Help and Version (0) and Error (2).
    int exitCode() const { return status == Status::Error ? 2 : 0; }
};

CommandLineResult parseCommandLine(int argc, const char* const* argv);

// The usage text: the engine's flags, then the application's own lines (`appFlags`, each
// line ending in '\n', in the same two-column form).
std::string commandLineUsage(const std::string& program, const std::string& appFlags = {});
// What --version prints: the application's name and version, one line.
std::string versionLine();

// One flag of the application read from its arguments: a name ("--start") and the value
// that came with it, after '=' or as the next argument.
struct AppFlagReader {
    explicit AppFlagReader(const std::vector<std::string>& args) : args_(args) {}
    // Moves to the next argument; false at the end.
    bool next();
    // The current argument's name ("--items" for "--items=0,5").
    const std::string& name() const { return name_; }
    // Takes the flag's value; false (with `error` set) when there is none or it is empty.
    bool value(std::string& out, std::string& error);
    // False (with `error` set) when a flag that takes no value was given one ("--x=1").
    bool noValue(std::string& error) const;

  private:
    const std::vector<std::string>& args_;
    std::size_t index_ = 0;
    bool started_ = false;
    std::string name_;
    std::optional<std::string> inline_;
};

}  // namespace engine
