#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>

namespace engine {

// The installation's typed key-value settings (profile, flags, time stamps). Values live in
// memory; flush() writes the whole store to one readable JSON file, replacing the old file
// atomically so that a crash during a flush leaves either the previous or the new contents.
// A store file that cannot be read or parsed is moved aside (to "<file>.corrupt-<time>") and
// the store starts empty, so every getter answers its default and nothing is overwritten
// blindly. Getters never fail: an absent key, or one stored with a type that does not convert,
// answers the default passed in. All calls are serialised by a lock.
class SettingsStore {
  public:
    using Value = std::variant<bool, int, float, double, std::string>;

    static constexpr const char* kFileName = "settings.json";

    // The store the game uses. Its file is setSharedFilePath()'s, or
    // defaultDirectory() + "/" + kFileName when none was set.
    static SettingsStore& getInstance();
    // Points getInstance() at another file (the desktop host does this from the writable
    // path; tests use a temporary directory). A store already open is flushed and then reads
    // the new file in place, so references to it stay valid.
    static void setSharedFilePath(const std::string& path);
    // The application's folder under the XDG data home; "" (and one line on stderr saying
    // why) when the environment names none. The store then lives in memory only.
    static std::string defaultDirectory();
    // Flushes getInstance()'s store if one was opened (a run that never touched the settings
    // creates no file). The host calls it when the run ends, so values written without a
    // flush of their own survive the window being closed. True when there was nothing to
    // write or the write succeeded.
    static bool flushSharedIfOpen();

    explicit SettingsStore(std::string filePath);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    void deleteValueForKey(const std::string& key);

    // Writes the store if anything changed since the last flush (or the file is missing).
    // False when the file could not be written; the values stay in memory either way.
    bool flush();

    const std::string& getFilePath() const { return path_; }
    // Where an unreadable store file was moved at load; empty when none was.
    const std::string& getSetAsidePath() const { return setAsidePath_; }

    // The file's text for the given values, and the way back (false for anything that is not
    // a complete store file). Exposed for the fuzz target.
    static std::string serialize(const std::map<std::string, Value, std::less<>>& values);
    static bool parse(const std::string& text, std::map<std::string, Value, std::less<>>& out);

  private:
    void reopen(std::string filePath);
    void load();
    void set(const std::string& key, Value value);

    mutable std::mutex mutex_;
    std::string path_;
    std::string setAsidePath_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    bool fileMissing_ = true;
};

}  // namespace engine
