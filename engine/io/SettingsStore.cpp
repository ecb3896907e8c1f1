/*
 * Keeps typed settings in an ordered map in memory and moves them to and from one JSON file. The
 * constructor and reopen() run load(), which fills the map from disk or leaves it empty; the typed
 * setters go through set(), which marks the store dirty, and flush() writes only when the store is
 * dirty or its file is missing. Getters convert between stored and requested types and fall back
 * to the caller's default. The process-wide instance has a lock of its own, taken before the
 * instance's lock, so code holding an instance's lock must not call the shared functions.
 */
#include "engine/io/SettingsStore.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string_view>

#include "engine/core/AppIdentity.h"
#include "engine/io/SettingsStoreFile.h"
#include "engine/io/SettingsStoreParse.h"
#include "engine/io/XdgDirectories.h"

namespace engine {

namespace {

using namespace settings_file;

// Guards both variables below. Once created, the shared store is never replaced, only reopened,
// which keeps references handed out earlier valid.
std::mutex sharedMutex;
std::unique_ptr<SettingsStore> sharedStore;
std::string sharedPath;

// Accepts the text only if one number fills it: as an int, "12" parses, while "12abc", " 12" and
// "99999999999" are refused, the last for overflow.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Bools and numbers always convert; text converts only when it is one whole number, and ok tells
// the caller whether the result may be used.
double asDouble(const SettingsStore::Value& v, bool& ok) {
    ok = true;
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* d = std::get_if<double>(&v)) return *d;
    double parsed = 0.0;
    ok = parseNumber(std::get<std::string>(v), parsed);
    return parsed;
}

// Infinities and NaN are stored as the texts "Infinity", "-Infinity" and "NaN": JSON has no
// numbers for them, and the reader's own relaxed mode for them overruns its buffer on input
// such as "InfinityE0081", which a damaged file may hold.
template <class Writer>
void writeNumber(Writer& w, double d) {
    if (std::isnan(d)) {
        w.String("NaN");
    } else if (std::isinf(d)) {
        w.String(d > 0 ? "Infinity" : "-Infinity");
    } else {
        w.Double(d);
    }
}

// Narrowing a double beyond float's range is undefined; such a value saturates instead.
float toFloat(double d) {
    // 1e39 becomes infinity. NaN fails both comparisons and passes through the cast as NaN.
    if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

}  // namespace

SettingsStore& SettingsStore::getInstance() {
    // The lock covers creation too, so two threads making the first call cannot build two stores.
    std::lock_guard<std::mutex> lock(sharedMutex);
    if (!sharedStore) {
        std::string path = sharedPath;
        if (path.empty()) {
            // Without a data home the store lives in memory only (flush refuses).
            std::string dir = defaultDirectory();
            if (!dir.empty()) path = dir + "/" + kFileName;
        }
        sharedStore = std::make_unique<SettingsStore>(std::move(path));
    }
    return *sharedStore;
}

void SettingsStore::setSharedFilePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(sharedMutex);
    sharedPath = path;
    // With no store open yet, remembering the path is enough: the first getInstance() picks it up.
    if (sharedStore) sharedStore->reopen(path);
}

bool SettingsStore::flushSharedIfOpen() {
    std::lock_guard<std::mutex> lock(sharedMutex);
    return !sharedStore || sharedStore->flush();
}

std::string SettingsStore::defaultDirectory() {
    XdgLookup dir = appDataDirectory();
    if (!dir.ok()) {
        std::fprintf(stderr, "%s: %s\n", appIdentity().name.c_str(), dir.error.c_str());
        return {};
    }
    return dir.path;
}

SettingsStore::SettingsStore(std::string filePath) : path_(std::move(filePath)) {
    load();
}

void SettingsStore::reopen(std::string filePath) {
    // Pending changes belong to the old path, so they are written before it is replaced. flush()
    // locks mutex_ itself and the mutex is not recursive, so this call has to come before the lock
    // below.
    flush();
    std::lock_guard<std::mutex> lock(mutex_);
    path_ = std::move(filePath);
    setAsidePath_.clear();
    load();
}

// Expects mutex_ to be held, except from the constructor, where no other thread can know the
// object yet.
void SettingsStore::load() {
    values_.clear();
    dirty_ = false;
    struct stat st {};
    // Only a file that does not exist counts as an ordinary fresh start. Any other stat failure
    // goes on to the read, and if that fails too the file is set aside.
    if (::stat(path_.c_str(), &st) != 0 && errno == ENOENT) {
        fileMissing_ = true;
        return;
    }
    fileMissing_ = false;
    std::string text;
    if (readWholeFile(path_, text) && parse(text, values_)) return;

    // Keep what was there for a person to look at; the next flush writes a fresh file.
    values_.clear();
    setAsidePath_ = setFileAside(path_);
    // Makes the next flush() write a file even if no value is set in the meantime.
    fileMissing_ = true;
}

