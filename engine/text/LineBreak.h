#pragma once

namespace engine {

// Where a line of Japanese (and mixed) text may wrap. One table for every text the engine
// wraps, labels and web pages alike, so the same sentence breaks at the same places in both.
//
// Japanese is written without spaces: a line may break between any two characters of the
// scripts that wrap anywhere, except before the marks that must not begin a line (closing
// brackets and punctuation, small kana, the long-vowel and iteration marks) and after those
// that must not end one (opening brackets). Latin words wrap only at spaces.

// Spaces at which a line may wrap; they are dropped where it does.
bool isLineBreakSpace(char32_t c);
// Characters of the scripts that wrap between any two characters.
bool wrapsAnywhere(char32_t c);
// Must not begin a line.
bool noLineStart(char32_t c);
// Must not end a line.
bool noLineEnd(char32_t c);
// May a line break between `before` and `after` (`after` going to the next line)?
bool lineBreakAllowed(char32_t before, char32_t after);

}  // namespace engine
