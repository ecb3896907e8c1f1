/*
 * Turns short file names into full paths, reads whole files, and supplies the folder for written
 * data. Both readers go through fullPathForFilename, which asks the cache first and then
 * resolveLocked, and open the file afterwards. The root, search paths, cache and writable path
 * share one mutex, which is released before file contents are read, so a long read does not hold
 * up other look-ups. Changing the root or the search paths empties the cache, since a cached path
 * may no longer be the first hit.
 */
#include "engine/io/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/AppIdentity.h"
#include "engine/io/XdgDirectories.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

bool isAbsolute(const std::string& p) {
    return !p.empty() && p.front() == '/';
}

// An empty dir gives the bare name, so with no resource root set a relative name is looked up from
// the process's working directory.
std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + '/' + name;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// Creates the directory and its parents; the last component gets owner-only access because
// it holds the player's settings, database and protected login data.
bool makePrivateDirectory(const std::string& dir) {
    std::error_code ec;
    fs::path p(dir);
    while (!p.empty() && !p.has_filename()) p = p.parent_path();  // strip trailing '/'
    // Parents get the default mode; the 0700 below applies to the last component. The error code
    // is not checked because mkdir fails anyway when a parent is missing.
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    if (::mkdir(p.c_str(), 0700) == 0) return true;
    // A directory that is already there counts as success; a plain file of that name does not.
    return errno == EEXIST && fs::is_directory(p, ec);
}

template <class Bytes>
bool readWhole(const std::string& path, Bytes& out) {
    out.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
        out.insert(out.end(), buffer, buffer + n);
        // A short count means end of file or an error, and ferror tells them apart. A file of
        // exactly 65536 bytes fills the first read and ends on a second one that returns 0.
        if (n < sizeof buffer) {
            ok = std::ferror(f) == 0;
            break;
        }
    }
    std::fclose(f);
    // Bytes read before an error are dropped, so a caller does not get half a file.
    if (!ok) out.clear();
    return ok;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setResourceRoot(const std::string& dir) {
    std::lock_guard lock(mutex_);
    root_ = dir;
    cache_.clear();
}

std::string FileUtils::getResourceRoot() const {
    std::lock_guard lock(mutex_);
    return root_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard lock(mutex_);
    searchPaths_ = paths;
    cache_.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard lock(mutex_);
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), path);
    } else {
        searchPaths_.push_back(path);
    }
    cache_.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard lock(mutex_);
    return searchPaths_;
}

// The caller must hold mutex_. With root "/game" and search path "L", the name "hero.png" is tried
// as "/game/L/hero.png" and then as "/game/hero.png"; an absolute name skips the search paths
// altogether.
std::string FileUtils::resolveLocked(const std::string& name) const {
    if (name.empty()) return {};
    if (isAbsolute(name)) return isRegularFile(name) ? name : std::string();
    for (const std::string& sp : searchPaths_) {
        std::string dir = isAbsolute(sp) ? sp : joinPath(root_, sp);
        std::string candidate = joinPath(dir, name);
        if (isRegularFile(candidate)) return candidate;
    }
    std::string atRoot = joinPath(root_, name);
    if (isRegularFile(atRoot)) return atRoot;
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    std::lock_guard lock(mutex_);
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    std::string full = resolveLocked(name);
    // Misses are not cached: a file written later (a download, a save) must be found.
    if (!full.empty()) cache_.emplace(name, full);
    return full;
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !fullPathForFilename(name).empty();
}

// An empty result can also mean an empty file; isFileExist tells that apart from a missing one.
std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::vector<std::uint8_t> out;
    std::string full = fullPathForFilename(name);
    if (!full.empty()) readWhole(full, out);
    return out;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string out;
    std::string full = fullPathForFilename(name);
    if (!full.empty()) readWhole(full, out);
    return out;
}

std::string FileUtils::resourceRootProblem(const std::string& root,
                                           const std::vector<std::string>& expected) {
    std::error_code ec;
    if (root.empty() || !fs::is_directory(root, ec)) {
        return "no asset tree at " + (root.empty() ? std::string("\"\"") : root) +
               " (no such folder)";
    }
    for (const std::string& name : expected) {
        if (!isRegularFile(joinPath(root, name))) {
            return root + " is not an asset tree (" + name + " is missing)";
        }
    }
    return {};
}

std::string FileUtils::defaultWritablePath() {
    XdgLookup dir = appDataDirectory();
    return dir.ok() ? withSlash(dir.path) : std::string();
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard lock(mutex_);
    if (writable_.empty()) {
        XdgLookup dir = appDataDirectory();
        if (!dir.ok()) {
            // Said once; the caller gets "" rather than a folder nobody chose.
            static bool told = false;
            // The flag is shared by all calls and is guarded by mutex_, which is held here.
            if (!told)
                std::fprintf(stderr, "%s: %s\n", appIdentity().name.c_str(), dir.error.c_str());
            told = true;
            return {};
        }
        writable_ = withSlash(dir.path);
    }
    // Stays false after a failed attempt, so the next call tries again; the path is returned
    // either way.
    if (!writableReady_) writableReady_ = makePrivateDirectory(writable_);
    return writable_;
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::lock_guard lock(mutex_);
    writable_ = withSlash(dir);
    writableReady_ = makePrivateDirectory(writable_);
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard lock(mutex_);
    cache_.clear();
}

}  // namespace engine
