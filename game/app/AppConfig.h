#pragma once

#include <map>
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

    // The value with the environment override applied; empty when unknown.
    std::string get(const std::string& key) const;
    void set(const std::string& key, const std::string& value) { values_[key] = value; }

  private:
    AppConfig();
    std::map<std::string, std::string> values_;
};
