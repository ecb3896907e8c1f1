/*
 * Plays one music track and up to 32 overlapping effects through SDL_mixer, opening the device the
 * first time something needs it. open() settles the device state once, and the other methods
 * branch on that state: with a device they drive the mixer, without one they only update the
 * fields. Effects pass from playEffect() through preloadEffect(), which fills a cache keyed by
 * file name, to a mixer channel whose slot in channelIds_ records the play's id. Later calls find
 * the channel again by searching for that id.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>

namespace engine {

namespace {

AudioSystem* instance = nullptr;

// ALSA writes a dozen lines of its own to stderr when a machine has no sound card, while the
// mixer merely probes it; the game says "no sound device" once instead.
void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

// NaN and both infinities become full volume, because std::clamp cannot bring NaN into range;
// finite values clamp as usual, so -0.5 gives 0.
float clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

int mixerVolume(float v) {
    return static_cast<int>(std::lround(clamp01(v) * MIX_MAX_VOLUME));
}

}  // namespace

AudioSystem& AudioSystem::getInstance() {
    if (!instance) instance = new AudioSystem();
    return *instance;
}

void AudioSystem::destroyInstance() {
    delete instance;
    instance = nullptr;
}

AudioSystem::AudioSystem() : resolver_([](const std::string& name) { return name; }) {}

AudioSystem::~AudioSystem() {
    // Tracks and chunks are loaded only after a successful open, so there is nothing to free in
    // the other states. Playback stops first, and the data is freed while the mixer is still open.
    if (device_ == DeviceState::Open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        for (auto& [name, chunk] : effects_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (audioSubsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::setPathResolver(PathResolver resolver) {
    // Calling an empty std::function throws, so an empty resolver is replaced by the identity and
    // resolver_ can always be called.
    resolver_ = resolver ? std::move(resolver) : [](const std::string& name) { return name; };
}

bool AudioSystem::open() {
    if (device_ != DeviceState::Unopened) return device_ == DeviceState::Open;
    // Set before any step can fail, so each early return leaves the system silent and later calls
    // do not probe the hardware again.
    device_ = DeviceState::Silent;
    snd_lib_error_set_handler(quietAlsaError);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "no sound device: %s\n", SDL_GetError());
        return false;
    }
    // Remembered apart from the device state, because the subsystem must also be shut down when
    // the mixer fails to open after it.
    audioSubsystemStarted_ = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "no sound device: %s\n", Mix_GetError());
        Mix_Quit();
        return false;
    }
    Mix_AllocateChannels(kChannels);
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    device_ = DeviceState::Open;
    return true;
}

bool AudioSystem::isAudible() {
    return open();
}

void AudioSystem::playBackgroundMusic(const std::string& file, bool loop) {
    // Recorded before the device is tried, since pausing and the silent answer of
    // isBackgroundMusicPlaying() depend on the name.
    musicFile_ = file;
    musicPaused_ = false;
    if (!open()) return;
    Mix_HaltMusic();
    if (music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    // Opened by content rather than by the name's extension, so a track is read as what it is.
    if (SDL_RWops* rw = SDL_RWFromFile(resolver_(file).c_str(), "rb"))
        music_ = Mix_LoadMUS_RW(rw, 1);
    if (!music_) return;
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    Mix_PlayMusic(music_, loop ? -1 : 0);
}

void AudioSystem::stopBackgroundMusic(bool releaseData) {
    musicPaused_ = false;
    if (device_ != DeviceState::Open) {
        musicFile_.clear();
        return;
    }
    Mix_HaltMusic();
    if (releaseData && music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    musicFile_.clear();
}

void AudioSystem::pauseBackgroundMusic() {
    if (musicFile_.empty()) return;
    musicPaused_ = true;
    if (device_ == DeviceState::Open) Mix_PauseMusic();
}

void AudioSystem::resumeBackgroundMusic() {
    if (!musicPaused_) return;
    musicPaused_ = false;
    if (device_ == DeviceState::Open) Mix_ResumeMusic();
}

bool AudioSystem::isBackgroundMusicPlaying() {
    if (device_ != DeviceState::Open) return !musicFile_.empty() && !musicPaused_;
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void AudioSystem::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clamp01(volume);
    if (device_ == DeviceState::Open) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

bool AudioSystem::preloadEffect(const std::string& file) {
    if (!open()) return false;
    // The key is the name as given, not the resolved path, so a new resolver does not affect
    // effects already cached.
    if (effects_.count(file)) return true;
    Mix_Chunk* chunk = Mix_LoadWAV(resolver_(file).c_str());
    if (!chunk) return false;
    effects_.emplace(file, chunk);
    return true;
}

void AudioSystem::unloadEffect(const std::string& file) {
    auto it = effects_.find(file);
    if (it == effects_.end()) return;
    // The mixer halts every channel still playing the chunk before freeing it.
    Mix_FreeChunk(it->second);
    effects_.erase(it);
}

AudioSystem::EffectId AudioSystem::playEffect(const std::string& file, bool loop, float pitch,
                                              float pan, float gain) {
    const EffectId id = nextId_++;
    // After 4294967295 the counter wraps to 0, which is skipped because 0 marks a channel slot
    // without a play.
    if (nextId_ == 0) nextId_ = 1;
    if (!preloadEffect(file)) return id;
    int channel = Mix_PlayChannel(-1, effects_[file], loop ? -1 : 0);
    // With all 32 channels busy the mixer answers -1: the sound is dropped, but the caller still
    // gets an id, which simply matches no channel.
    if (channel < 0 || channel >= kChannels) return id;
    channelIds_[static_cast<size_t>(channel)] = id;
    channelGain_[static_cast<size_t>(channel)] = clamp01(gain);
    // A mixer channel keeps its volume from one sound to the next, so it is set anew for every
    // play.
    applyChannelVolume(channel);
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    if (p != 0.0f) {
        // Only the side away from the pan is lowered: pan 0.5 gives left 128 and right 255.
        const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
        const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
        Mix_SetPanning(channel, left, right);
    } else {
        Mix_SetPanning(channel, 255, 255);
    }
    return id;
}

int AudioSystem::channelOf(EffectId id) const {
    if (device_ != DeviceState::Open || id == 0) return -1;
    for (int c = 0; c < kChannels; ++c) {
        // A slot keeps its id after the sound ends by itself, so a matching id counts only while
        // the channel is still playing.
        if (channelIds_[static_cast<size_t>(c)] == id && Mix_Playing(c)) return c;
    }
    return -1;
}

void AudioSystem::stopEffect(EffectId id) {
    int c = channelOf(id);
    if (c >= 0) {
        Mix_HaltChannel(c);
        channelIds_[static_cast<size_t>(c)] = 0;
    }
}

void AudioSystem::stopAllEffects() {
    if (device_ == DeviceState::Open) Mix_HaltChannel(-1);
    channelIds_.fill(0);
}

bool AudioSystem::isEffectPlaying(EffectId id) {
    return channelOf(id) >= 0;
}

void AudioSystem::applyChannelVolume(int channel) {
    Mix_Volume(channel, mixerVolume(effectsVolume_ * channelGain_[static_cast<size_t>(channel)]));
}

void AudioSystem::setEffectsVolume(float volume) {
    effectsVolume_ = clamp01(volume);
    if (device_ != DeviceState::Open) return;
    for (int c = 0; c < kChannels; ++c) {
        // Idle channels can be skipped, as playEffect() applies the current volume when it next
        // uses them.
        if (Mix_Playing(c)) applyChannelVolume(c);
    }
}

}  // namespace engine
