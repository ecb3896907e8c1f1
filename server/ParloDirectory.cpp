/*
 * Reads and writes the Parlo tables through the given database and does the hashing for passwords
 * and tokens with libsodium. A login passes through passwordHash, then verifyPassword, then
 * issueToken; later calls present the token, which is hashed again and looked up by that hash. The
 * methods open no transaction of their own, so their writes belong to whatever the caller has
 * open. The static hashing functions use no database.
 */
#include "server/ParloDirectory.h"

#include <sodium.h>

#include <semaphore>
#include <stdexcept>

namespace server {
namespace {

// sodium_bin2hex writes two digits per byte and a closing zero, which is then removed: 24 bytes
// need a buffer of 49 and give 48 characters.
std::string hex(const unsigned char* p, size_t n) {
    std::string out(n * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), p, n);
    out.pop_back();
    return out;
}

// sodium_init may be called repeatedly; it returns 1 when the library is already set up, so only a
// negative result is a failure.
void ensureSodium() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium unavailable");
}

}  // namespace

// An unsalted, keyless hash gives the same 64 digits for the same token, which is what lets a row
// be found by equality. A fast hash is enough here because tokens are long and random, unlike
// passwords.
std::string ParloDirectory::hashToken(const std::string& token) {
    ensureSodium();
    unsigned char h[32];
    crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    return hex(h, sizeof h);
}

// The result holds its own random salt and cost settings, so hashing one password twice gives two
// different strings. Compare through verifyPassword, not by equality.
std::string ParloDirectory::hashPassword(const std::string& password) {
    ensureSodium();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password hashing failed");
    return out;
}

// Inserts the account or overwrites the one with the same id. Every column is replaced: passing no
// passwordHash for an existing account removes its password, and it can no longer log in.
void ParloDirectory::addUser(const ParloProfile& p,
                             const std::optional<std::string>& passwordHash) {
    Statement st(db_.handle(),
                 "INSERT INTO parlo_users (user_id, display_name, image_url, password_hash) VALUES "
                 "(?, ?, ?, ?) "
                 "ON CONFLICT(user_id) DO UPDATE SET display_name = excluded.display_name, "
                 "image_url = excluded.image_url, password_hash = excluded.password_hash");
    st.bind(1, p.userId);
    st.bind(2, p.displayName ? SqlValue{*p.displayName} : SqlValue{nullptr});
    st.bind(3, p.imageUrl);
    st.bind(4, passwordHash ? SqlValue{*passwordHash} : SqlValue{nullptr});
    st.run();
}

void ParloDirectory::addContact(const std::string& a, const std::string& b) {
    Statement st(db_.handle(),
                 "INSERT OR IGNORE INTO parlo_contacts (owner, contact) VALUES (?, ?), (?, ?)");
    // Two rows are needed because contacts() and isContact() look at the owner's side alone.
    st.bindAll({a, b, b, a}).run();
}

std::optional<ParloProfile> ParloDirectory::profile(const std::string& userId) {
    Statement st(db_.handle(),
                 "SELECT user_id, display_name, image_url FROM parlo_users WHERE user_id = ?");
    st.bind(1, userId);
    if (!st.step()) return std::nullopt;
    return ParloProfile{st.getText(0), st.getOptText(1), st.getText(2)};
}

// The join leaves out a contact that has no account row; sorting by id keeps the order stable
// between calls.
std::vector<ParloProfile> ParloDirectory::contacts(const std::string& userId) {
    Statement st(
        db_.handle(),
        "SELECT p.user_id, p.display_name, p.image_url FROM parlo_contacts c "
        "JOIN parlo_users p ON p.user_id = c.contact WHERE c.owner = ? ORDER BY p.user_id");
    st.bind(1, userId);
    std::vector<ParloProfile> out;
    while (st.step()) out.push_back({st.getText(0), st.getOptText(1), st.getText(2)});
    return out;
}

bool ParloDirectory::isContact(const std::string& owner, const std::string& other) {
    Statement st(db_.handle(), "SELECT 1 FROM parlo_contacts WHERE owner = ? AND contact = ?");
    st.bindAll({owner, other});
    return st.step();
}

std::optional<std::string> ParloDirectory::passwordHash(const std::string& userId) {
    Statement st(db_.handle(), "SELECT password_hash FROM parlo_users WHERE user_id = ?");
    st.bind(1, userId);
    // An unknown account and one without a password become the same answer here, and
    // verifyPassword refuses both after the same work.
    if (!st.step() || st.isNull(0)) return std::nullopt;
    return st.getText(0);
}

bool ParloDirectory::verifyPassword(const std::optional<std::string>& stored,
                                    const std::string& password) {
    // Each check takes the hash's full memory (64 MiB) and saturates a core's memory
    // bandwidth; two at once serve any honest login rate and keep a burst of guesses from
    // taking the machine from the other requests.
    static std::counting_semaphore<> gate(2);
    gate.acquire();
    // The destructor returns the slot on each way out, including the exception hashPassword can
    // throw. Without it two such exits would block later checks for good.
    struct Release {
        ~Release() { gate.release(); }
    } release;
    ensureSodium();
    if (!stored) {
        // Same work for an unknown account, so the answer time does not tell which ids exist.
        (void)hashPassword(password);
        return false;
    }
    // Hashes the password again with the salt and costs read from the stored string; 0 means a
    // match.
    return crypto_pwhash_str_verify(stored->c_str(), password.data(), password.size()) == 0;
}

std::string ParloDirectory::issueToken(const std::string& userId, int64_t now) {
    ensureSodium();
    unsigned char raw[24];
    randombytes_buf(raw, sizeof raw);
    const std::string token = hex(raw, sizeof raw);
    Statement st(db_.handle(),
                 "INSERT INTO parlo_tokens (token_hash, user_id, created_at) VALUES (?, ?, ?)");
    // The row receives the hash, so the returned text is the one copy and cannot be read back
    // later.
    st.bindAll({hashToken(token), userId, now}).run();
    return token;
}

// Unknown and revoked tokens both give nothing; the caller cannot tell them apart.
std::optional<std::string> ParloDirectory::userForToken(const std::string& token) {
    if (token.empty()) return std::nullopt;
    Statement st(db_.handle(),
                 "SELECT user_id FROM parlo_tokens WHERE token_hash = ? AND revoked = 0");
    st.bind(1, hashToken(token));
    if (!st.step()) return std::nullopt;
    return st.getText(0);
}

// Takes the hash, not the token, so a caller that kept just the hash can still notice a
// revocation.
bool ParloDirectory::tokenHashValid(const std::string& tokenHash) {
    Statement st(db_.handle(), "SELECT 1 FROM parlo_tokens WHERE token_hash = ? AND revoked = 0");
    st.bind(1, tokenHash);
    return st.step();
}

// The row stays and is flagged. An unknown token matches no row and is not an error.
void ParloDirectory::revoke(const std::string& token) {
    Statement st(db_.handle(), "UPDATE parlo_tokens SET revoked = 1 WHERE token_hash = ?");
    st.bind(1, hashToken(token)).run();
}

// Sending means adding a row; the messages endpoint reads these rows back for sender and
// recipient.
void ParloDirectory::sendMessage(const std::string& from, const std::string& to,
                                 const std::string& kind, const std::string& text,
                                 const std::string& urlParameter, const std::string& imageUrl,
                                 int64_t now) {
    Statement st(db_.handle(),
                 "INSERT INTO parlo_messages (from_user, to_user, kind, text, url_parameter, "
                 "image_url, sent_at) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?)");
    st.bindAll({from, to, kind, text, urlParameter, imageUrl, now}).run();
}

}  // namespace server
