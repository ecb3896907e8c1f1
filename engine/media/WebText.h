#pragma once

#include <cctype>
#include <string>
#include <string_view>

// Text helpers shared by the web page reader and the address resolver, which both read tag,
// attribute and address text: ASCII case folding, and trimming of HTML's white space.
namespace engine::webtext {

inline std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

inline std::string_view trim(std::string_view s) {
    auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
    while (!s.empty() && ws(s.front())) s.remove_prefix(1);
    while (!s.empty() && ws(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace engine::webtext
