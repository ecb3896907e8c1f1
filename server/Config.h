#pragma once
// The shared "key = value" configuration file with QUORVEL_<KEY> environment overrides.
#include <map>
#include <optional>
#include <string>

namespace server {

class Config {
  public:
    // Reads `path`; a missing or unreadable file leaves only the defaults and the environment.
    // Returns false when the file was named but could not be read.
    bool load(const std::string& path);
    void set(const std::string& key, const std::string& value) { values_[key] = value; }
    // Environment first, then the file; for an address not set on its own, `server_root`
    // plus its piece; then `fallback`.
    std::string get(const std::string& key, const std::string& fallback = {}) const;

    static Config withDefaults();

  private:
    std::optional<std::string> explicitValue(const std::string& key) const;
    std::map<std::string, std::string> values_;
};

}  // namespace server
