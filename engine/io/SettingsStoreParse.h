#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/io/SettingsStore.h"

namespace engine {

namespace settings_file {
inline constexpr int kFormatVersion = 1;
// Each value is stored as {"<type>": value} so that a float read back is a float, a text
// that looks like a number stays a text, and the file stays readable by eye.
inline constexpr std::string_view kBool = "bool";
inline constexpr std::string_view kInt = "int";
inline constexpr std::string_view kFloat = "float";
inline constexpr std::string_view kDouble = "double";
inline constexpr std::string_view kString = "string";
}  // namespace settings_file

// Reads a store file's text into its values; false for anything that is not a complete store
// file. Numbers are taken as the text the file holds and converted with std::from_chars, so
// each one comes back exactly as written or, when its type cannot hold it (an int with a
// fraction, a double beyond the largest, a float beyond float's range), the whole file counts
// as damaged. The JSON reader's own conversion is never used: it misreads some numbers a
// damaged file may hold.
bool parseSettingsText(std::string_view text,
                       std::map<std::string, SettingsStore::Value, std::less<>>& out);

}  // namespace engine
