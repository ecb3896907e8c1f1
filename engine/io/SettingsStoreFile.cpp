/*
 * Replaces, reads and sets aside whole files through POSIX calls, reporting I/O failures by return
 * value. A replacement follows a fixed order: write the temporary file in two halves, sync and
 * close it, rename it over the target, then sync the directory. A test hook can run between the
 * halves and just before the rename.
 */
#include "engine/io/SettingsStoreFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace engine {

namespace {

std::atomic<AtomicWriteHook> writeHook{nullptr};

void runHook(AtomicWriteStage stage) {
    // Loaded once, so the pointer tested is the pointer called even if another thread changes the
    // hook.
    if (AtomicWriteHook hook = writeHook.load()) hook(stage);
}

// write() may accept fewer bytes than asked: if it takes 4 of 10, the loop goes on with the other
// 6. An interrupted call is repeated.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// "a/b.json" gives "a", "b.json" gives "." and "/b.json" gives "/".
std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A rename is only durable once the directory entry itself reaches the disk.
void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void setAtomicWriteHookForTesting(AtomicWriteHook hook) {
    writeHook.store(hook);
}

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
    // One temporary name per target: a crashed writer's leftover is simply truncated by the
    // next flush instead of piling up.
    const std::string temp = path + ".tmp";
    // Two writers of one target would share this temporary file, so calls for the same path must
    // not overlap; SettingsStore::flush() holds its lock for that.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;

    const size_t half = bytes.size() / 2;
    bool ok = writeAll(fd, bytes.data(), half);
    if (ok) {
        runHook(AtomicWriteStage::HalfWritten);
        ok = writeAll(fd, bytes.data() + half, bytes.size() - half);
    }
    ok = ok && ::fsync(fd) == 0;
    // close() stands first so that the descriptor is released even when an earlier step failed.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    runHook(AtomicWriteStage::WrittenNotRenamed);
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // The new contents are already in place, so a failed directory sync does not change the
    // result.
    syncDirectory(directoryOf(path));
    return true;
}

std::string setFileAside(const std::string& path) {
    const std::string base =
        path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string candidate = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(candidate, ec) && n < 1000; ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return std::rename(path.c_str(), candidate.c_str()) == 0 ? candidate : std::string();
}

bool readWholeFile(const std::string& path, std::string& out) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            // out may hold the part read so far, so callers must not use it after false.
            return false;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace engine
