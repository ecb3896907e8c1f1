#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/io/SettingsStore.h"

namespace engine {

// Storage for credentials such as the login token. Each value is sealed with an
// authenticated secret-key cipher (a fresh random nonce per write) and the sealed text is kept
// in a store file of its own, "<dir>/protected.json", written atomically like the settings.
// The key is 32 random bytes in "<dir>/keys/protected.key" (directory 0700, file 0600),
// created on the first write. A value is never on disk in the clear; a sealed value that was
// altered, moved to another key or sealed under another key reads as absent.
class ProtectedStore {
  public:
    static constexpr const char* kFileName = "protected.json";
    static constexpr const char* kKeyDirName = "keys";
    static constexpr const char* kKeyFileName = "protected.key";

    // The store the game uses, in setSharedDirectory()'s folder or SettingsStore's default one.
    // Changing the folder reopens the shared store in place; references to it stay valid.
    static ProtectedStore& getInstance();
    static void setSharedDirectory(const std::string& dir);

    explicit ProtectedStore(std::string directory);
    ~ProtectedStore();
    ProtectedStore(const ProtectedStore&) = delete;
    ProtectedStore& operator=(const ProtectedStore&) = delete;

    // Seals and stores the value, then writes the file. False when it could not be stored.
    bool setValue(const std::string& key, const std::string& value);
    // The value, or nothing when absent or unreadable.
    std::optional<std::string> getValue(const std::string& key) const;
    std::string getValue(const std::string& key, const std::string& defaultValue) const;
    bool removeValue(const std::string& key);

    std::string keyFilePath() const;
    std::string storeFilePath() const;

  private:
    static constexpr std::size_t kKeyBytes = 32;
    void reopen(std::string directory);
    // Loads the key file; with create, makes one when it is missing or unusable.
    bool loadKey(bool create) const;

    mutable std::mutex mutex_;
    std::string dir_;
    std::unique_ptr<SettingsStore> sealed_;
    mutable std::array<unsigned char, kKeyBytes> key_{};
    mutable bool haveKey_ = false;
};

}  // namespace engine
