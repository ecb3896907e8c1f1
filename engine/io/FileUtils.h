#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Finds the game's files and owns the writable directory.
//
// A name is resolved by trying each search path in order (relative ones under the resource
// root), then the resource root itself; an absolute name that exists is taken as it is. The
// first hit wins, so the resource set's directory ("L" or "M") is registered before the
// shared folders to let it shadow them. Successful look-ups are cached until the search paths
// or the root change. Safe to call from the loader thread.
class FileUtils {
  public:
    static FileUtils* getInstance();

    void setResourceRoot(const std::string& dir);
    std::string getResourceRoot() const;

    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    // Full path of an existing regular file, or "" when no search path has it.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    // Whole contents of a file found through fullPathForFilename; empty when missing or
    // unreadable.
    std::vector<std::uint8_t> getDataFromFile(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const;

    // The writable directory, always ending in '/'. Defaults to the application's folder
    // under the XDG data home; created owner-only (0700) when first asked for. "" (and one
    // line on stderr) when none was set and the environment names no data home.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);

    // Why `root` cannot serve as the resource root, in one line naming it: not a folder, or
    // one of `expected` (names relative to it) is missing. "" when it can.
    static std::string resourceRootProblem(const std::string& root,
                                           const std::vector<std::string>& expected);

    // Drops the look-up cache (after files were added or removed under the root).
    void purgeCachedEntries();

    // The default writable directory for the current environment (not created); "" when the
    // environment names no data home.
    static std::string defaultWritablePath();

  private:
    std::string resolveLocked(const std::string& name) const;

    mutable std::mutex mutex_;
    std::string root_;
    std::vector<std::string> searchPaths_;
    mutable std::unordered_map<std::string, std::string> cache_;
    mutable std::string writable_;
    mutable bool writableReady_ = false;
};

}  // namespace engine
