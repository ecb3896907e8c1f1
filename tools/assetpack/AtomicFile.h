#pragma once
// Outputs are written beside their final name and renamed into place, so an interrupted build
// never leaves a torn file that a later build would take as up to date.
#include <string>
#include <string_view>

namespace quorvel::assetpack {

// The temporary name used for `path` while it is being written.
std::string temporaryNameFor(const std::string& path);

// Moves a finished temporary file onto `path`. Returns false (and removes the temporary) on
// failure.
bool commitFile(const std::string& temporary, const std::string& path);

// Writes `content` to `path` through a temporary file.
bool writeFileAtomically(const std::string& path, std::string_view content);

// Creates `dir` and its parents; true when it exists afterwards.
bool makeDirectories(const std::string& dir);

}  // namespace quorvel::assetpack
