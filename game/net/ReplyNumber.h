#pragma once

#include <string_view>

// Reads a number text from a server reply: every "," is removed (the server may group
// thousands, "1,200"), then a decimal integer is read with an optional sign, stopping at the
// first character that is not a digit. Nothing readable gives 0; a value beyond the 32-bit
// range gives 0 as well, like any unreadable text.
int readReplyNumber(std::string_view text);
