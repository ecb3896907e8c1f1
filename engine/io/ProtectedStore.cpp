/*
 * Keeps values encrypted: each is sealed with libsodium's secretbox and stored as base64 in a
 * SettingsStore, while the secret key lives in its own file beneath the same directory. setValue
 * and getValue both go through loadKey, but only setValue lets it create a key. They, removeValue
 * and reopen hold the object's mutex_, while sharedMutex covers the shared instance and its
 * directory; where both are taken, sharedMutex comes first.
 */
#include "engine/io/ProtectedStore.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

namespace engine {

static_assert(crypto_secretbox_KEYBYTES == 32, "key file size");

namespace {

std::mutex sharedMutex;
std::unique_ptr<ProtectedStore> sharedStore;
std::string sharedDir;

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool readExact(int fd, unsigned char* out, size_t size) {
    while (size > 0) {
        ssize_t n = ::read(fd, out, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        out += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool writeExact(int fd, const unsigned char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The key name is sealed together with the value, so a sealed value copied under another key
// does not open there.
std::string plaintextFor(const std::string& key, const std::string& value) {
    std::string p = key;
    // The zero byte marks where the name ends; without it, name "ab" with value "c" would give the
    // same bytes as name "a" with value "bc".
    p.push_back('\0');
    p += value;
    return p;
}

// No folder (no data home): the sealed values live in memory only, never at the root.
std::string sealedPath(const std::string& dir) {
    return dir.empty() ? std::string() : dir + "/" + ProtectedStore::kFileName;
}

}  // namespace

ProtectedStore& ProtectedStore::getInstance() {
    std::lock_guard<std::mutex> lock(sharedMutex);
    if (!sharedStore) {
        sharedStore = std::make_unique<ProtectedStore>(
            sharedDir.empty() ? SettingsStore::defaultDirectory() : sharedDir);
    }
    return *sharedStore;
}

// Before the first getInstance this only records the directory. Afterwards the existing object is
// reopened in place, so references handed out earlier stay valid.
void ProtectedStore::setSharedDirectory(const std::string& dir) {
    std::lock_guard<std::mutex> lock(sharedMutex);
    sharedDir = dir;
    if (sharedStore) sharedStore->reopen(dir);
}

// sealed_ is built from dir_, and members are initialised in declaration order, so dir_ must stay
// declared before sealed_.
ProtectedStore::ProtectedStore(std::string directory)
    : dir_(std::move(directory)), sealed_(std::make_unique<SettingsStore>(sealedPath(dir_))) {}

void ProtectedStore::reopen(std::string directory) {
    std::lock_guard<std::mutex> lock(mutex_);
    dir_ = std::move(directory);
    sealed_ = std::make_unique<SettingsStore>(sealedPath(dir_));
    // The cached key belongs to the old directory; keeping it would seal new values under a key
    // that the new directory's key file does not hold.
    sodium_memzero(key_.data(), key_.size());
    haveKey_ = false;
}

ProtectedStore::~ProtectedStore() {
    sodium_memzero(key_.data(), key_.size());
}

std::string ProtectedStore::keyFilePath() const {
    return dir_ + "/" + kKeyDirName + "/" + kKeyFileName;
}
std::string ProtectedStore::storeFilePath() const {
    return sealed_->getFilePath();
}

// The caller must hold mutex_. Reads the key file once and caches it in key_; with create set, it
// makes a new key when none is usable. On failure it returns false and haveKey_ stays false.
bool ProtectedStore::loadKey(bool create) const {
    if (haveKey_) return true;
    if (dir_.empty() || !sodiumReady()) return false;
    const std::string keyDir = dir_ + "/" + kKeyDirName;
    const std::string keyPath = keyFilePath();

    int fd = ::open(keyPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        bool usable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      st.st_size == static_cast<off_t>(kKeyBytes) &&
                      readExact(fd, key_.data(), kKeyBytes);
        if (usable && (st.st_mode & 077) != 0) ::fchmod(fd, 0600);
        ::close(fd);
        if (usable) {
            haveKey_ = true;
            return true;
        }
        sodium_memzero(key_.data(), key_.size());
        if (!create) return false;
        // Whatever was sealed under a broken key is lost already; keep the file for a look.
        const std::string aside =
            keyPath + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
        if (std::rename(keyPath.c_str(), aside.c_str()) != 0) return false;
    } else if (!create) {
        return false;
    }

    // Also reached when open failed for a reason other than a missing file; the O_EXCL open below
    // then refuses to replace whatever is there.
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (::mkdir(keyDir.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat dirStat {};
    // lstat does not follow links, so a symbolic link in place of the key directory is refused.
    if (::lstat(keyDir.c_str(), &dirStat) != 0 || !S_ISDIR(dirStat.st_mode)) return false;
    if ((dirStat.st_mode & 077) != 0 && ::chmod(keyDir.c_str(), 0700) != 0) return false;

    unsigned char fresh[kKeyBytes];
    randombytes_buf(fresh, sizeof fresh);
    fd = ::open(keyPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        sodium_memzero(fresh, sizeof fresh);
        return false;
    }
    // The key is flushed before anything is sealed with it, since values cannot be opened without
    // it. close runs even if writing failed, and its own error counts too.
    bool ok = writeExact(fd, fresh, sizeof fresh) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(keyPath.c_str());
        sodium_memzero(fresh, sizeof fresh);
        return false;
    }
    std::copy(std::begin(fresh), std::end(fresh), key_.begin());
    sodium_memzero(fresh, sizeof fresh);
    haveKey_ = true;
    return true;
}

bool ProtectedStore::setValue(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!loadKey(true)) return false;

    const std::string plain = plaintextFor(key, value);
    // The layout is nonce, then tag, then ciphertext. For key "k" and value "ab" the plaintext is
    // 4 bytes, the box 24 + 16 + 4 = 44, and the base64 text 60 characters.
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                   plain.size());
    unsigned char* nonce = box.data();
    // Each call needs a fresh nonce: using one twice with the same key would leak how the two
    // plaintexts differ. It is not secret, so it is stored in front.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                          key_.data());

    std::string text(sodium_base64_encoded_len(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1);  // the encoder's terminating zero
    sealed_->setStringForKey(key, text);
    return sealed_->flush();
}

std::optional<std::string> ProtectedStore::getValue(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!sealed_->hasKey(key) || !loadKey(false)) return std::nullopt;
    const std::string text = sealed_->getStringForKey(key);

    std::vector<unsigned char> box(text.size());
    size_t boxLen = 0;
    if (sodium_base642bin(box.data(), box.size(), text.data(), text.size(), nullptr, &boxLen,
                          nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        boxLen < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        return std::nullopt;
    }
    // The length check above keeps this and the next subtraction from wrapping around.
    const size_t cipherLen = boxLen - crypto_secretbox_NONCEBYTES;
    std::string plain(cipherLen - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   box.data() + crypto_secretbox_NONCEBYTES, cipherLen, box.data(),
                                   key_.data()) != 0) {
        return std::nullopt;
    }
    // The name inside must match the one asked for; the size test comes first so that the index
    // key.size() is in range.
    if (plain.size() < key.size() + 1 || plain.compare(0, key.size(), key) != 0 ||
        plain[key.size()] != '\0') {
        return std::nullopt;
    }
    return plain.substr(key.size() + 1);
}

std::string ProtectedStore::getValue(const std::string& key,
                                     const std::string& defaultValue) const {
    auto v = getValue(key);
    return v ? *v : defaultValue;
}

// Needs no secret key, so an entry can be removed even when the key file is unusable.
bool ProtectedStore::removeValue(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    sealed_->deleteValueForKey(key);
    return sealed_->flush();
}

}  // namespace engine
