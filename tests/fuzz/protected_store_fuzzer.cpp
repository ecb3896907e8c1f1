// Any bytes as the sealed token store's two files (the key file and the store file): reading
// gives a value or nothing, never a crash, and the store still takes a new value afterwards,
// which reads back, also from a fresh start, and never lies on the disk in the clear.
//
// Input: one byte n, then n bytes for the key file (none when n is 0), the rest for the store
// file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/ProtectedStore.h"
#include "engine/io/SettingsStoreFile.h"

using engine::ProtectedStore;

namespace {

std::filesystem::path root() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() /
                 ("quorvel-fuzz-sealed-" + std::to_string(::getpid()));
        std::filesystem::remove_all(d);
        return d;
    }();
    return dir;
}

void put(const std::string& path, const std::uint8_t* data, std::size_t size, mode_t mode) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    ::chmod(path.c_str(), mode);
}

bool holds(const std::string& path, const std::string& text) {
    std::string bytes;
    return engine::readWholeFile(path, bytes) && bytes.find(text) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::size_t keySize = data[0];
    if (keySize > size - 1) keySize = size - 1;
    const std::uint8_t* key = data + 1;
    const std::uint8_t* sealed = key + keySize;
    const std::size_t sealedSize = size - 1 - keySize;

    static unsigned long run = 0;
    const std::filesystem::path dir = root() / std::to_string(++run);
    std::filesystem::create_directories(dir / ProtectedStore::kKeyDirName);
    ::chmod((dir / ProtectedStore::kKeyDirName).c_str(), 0700);
    const std::string keyPath = (dir / ProtectedStore::kKeyDirName / ProtectedStore::kKeyFileName);
    if (keySize > 0) put(keyPath, key, keySize, 0600);
    put((dir / ProtectedStore::kFileName).string(), sealed, sealedSize, 0600);

    const std::string secret = "fresh-token-5a1c";
    {
        ProtectedStore store(dir.string());
        volatile std::size_t sink = 0;
        for (const char* name : {"token", "userID", ""})
            sink = sink + store.getValue(name, "").size();
        (void)sink;
        if (!store.setValue("token", secret)) std::abort();
        if (store.getValue("token") != secret) std::abort();
        // Entries the store cannot read are kept as they were, so the check is only fair when
        // the bytes given did not carry the secret's text themselves.
        const std::string given(reinterpret_cast<const char*>(sealed), sealedSize);
        if (given.find(secret) == std::string::npos && holds(store.storeFilePath(), secret))
            std::abort();
    }
    if (ProtectedStore(dir.string()).getValue("token") != secret) std::abort();

    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
