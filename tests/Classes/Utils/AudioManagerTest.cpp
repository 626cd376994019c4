/*
 * Drives the global audio manager and reads the effect of each call from the engine behind it,
 * which runs on a silent backend. A track and an effect are already playing when a test starts, so
 * pausing and resuming can be seen at once. Engine, volumes and search paths are shared by the
 * whole process, so the setup saves or sets them and the teardown puts them back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Utils/AudioManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/storage/FileSystem.h"

namespace {

namespace fs = std::filesystem;

// Plays one music track and one effect on the silent backend, from a temp package.
class AudioManagerTest : public ::testing::Test {
protected:
    fs::path dir;
    std::vector<std::string> savedPaths;
    eng::AudioEngine& audio = eng::AudioEngine::instance();
    unsigned effect = 0;

    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("audio-manager-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::ofstream(dir / "theme.wav") << "x";
        std::ofstream(dir / "laser.wav") << "x";
        savedPaths = eng::FileSystem::instance().searchPaths();
        eng::FileSystem::instance().setSearchPaths({dir.string()});
        audio.useSilentBackend();
        audio.setMusicVolume(1);
        audio.setEffectsVolume(1);
        ASSERT_TRUE(audio.playMusic("theme.wav"));
        effect = audio.playEffect("laser.wav", true);
        ASSERT_NE(0u, effect);
    }
    void TearDown() override {
        // Sounds stop before the folder with their files is removed.
        audio.stopAllEffects();
        audio.stopMusic();
        audio.setMusicVolume(1);
        audio.setEffectsVolume(1);
        eng::FileSystem::instance().setSearchPaths(savedPaths);
        fs::remove_all(dir);
    }
};

TEST_F(AudioManagerTest, InitSucceeds) { EXPECT_TRUE(gAudioManager.init()); }

TEST_F(AudioManagerTest, MusicVolumeIsClampedAndPausesAtZero) {
    gAudioManager.setMusicVolume(-0.5f);
    EXPECT_EQ(0.0f, gAudioManager.getMusicVolume());
    EXPECT_FALSE(audio.isMusicPlaying());

    // Too high a value is cut to 1, and leaving zero resumes the track that the call before had
    // paused.
    gAudioManager.setMusicVolume(1.5f);
    EXPECT_EQ(1.0f, gAudioManager.getMusicVolume());
    EXPECT_TRUE(audio.isMusicPlaying());

    gAudioManager.setMusicVolume(0.0f);
    EXPECT_EQ(0.0f, gAudioManager.getMusicVolume());
    EXPECT_FALSE(audio.isMusicPlaying());

    gAudioManager.setMusicVolume(0.4f);
    EXPECT_FLOAT_EQ(0.4f, gAudioManager.getMusicVolume());
    EXPECT_TRUE(audio.isMusicPlaying());
}

TEST_F(AudioManagerTest, PlayingMusicIsNotResumedAgain) {
    // The setup has already started the music, so the record is emptied first. A change from 1 to
    // 0.5 never touches zero, so nothing may be recorded.
    audio.clearRecord();
    gAudioManager.setMusicVolume(0.5f);
    EXPECT_TRUE(audio.record().empty());
}

TEST_F(AudioManagerTest, EffectsPauseAtZeroAndResumeAboveIt) {
    gAudioManager.setEffectsVolume(0.0f);
    EXPECT_EQ(0.0f, gAudioManager.getEffectsVolume());
    EXPECT_FALSE(audio.isEffectPlaying(effect));

    gAudioManager.setEffectsVolume(0.3f);
    EXPECT_FLOAT_EQ(0.3f, gAudioManager.getEffectsVolume());
    EXPECT_TRUE(audio.isEffectPlaying(effect));

    // A negative value is cut to 0 first and so pauses just like an exact zero.
    gAudioManager.setEffectsVolume(-2.0f);
    EXPECT_EQ(0.0f, gAudioManager.getEffectsVolume());
    EXPECT_FALSE(audio.isEffectPlaying(effect));

    gAudioManager.setEffectsVolume(7.0f);
    EXPECT_EQ(1.0f, gAudioManager.getEffectsVolume());
    EXPECT_TRUE(audio.isEffectPlaying(effect));
}

} // namespace
