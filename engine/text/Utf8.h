#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The one UTF-8 reader of the engine: labels and web pages take text from the same outside
// sources (layouts, server replies, pages), so they must read the same characters from it.
// Every malformed sequence (a stray continuation byte, a truncated or overlong form, a
// surrogate, a value past U+10FFFF) becomes U+FFFD and costs one byte, so the reader always
// moves on and outside text never breaks a label or a page.

// The code point starting at s[i]; advances i past it. i must be below s.size().
char32_t nextCodePoint(std::string_view s, std::size_t& i);

std::u32string decodeUtf8(std::string_view text);
// The same into `out`, whose room is reused.
void decodeUtf8(std::string_view text, std::u32string& out);

// Appends the code point's UTF-8 form.
void appendUtf8(std::string& out, char32_t cp);

}  // namespace engine
