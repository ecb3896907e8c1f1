#pragma once
// Runs the external programs the asset build relies on (rsvg-convert, sox, ffmpeg, fc-match)
// directly by argument vector, never through a shell, so file names are never reinterpreted.
#include <string>
#include <vector>

namespace quorvel::assetpack {

// Runs argv[0] (looked up in PATH) and waits for it. Returns its exit status, or -1 when it
// could not be started or ended by a signal.
int runProgram(const std::vector<std::string>& argv);

// Same, collecting what the program writes on its standard output into `out`.
int runProgramCapture(const std::vector<std::string>& argv, std::string& out);

// Runs every command, at most `parallel` at a time. Returns the index of the first command that
// failed, or -1 when all succeeded; after a failure no further command is started.
int runPrograms(const std::vector<std::vector<std::string>>& commands, int parallel);

}  // namespace quorvel::assetpack
