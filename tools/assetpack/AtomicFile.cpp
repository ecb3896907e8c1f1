/*
 * Fills a file under a temporary name and renames it onto its final path. A caller takes the name
 * from temporaryNameFor, writes that file and passes it to commitFile; writeFileAtomically runs
 * these steps for content in memory. The target folder has to exist by then, which makeDirectories
 * can see to.
 */
#include "tools/assetpack/AtomicFile.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace quorvel::assetpack {

// With process id 42, out/p.png becomes out/.tmp42.p.png. Staying in the same folder keeps the
// rename within one file system.
std::string temporaryNameFor(const std::string& path) {
    std::filesystem::path p(path);
    // Keep the extension last: the programs we hand this name to pick their format by it.
    return (p.parent_path() / (".tmp" + std::to_string(getpid()) + "." + p.filename().string()))
        .string();
}

bool commitFile(const std::string& temporary, const std::string& path) {
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

bool writeFileAtomically(const std::string& path, std::string_view content) {
    const std::string tmp = temporaryNameFor(path);
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        // Pushes buffered bytes out now, so that a full disk shows in the stream state before the
        // rename.
        out.flush();
        if (!out) {
            out.close();
            std::remove(tmp.c_str());
            return false;
        }
    }
    return commitFile(tmp, path);
}

bool makeDirectories(const std::string& dir) {
    if (dir.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return std::filesystem::is_directory(dir, ec);
}

}  // namespace quorvel::assetpack
