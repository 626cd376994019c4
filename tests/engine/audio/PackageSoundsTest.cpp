// The committed sounds in Resources/Sounds/: every name the game asks for is there,
// and the real mixer decodes each one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"

namespace {

namespace fs = std::filesystem;

// tests/engine/audio/ -> the repository root.
fs::path resources() {
    // Four steps up: the file name, audio, engine and tests. __FILE__ must hold a path that is
    // valid where the test runs, and moving this file to another depth changes the count.
    return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "Resources";
}

// Names are compared as exact strings with the committed ones, so they need the Sounds/ prefix and
// the case of the file on disk.
const char* const kEffects[] = {
    "Sounds/sound_bt_touch_down.mp3",    "Sounds/sound_bt_touch_down_2.mp3", "Sounds/sound_warning.mp3",
    "Sounds/sound_ready_skill.mp3",      "Sounds/sound_win.mp3",             "Sounds/sound_get_gem.mp3",
    "Sounds/sound_get_diamon.mp3",       "Sounds/sound_get_fragment.mp3",    "Sounds/sound_build_fighter.mp3",
    "Sounds/sound_bomb_explode.mp3",     "Sounds/sound_fighter_explode.mp3", "Sounds/sound_missile_explode.mp3",
    "Sounds/sound_missile_start.mp3",    "Sounds/sound_bullet_laser.mp3",    "Sounds/sound_bullet_light.mp3",
    "Sounds/sound_magnetic_shoot.mp3",   "Sounds/sound_bullet_2.mp3",        "Sounds/sound_bullet_1.mp3",
    "Sounds/sound_magnetic_explode.mp3", "Sounds/sound_stage_list.mp3",      "Sounds/sound_stage_list2.mp3",
    "Sounds/sound_show_medal_tip.mp3",   "Sounds/sound_fighter_upgrade.mp3", "Sounds/sound_fighter_reform.mp3",
    "Sounds/sound_cut_diamon.mp3",       "Sounds/sound_get_achievement.mp3",
};
const char* const kMusic[] = {
    "Sounds/music_title.mp3",
    "Sounds/music_spacestation.mp3",
    "Sounds/music_galaxy.mp3",
    "Sounds/music_blackhole.mp3",
};

// Package-relative names of every .mp3 in Resources/Sounds/, sorted.
std::vector<std::string> committedSounds() {
    std::vector<std::string> names;
    // With an error code the iterator does not throw for a missing directory but comes back at its
    // end, so the result is an empty list and the tests that use it fail.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(resources() / "Sounds", ec))
        if (entry.path().extension() == ".mp3") names.push_back("Sounds/" + entry.path().filename().string());
    // Directory order is unspecified, and binary_search needs a sorted range.
    std::sort(names.begin(), names.end());
    return names;
}

class PackageSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The 0 leaves a driver that is already set as it is.
        setenv("SDL_AUDIODRIVER", "dummy", 0);   // CTest sets it; a direct run should not need a sound card
        savedPaths_ = eng::FileSystem::instance().searchPaths();
        eng::FileSystem::instance().setSearchPaths({resources().string()});
        audio().init();
        // A skip ends SetUp and the test body is not run, but GoogleTest still calls TearDown, so
        // the search paths are restored on this way out too.
        if (audio().isSilent())
            GTEST_SKIP() << "no sound device: " << (logs_.lines().empty() ? "" : logs_.lines()[0]);
        // Lines from init() are dropped so that expectNoLoadErrors reports only what the test
        // itself caused.
        logs_.clear();
    }
    void TearDown() override {
        audio().shutdown();
        audio().clearRecord();
        eng::FileSystem::instance().setSearchPaths(savedPaths_);
    }
    static eng::AudioEngine& audio() { return eng::AudioEngine::instance(); }

    // Anything the engine logged while loading: missing or undecodable files.
    void expectNoLoadErrors() {
        // One failure for each line and no early stop, so a single run lists all the logged files.
        for (const std::string& line : logs_.lines()) ADD_FAILURE() << line;
    }

    std::vector<std::string> savedPaths_;
    eng::LogCapture logs_;
};

TEST_F(PackageSoundsTest, EveryNameTheGameUsesIsCommitted) {
    const std::vector<std::string> committed = committedSounds();
    for (const char* name : kEffects) EXPECT_TRUE(std::binary_search(committed.begin(), committed.end(), name)) << name;
    for (const char* name : kMusic) EXPECT_TRUE(std::binary_search(committed.begin(), committed.end(), name)) << name;
}

// Effects are decoded whole when loaded, so this also proves each file decodes to its end.
TEST_F(PackageSoundsTest, EveryFileDecodesAsAnEffect) {
    const std::vector<std::string> committed = committedSounds();
    ASSERT_FALSE(committed.empty()) << "nothing in " << (resources() / "Sounds");
    for (const std::string& name : committed) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(audio().preloadEffect(name));
        const unsigned id = audio().playEffect(name);
        EXPECT_NE(id, 0u);
        // Stops the effect before the next file, so the sounds do not pile up on the mixer's
        // channels.
        audio().stopEffect(id);
    }
    expectNoLoadErrors();
}

TEST_F(PackageSoundsTest, MusicLoopsPlayAsMusic) {
    for (const char* name : kMusic) {
        SCOPED_TRACE(name);
        // The next play replaces the music still running, so one stop at the end is enough.
        EXPECT_TRUE(audio().playMusic(name, true));
        EXPECT_TRUE(audio().isMusicPlaying());
    }
    audio().stopMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
    expectNoLoadErrors();
}

} // namespace
