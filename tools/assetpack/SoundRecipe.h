#pragma once
// A sound recipe is plain text: the effect arguments that sox applies to its null input
// (synth, fade, gain, reverb, ...), spread over lines as the author likes; a word starting with `#`
// begins a comment (a `#` inside a word is a sharp, as in F#5) and ":" separates chains that play
// one after another.
#include <string>
#include <vector>

namespace quorvel::assetpack {

std::vector<std::string> parseSoundRecipe(const std::string& text);

// Renders the recipe into an Ogg Vorbis file (44.1 kHz, mono). False with `error` on failure.
bool renderSound(const std::string& recipePath, const std::string& outOgg, std::string* error);

}  // namespace quorvel::assetpack
