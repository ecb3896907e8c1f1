#pragma once

#include <string>

// The play's sound files by `Sound` name, built once: effects start from action callbacks
// in the middle of busy frames, which should not have to make strings.
namespace PlaySound {

const std::string& file(const char* soundName);
void playEffect(const char* soundName);

}  // namespace PlaySound
