#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// Music and sound effects on SDL2_mixer. Music plays one track at a time (looping unless
// asked otherwise); effects are decoded once (preload) and played on free channels, each play
// answering an id by which it can be stopped. File names go through the path resolver (the
// game's search-path lookup) before they are opened.
//
// When no audio device opens (no sound hardware, a failing driver) the system runs silent:
// every call still works, volumes are remembered and effect ids are still handed out, so the
// game's flow never depends on hearing anything. Main thread only.
class AudioSystem {
  public:
    using PathResolver = std::function<std::string(const std::string&)>;
    using EffectId = std::uint32_t;

    static AudioSystem& getInstance();
    // Closes the device and frees everything; the next call opens it again.
    static void destroyInstance();

    // Defaults to identity (names are used as paths as they are).
    void setPathResolver(PathResolver resolver);

    // Opens the device on first use; false when running silent.
    bool isAudible();

    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying();
    // 0 (mute) to 1 (full); values outside are clamped.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // True when the effect is decoded and ready (always false when silent or the file is missing).
    bool preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    // Plays once (or looping) and answers the play's id (never 0). Pitch other than 1 is not
    // supported by the mixer and is ignored; pan -1 (left) to 1 (right); gain 0 to 1.
    EffectId playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f);
    void stopEffect(EffectId id);
    void stopAllEffects();
    bool isEffectPlaying(EffectId id);
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

  private:
    AudioSystem();
    ~AudioSystem();
    bool open();
    int channelOf(EffectId id) const;
    void applyChannelVolume(int channel);

    static constexpr int kChannels = 32;

    PathResolver resolver_;
    enum class DeviceState { Unopened, Open, Silent } device_ = DeviceState::Unopened;
    bool audioSubsystemStarted_ = false;

    Mix_Music* music_ = nullptr;
    std::string musicFile_;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;

    std::map<std::string, Mix_Chunk*> effects_;
    float effectsVolume_ = 1.0f;
    EffectId nextId_ = 1;
    std::array<EffectId, kChannels> channelIds_{};
    std::array<float, kChannels> channelGain_{};
};

}  // namespace engine
