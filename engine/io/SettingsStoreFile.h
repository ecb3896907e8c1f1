#pragma once

#include <string>
#include <string_view>

namespace engine {

// Whole-file replacement that survives a crash at any point: the new bytes go to a temporary
// file next to the target, are synced, and only then renamed over it (and the directory is
// synced so that the rename itself is durable). A reader sees either the old file or the new
// one, never a mix of both.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

// Reads a whole file; false when it cannot be opened or read.
bool readWholeFile(const std::string& path, std::string& out);

// Moves a damaged file out of the way and keeps it for a person to look at: it is renamed to
// "<path>.corrupt-<seconds since 1970>" ("-<n>" added when that name is taken). Answers the new
// name, or empty when the file could not be moved.
std::string setFileAside(const std::string& path);

// Lets a test stop a writer at a chosen point of writeFileAtomically, to show what a crash
// there leaves behind. Never set in the game.
enum class AtomicWriteStage {
    HalfWritten,       // the temporary file holds the first half of the new bytes
    WrittenNotRenamed  // the temporary file is complete and synced, the target is untouched
};
using AtomicWriteHook = void (*)(AtomicWriteStage);
void setAtomicWriteHookForTesting(AtomicWriteHook hook);

}  // namespace engine
