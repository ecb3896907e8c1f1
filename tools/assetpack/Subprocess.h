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

}  // namespace quorvel::assetpack