std::string SettingsStore::serialize(const std::map<std::string, Value, std::less<>>& values) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("format");
    w.Int(kFormatVersion);
    w.Key("values");
    w.StartObject();
    // The map is ordered by key, so equal contents give equal text. Each value sits in an object
    // whose one member names its type, because a bare 1 would not tell an int from a float or a
    // double.
    for (const auto& [key, value] : values) {
        w.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()), true);
        w.StartObject();
        if (auto* b = std::get_if<bool>(&value)) {
            w.Key(kBool.data(), static_cast<rapidjson::SizeType>(kBool.size()));
            w.Bool(*b);
        } else if (auto* i = std::get_if<int>(&value)) {
            w.Key(kInt.data(), static_cast<rapidjson::SizeType>(kInt.size()));
            w.Int(*i);
        } else if (auto* f = std::get_if<float>(&value)) {
            // A float widened to double prints with enough digits to come back bit for bit.
            w.Key(kFloat.data(), static_cast<rapidjson::SizeType>(kFloat.size()));
            // For example, 0.1f is written as 0.10000000149011612, which reads back as the same
            // float.
            writeNumber(w, static_cast<double>(*f));
        } else if (auto* d = std::get_if<double>(&value)) {
            w.Key(kDouble.data(), static_cast<rapidjson::SizeType>(kDouble.size()));
            writeNumber(w, *d);
        } else {
            const auto& s = std::get<std::string>(value);
            w.Key(kString.data(), static_cast<rapidjson::SizeType>(kString.size()));
            w.String(s.data(), static_cast<rapidjson::SizeType>(s.size()), true);
        }
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();
    std::string out(buffer.GetString(), buffer.GetSize());
    out.push_back('\n');
    return out;
}

// The parser clears out first and fills it only once the whole text has been accepted, so a
// failure leaves it empty, not half filled.
bool SettingsStore::parse(const std::string& text, std::map<std::string, Value, std::less<>>& out) {
    return parseSettingsText(text, out);
}

bool SettingsStore::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A missing file forces a write even without changes, so flushing a new, empty store still
    // creates its file.
    if (!dirty_ && !fileMissing_) return true;
    if (path_.empty()) return false;
    std::error_code ec;
    auto dir = std::filesystem::path(path_).parent_path();
    // ec is not checked: if the directory could not be made, the write below cannot open its
    // temporary file and flush() answers false.
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    if (!writeFileAtomically(path_, serialize(values_))) return false;
    // Cleared only after a successful write, so a failed flush() is tried again by the next one.
    // mutex_ is held throughout, so no setter can slip in a change between serialising and this
    // line.
    dirty_ = false;
    fileMissing_ = false;
    return true;
}

void SettingsStore::set(const std::string& key, Value value) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    // Variants compare the type before the value: replacing int 1 with float 1 is a change, while
    // storing int 1 again is not and costs no later write. NaN is unequal to itself, so storing it
    // marks the store dirty each time.
    if (it != values_.end() && it->second == value) return;
    values_.insert_or_assign(key, std::move(value));
    dirty_ = true;
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    set(key, value);
}
void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    set(key, value);
}
void SettingsStore::setFloatForKey(const std::string& key, float value) {
    set(key, value);
}
void SettingsStore::setDoubleForKey(const std::string& key, double value) {
    set(key, value);
}
void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    set(key, value);
}

// True whatever the stored type, so a getter may still answer its default for a key that is
// present, as getIntegerForKey() does for the text "abc".
bool SettingsStore::hasKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.find(key) != values_.end();
}

void SettingsStore::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (values_.erase(key) > 0) dirty_ = true;
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* b = std::get_if<bool>(&it->second)) return *b;
    if (auto* s = std::get_if<std::string>(&it->second)) {
        if (*s == "true") return true;
        if (*s == "false") return false;
    }
    // Other text counts as a number: "0" is false, "2" is true, and "yes" gives the default.
    bool ok = false;
    double d = asDouble(it->second, ok);
    return ok ? d != 0.0 : defaultValue;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    if (auto* s = std::get_if<std::string>(&it->second)) {
        int parsed = 0;
        // Text must be a whole int, so "3.7" gives the default, while a stored double 3.7 is cut
        // to 3 below.
        return parseNumber(*s, parsed) ? parsed : defaultValue;
    }
    bool ok = false;
    double d = asDouble(it->second, ok);
    // Out-of-range or NaN would be undefined behaviour in the conversion.
    if (!ok || !(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()))
        return defaultValue;
    return static_cast<int>(d);
}

float SettingsStore::getFloatForKey(const std::string& key, float defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    bool ok = false;
    double d = asDouble(it->second, ok);
    // An int passes through double exactly and is rounded only here: 16777217 comes back as
    // 16777216.
    return ok ? toFloat(d) : defaultValue;
}

double SettingsStore::getDoubleForKey(const std::string& key, double defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    bool ok = false;
    double d = asDouble(it->second, ok);
    return ok ? d : defaultValue;
}

std::string SettingsStore::getStringForKey(const std::string& key,
                                           const std::string& defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // Bools and numbers are not turned into text: a stored int 5 answers the default.
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return defaultValue;
}

}  // namespace engine
