#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/io/SettingsStore.h"

using engine::SettingsStore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, SettingsStore::Value, std::less<>> values;
    if (!SettingsStore::parse(text, values)) return 0;
    // Whatever parses must survive a flush and a reload unchanged.
    const std::string once = SettingsStore::serialize(values);
    std::map<std::string, SettingsStore::Value, std::less<>> again;
    if (!SettingsStore::parse(once, again)) std::abort();
    if (SettingsStore::serialize(again) != once) std::abort();
    return 0;
}
