#pragma once
// The stand-in Parlo service's data: accounts, contacts, login tokens and the message log.
// Callers either hold the database mutex, run inside Database::runDurably, or read inside
// Database::read.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/Database.h"

namespace server {

struct ParloProfile {
    std::string userId;
    std::optional<std::string> displayName;
    std::string imageUrl;
};

class ParloDirectory {
  public:
    explicit ParloDirectory(Database& db) : db_(db) {}

    // Tokens are kept only as their hash; the text itself leaves the server once, to the game.
    static std::string hashToken(const std::string& token);
    static std::string hashPassword(const std::string& password);

    void addUser(const ParloProfile& p, const std::optional<std::string>& passwordHash);
    // Contacts are mutual: each side follows the other.
    void addContact(const std::string& a, const std::string& b);
    std::optional<ParloProfile> profile(const std::string& userId);
    std::vector<ParloProfile> contacts(const std::string& userId);
    bool isContact(const std::string& owner, const std::string& other);

    // The stored hash of the account's password; nothing for an unknown account or one
    // without a password.
    std::optional<std::string> passwordHash(const std::string& userId);
    // Checks `password` against `stored` without touching the database (the hash costs tens of
    // milliseconds and a lot of memory, so callers run it with no lock held). At most two
    // checks run at once; the others wait their turn.
    static bool verifyPassword(const std::optional<std::string>& stored,
                               const std::string& password);
    std::string issueToken(const std::string& userId, int64_t now);
    std::optional<std::string> userForToken(const std::string& token);
    bool tokenHashValid(const std::string& tokenHash);
    void revoke(const std::string& token);

    void sendMessage(const std::string& from, const std::string& to, const std::string& kind,
                     const std::string& text, const std::string& urlParameter,
                     const std::string& imageUrl, int64_t now);

  private:
    Database& db_;
};

}  // namespace server
