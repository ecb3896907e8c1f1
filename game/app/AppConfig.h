#pragma once

#include <map>
#include <optional>
#include <string>

// Deployment configuration: server root, Basic credential, page addresses, share link, icon
// address, messenger addresses, ad ids. One `key = value` file; every key can be overridden by
// the environment variable QUORVEL_<KEY> (upper case). Address defaults point at the stand-in
// server on loopback; the credential has no default and must come from the file or the
// environment.
class AppConfig {
  public:
    static AppConfig& instance();

    // Reads the file; a missing or unreadable file leaves the defaults. Returns whether it was
    // read.
    bool load(const std::string& path);
    // Parses `key = value` lines ('#' starts a comment line); later keys win.
    void parse(const std::string& text);

    // The value with the environment override applied; for an address not set on its own,
    // the server's root plus the address's piece; empty when unknown.
    std::string get(const std::string& key) const;
    // `server_root` with its override applied, ending in '/'.
    std::string serverRoot() const;
    void set(const std::string& key, const std::string& value) { values_[key] = value; }
    void unset(const std::string& key) { values_.erase(key); }

  private:
    AppConfig();
    std::optional<std::string> explicitValue(const std::string& key) const;
    std::map<std::string, std::string> values_;
};
