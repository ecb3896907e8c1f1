/*
 * Exercises the audio singleton against real files and a real mixer, but without audible output.
 * The fixture writes short tones into a temporary folder, installs a resolver that finds them by
 * bare name, and destroys the singleton after each test so that no state carries over. The tests
 * then follow effects by id, follow the music through its play, pause and stop states, and repeat
 * the calls with no device open.
 */
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace fs = std::filesystem;
using engine::AudioSystem;

namespace {

// A short mono 16-bit PCM tone; the mixer reads it both as an effect and as music.
void writeTone(const std::string& path, double seconds) {
    // Sizes follow from 16-bit mono: two bytes per sample. Three seconds make 66150 samples and
    // 132300 data bytes; the RIFF size adds 36 for the header bytes that follow that field.
    // Numbers are written in the machine's byte order, so this relies on a little-endian host.
    const std::uint32_t rate = 22050;
    const auto samples = static_cast<std::uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // The peak of 8000 stays well inside the 16-bit range, so no sample wraps.
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.05))));
    }
}

// Gives every test its own folder and a newly configured singleton. An audio driver already chosen
// in the environment is kept.
class AudioSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The tests listen through SDL's dummy device, which plays in real time into nothing.
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        // A writable array, because mkdtemp replaces the X characters in place.
        char tmpl[] = "/tmp/quorvel-audio-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        fs::create_directories(dir_ + "/sound/OGG/SE");
        fs::create_directories(dir_ + "/sound/OGG/BGM");
        // These hold WAV data despite their names. Three seconds is long enough for a tone to be
        // still playing when a test asks, as the dummy device runs in real time.
        writeTone(dir_ + "/sound/OGG/SE/se_04_chainBall.ogg", 3.0);
        writeTone(dir_ + "/sound/OGG/SE/se_05_vanishBall.ogg", 3.0);
        writeTone(dir_ + "/sound/OGG/BGM/bgm_05_menu.ogg", 3.0);
        // Captures a copy of the folder path, so the resolver doesn't depend on the fixture
        // object. A name found in neither folder comes back unchanged.
        AudioSystem::getInstance().setPathResolver([dir = dir_](const std::string& name) {
            for (const char* sub : {"/sound/OGG/SE/", "/sound/OGG/BGM/"}) {
                if (fs::exists(dir + sub + name)) return dir + sub + name;
            }
            return name;
        });
    }
    void TearDown() override {
        // The singleton goes first, while the files it may still have open exist. The error code
        // overload keeps a failed removal from throwing.
        AudioSystem::destroyInstance();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string dir_;
};

TEST_F(AudioSystemTest, EffectsPlayAndStopByIdThroughTheResolver) {
    auto& audio = AudioSystem::getInstance();
    ASSERT_TRUE(audio.isAudible()) << "the dummy driver opens a device";
    EXPECT_TRUE(audio.preloadEffect("se_04_chainBall.ogg"));
    EXPECT_FALSE(audio.preloadEffect("se_99_missing.ogg"));

    auto a = audio.playEffect("se_04_chainBall.ogg");
    auto b = audio.playEffect("se_05_vanishBall.ogg", false, 1.0f, -0.5f, 0.5f);
    auto missing = audio.playEffect("se_99_missing.ogg");
    // Putting 0 into the set checks two rules at once: four entries remain only if the three ids
    // differ and none is 0. Even the missing file gets an id of its own.
    EXPECT_EQ(std::set<AudioSystem::EffectId>({a, b, missing, 0}).size(), 4u)
        << "distinct, never 0";
    EXPECT_TRUE(audio.isEffectPlaying(a));
    EXPECT_TRUE(audio.isEffectPlaying(b));
    EXPECT_FALSE(audio.isEffectPlaying(missing));

    audio.stopEffect(a);
    EXPECT_FALSE(audio.isEffectPlaying(a));
    EXPECT_TRUE(audio.isEffectPlaying(b)) << "stopping one id leaves the others";
    // Stopping an id that never played, or was never handed out, must do no harm.
    audio.stopEffect(missing);
    audio.stopEffect(12345);

    // Unloading halts what still plays it; a later play loads it again.
    audio.unloadEffect("se_05_vanishBall.ogg");
    EXPECT_FALSE(audio.isEffectPlaying(b));
    auto c = audio.playEffect("se_05_vanishBall.ogg", true);
    EXPECT_TRUE(audio.isEffectPlaying(c));
    // Volumes are clamped to the range 0 to 1: 2 becomes 1, and -1 becomes 0.
    audio.setEffectsVolume(2.0f);
    EXPECT_EQ(audio.getEffectsVolume(), 1.0f);
    audio.setEffectsVolume(-1.0f);
    EXPECT_EQ(audio.getEffectsVolume(), 0.0f);
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(c));
}

TEST_F(AudioSystemTest, MusicPlaysPausesResumesAndStops) {
    auto& audio = AudioSystem::getInstance();
    audio.playBackgroundMusic("bgm_05_menu.ogg");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.setBackgroundMusicVolume(0.25f);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.25f);
    audio.stopBackgroundMusic(true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // A track that cannot be found plays nothing and breaks nothing.
    audio.playBackgroundMusic("bgm_99_missing.ogg");
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // With no track loaded, resuming and stopping only have to return without trouble.
    audio.resumeBackgroundMusic();
    audio.stopBackgroundMusic();
}

TEST_F(AudioSystemTest, WithoutADeviceEveryCallStillWorks) {
    // SetUp has already created the singleton with a working driver, so it must be destroyed
    // before the changed variable can affect a new one.
    AudioSystem::destroyInstance();
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied because the setenv below may invalidate the pointer that getenv returned.
    std::string saved = before ? before : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto& audio = AudioSystem::getInstance();
    EXPECT_FALSE(audio.isAudible());
    // Restored as soon as the silent instance exists, so later tests get their device back. A
    // variable that was unset is unset again, not left empty.
    if (before)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");

    EXPECT_FALSE(audio.preloadEffect("se_04_chainBall.ogg"));
    auto a = audio.playEffect("se_04_chainBall.ogg");
    auto b = audio.playEffect("se_04_chainBall.ogg");
    // Ids keep their rules without a device: not 0, and new for each play.
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    audio.stopEffect(a);
    audio.unloadEffect("se_04_chainBall.ogg");
    audio.setEffectsVolume(0.5f);
    EXPECT_EQ(audio.getEffectsVolume(), 0.5f);

    audio.playBackgroundMusic("bgm_05_menu.ogg");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying())
        << "silent, but the game's view of the music holds";
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    audio.stopBackgroundMusic(true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

}  // namespace
