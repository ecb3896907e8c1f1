#pragma once

#include <string>

namespace engine {
class Node;
}

// Texts of the play screen, whichever text widget the layout uses for them.
namespace PlayText {

// Decimal with "," between groups of three digits (1234567 -> "1,234,567").
std::string withCommas(long long value);
// Reads a shown number back: every "," removed, then a decimal integer (0 when unreadable).
long long parseNumber(const std::string& text);

// prefix followed by text (built in place, which also keeps an optimiser warning quiet).
std::string prefixed(const char* prefix, const std::string& text);

void set(engine::Node* node, const std::string& text);
// Readies a counting text's digits and group marks before the play starts (a TrueType text
// would otherwise draw and upload each new digit the first time it shows).
void prepareDigits(engine::Node* node);
std::string get(const engine::Node* node);

}  // namespace PlayText
