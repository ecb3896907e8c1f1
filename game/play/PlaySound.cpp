#include "game/play/PlaySound.h"

#include <utility>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "game/app/Sound.h"

namespace PlaySound {

const std::string& file(const char* soundName) {
    // Keyed by the constant's address: every caller passes a `Sound` constant.
    // Room for every name up front, so the references handed out stay valid.
    static std::vector<std::pair<const char*, std::string>> files = [] {
        std::vector<std::pair<const char*, std::string>> v;
        v.reserve(64);
        return v;
    }();
    for (const auto& entry : files) {
        if (entry.first == soundName) return entry.second;
    }
    files.emplace_back(soundName, std::string(soundName) + Sound::extension);
    return files.back().second;
}

void playEffect(const char* soundName) {
    engine::AudioSystem::getInstance().playEffect(file(soundName));
}

}  // namespace PlaySound
