/*
 * Drives the audio engine through its public calls and compares its playing states, its record of
 * requests and its log with what is expected, first on the silent backend and then on the real
 * mixer over SDL's dummy device. The fixture writes small sound files to a temporary directory,
 * makes that the only search path and puts the engine in a known state; the mixer fixture does the
 * same and then calls init(). The engine and the file system are singletons, so SetUp has to reset
 * volumes, record and search paths, and TearDown restores the old paths.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"

namespace eng {
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AudioRecordEntry; elsewhere a failed comparison would print the entry as raw bytes.
void PrintTo(const AudioRecordEntry& e, std::ostream* os) {
    // Indexed by the numeric value of the action, so the order here has to match the enumerators:
    // a new or moved action needs its word in the same place, or the lookup names the wrong one or
    // reads past the end.
    static const char* actions[] = {"play", "pause", "resume", "stop"};
    *os << (e.kind == AudioKind::Music ? "music " : "effect ") << actions[static_cast<int>(e.action)]
        << " " << e.path << (e.loop ? " loop" : "") << " vol=" << e.volume << " id=" << e.effectId;
}
} // namespace eng

namespace {

using eng::AudioAction;
using eng::AudioEngine;
using eng::AudioKind;
using eng::AudioRecordEntry;

const char* const kTheme = "music/theme.wav";
const char* const kBattle = "music/battle.wav";
const char* const kLaser = "sfx/laser.wav";
const char* const kBoom = "sfx/boom.wav";

// Builds an expected entry. Music has no handle, so the id is 0, and the default volume is the 1
// that SetUp sets.
AudioRecordEntry music(AudioAction a, const char* path, bool loop, float volume = 1.0f) {
    return AudioRecordEntry{AudioKind::Music, a, path, loop, volume, 0};
}
AudioRecordEntry effect(AudioAction a, const char* path, bool loop, unsigned id, float volume = 1.0f) {
    return AudioRecordEntry{AudioKind::Effect, a, path, loop, volume, id};
}

// A short valid PCM WAV, so the real mixer has something it can decode. The mixer
// picks a decoder by extension first, so music files are named .wav too.
std::string silentWav() {
    // 800 samples at 8000 per second last a tenth of a second, and 16-bit mono makes 1600 data
    // bytes. A one-shot on the real mixer can thus end by itself, so checks that an effect still
    // plays there need a loop.
    const uint32_t rate = 8000, samples = 800;
    const uint32_t dataBytes = samples * 2;
    std::string out;
    // Writes the low byte first whatever the host's byte order, as RIFF requires: 1600 is 0x640
    // and becomes 40 06 00 00.
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i))); };
    auto put16 = [&](uint16_t v) { out.push_back(static_cast<char>(v)); out.push_back(static_cast<char>(v >> 8)); };
    // The RIFF size counts what follows the size field: 4 bytes of WAVE, 24 of the fmt chunk, 8 of
    // the data header and the samples, so 36 + 1600 = 1636.
    out += "RIFF"; put32(36 + dataBytes); out += "WAVE";
    // In order: chunk length 16, format 1 for PCM, one channel, the sample rate, bytes per second
    // (8000 * 2 = 16000), bytes per frame and bits per sample. The rate, frame size and bit depth
    // must agree with samples * 2 above.
    out += "fmt "; put32(16); put16(1); put16(1); put32(rate); put32(rate * 2); put16(2); put16(16);
    out += "data"; put32(dataBytes);
    out.append(dataBytes, '\0');
    return out;
}

// Sets an environment variable for the test's lifetime only.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        // Tells a variable that was unset from one set to an empty string, since the two are
        // restored differently.
        hadOld_ = old != nullptr;
        // Copied before setenv, which may invalidate the pointer getenv returned.
        if (old) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (hadOld_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    bool hadOld_;
    std::string old_;
};

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedPaths_ = eng::FileSystem::instance().searchPaths();
        // The process id keeps test processes that run at the same time out of each other's files;
        // remove_all then clears what an earlier process with the same id may have left.
        root_ = std::filesystem::path(::testing::TempDir()) / ("audio_engine_files-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "music");
        std::filesystem::create_directories(root_ / "sfx");
        // Each stream is a temporary that closes at the end of its statement, so the file is
        // complete before the engine can open it.
        for (const char* f : {kTheme, kBattle, kLaser, kBoom}) std::ofstream(root_ / f, std::ios::binary) << silentWav();
        std::ofstream(root_ / "music/garbage.ogg", std::ios::binary) << "this is not audio";
        eng::FileSystem::instance().setSearchPaths({root_.string()});

        audio().useSilentBackend();
        audio().setMusicVolume(1);
        audio().setEffectsVolume(1);
        audio().clearRecord();
    }
    void TearDown() override {
        // Playback ends before the record is cleared, so nothing shutdown may record reaches the
        // next test, and before the sound files are deleted.
        audio().shutdown();
        audio().clearRecord();
        eng::FileSystem::instance().setSearchPaths(savedPaths_);
        std::filesystem::remove_all(root_);
    }
    AudioEngine& audio() { return AudioEngine::instance(); }

    std::filesystem::path root_;
    std::vector<std::string> savedPaths_;
    // Captures from the fixture's construction, so a test that wants an empty log also requires
    // SetUp to have logged nothing.
    eng::LogCapture logs;
};

// The state machine is the same whichever backend plays; run it on each.
void checkMusicStateMachine(AudioEngine& audio) {
    struct Step {
        const char* what;
        void (*act)(AudioEngine&);
        bool playingAfter;
    };
    // Three of the eleven steps change nothing and so have no entry in the record below: the
    // second pause, the resume while playing and the resume after stop. That leaves eight entries.
    const Step steps[] = {
        {"play", [](AudioEngine& a) { EXPECT_TRUE(a.playMusic(kTheme, true)); }, true},
        {"pause", [](AudioEngine& a) { a.pauseMusic(); }, false},
        {"pause again", [](AudioEngine& a) { a.pauseMusic(); }, false},
        {"resume", [](AudioEngine& a) { a.resumeMusic(); }, true},
        {"resume while playing", [](AudioEngine& a) { a.resumeMusic(); }, true},
        {"stop", [](AudioEngine& a) { a.stopMusic(); }, false},
        {"resume after stop", [](AudioEngine& a) { a.resumeMusic(); }, false},
        {"play other once", [](AudioEngine& a) { EXPECT_TRUE(a.playMusic(kBattle, false)); }, true},
        {"pause", [](AudioEngine& a) { a.pauseMusic(); }, false},
        {"stop while paused", [](AudioEngine& a) { a.stopMusic(); }, false},
        {"play after paused stop", [](AudioEngine& a) { EXPECT_TRUE(a.playMusic(kTheme, true)); }, true},
    };
    for (const Step& s : steps) {
        s.act(audio);
        EXPECT_EQ(audio.isMusicPlaying(), s.playingAfter) << s.what;
    }
    // Compares the whole record, so an extra entry fails as well as a missing one. The expected
    // volume is 1, so the caller must come with full music volume and an empty record.
    EXPECT_EQ(audio.record(), (std::vector<AudioRecordEntry>{
                                  music(AudioAction::Play, kTheme, true),
                                  music(AudioAction::Pause, kTheme, true),
                                  music(AudioAction::Resume, kTheme, true),
                                  music(AudioAction::Stop, kTheme, true),
                                  music(AudioAction::Play, kBattle, false),
                                  music(AudioAction::Pause, kBattle, false),
                                  music(AudioAction::Stop, kBattle, false),
                                  music(AudioAction::Play, kTheme, true),
                              }));
}

TEST_F(AudioEngineTest, MusicFollowsPlayPauseResumeStop) {
    checkMusicStateMachine(audio());
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(AudioEngineTest, MusicControlsWithoutMusicAreHarmless) {
    audio().resumeMusic();
    audio().pauseMusic();
    audio().stopMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_TRUE(audio().record().empty());
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(AudioEngineTest, VolumesAreClampedToTheUnitRange) {
    struct Case { float in, out; };
    // The infinities clamp to the nearest end. NaN has no nearest end and compares false with
    // every number, so it needs a rule of its own: it counts as silence.
    const Case cases[] = {
        {-0.5f, 0.0f}, {0.0f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f}, {1.7f, 1.0f},
        {std::numeric_limits<float>::infinity(), 1.0f}, {-std::numeric_limits<float>::infinity(), 0.0f},
        {std::nanf(""), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        audio().setMusicVolume(c.in);
        audio().setEffectsVolume(c.in);
        EXPECT_EQ(audio().musicVolume(), c.out);
        EXPECT_EQ(audio().effectsVolume(), c.out);
    }
}

TEST_F(AudioEngineTest, RecordKeepsTheVolumeAtEachRequest) {
    audio().setMusicVolume(0.25f);
    audio().setEffectsVolume(0.75f);
    audio().playMusic(kTheme, true);
    unsigned id = audio().playEffect(kLaser);
    // Clamped to 1, so the pause below records 1.0 and not the 0.25 the music started with.
    audio().setMusicVolume(2.0f);
    audio().setEffectsVolume(0.5f);
    audio().pauseMusic();
    audio().stopEffect(id);
    EXPECT_EQ(audio().record(), (std::vector<AudioRecordEntry>{
                                    music(AudioAction::Play, kTheme, true, 0.25f),
                                    effect(AudioAction::Play, kLaser, false, id, 0.75f),
                                    music(AudioAction::Pause, kTheme, true, 1.0f),
                                    effect(AudioAction::Stop, kLaser, false, id, 0.5f),
                                }));
    audio().clearRecord();
    EXPECT_TRUE(audio().record().empty());
    EXPECT_FALSE(audio().isMusicPlaying()) << "clearing the record must not touch playback";
}

TEST_F(AudioEngineTest, EffectsAreControlledOneByOneAndAllTogether) {
    unsigned laser = audio().playEffect(kLaser);
    unsigned boom = audio().playEffect(kBoom, true);
    unsigned engine = audio().playEffect(kLaser, true);
    ASSERT_NE(laser, 0u);
    EXPECT_NE(laser, boom);
    EXPECT_NE(boom, engine);
    EXPECT_TRUE(audio().isEffectPlaying(laser) && audio().isEffectPlaying(boom) && audio().isEffectPlaying(engine));

    audio().stopEffect(laser);
    EXPECT_FALSE(audio().isEffectPlaying(laser));
    EXPECT_TRUE(audio().isEffectPlaying(boom));
    audio().stopEffect(laser);   // already stopped
    audio().stopEffect(9999);    // never existed
    audio().stopEffect(0);

    audio().pauseAllEffects();
    EXPECT_FALSE(audio().isEffectPlaying(boom) || audio().isEffectPlaying(engine));
    audio().resumeAllEffects();
    EXPECT_TRUE(audio().isEffectPlaying(boom) && audio().isEffectPlaying(engine));
    audio().stopAllEffects();
    EXPECT_FALSE(audio().isEffectPlaying(boom) || audio().isEffectPlaying(engine));
    audio().stopAllEffects();    // nothing left: records nothing
    audio().resumeAllEffects();

    // Ten entries: three plays, one stop, then pause, resume and stop for each of the two loops.
    // The stops of ids that were not playing and the last two calls add none.
    EXPECT_EQ(audio().record(), (std::vector<AudioRecordEntry>{
                                    effect(AudioAction::Play, kLaser, false, laser),
                                    effect(AudioAction::Play, kBoom, true, boom),
                                    effect(AudioAction::Play, kLaser, true, engine),
                                    effect(AudioAction::Stop, kLaser, false, laser),
                                    effect(AudioAction::Pause, kBoom, true, boom),
                                    effect(AudioAction::Pause, kLaser, true, engine),
                                    effect(AudioAction::Resume, kBoom, true, boom),
                                    effect(AudioAction::Resume, kLaser, true, engine),
                                    effect(AudioAction::Stop, kBoom, true, boom),
                                    effect(AudioAction::Stop, kLaser, true, engine),
                                }));
    EXPECT_TRUE(logs.lines().empty());
}

// A long headless battle plays thousands of shots: the silent output keeps a mixer's
// channels, so what it tracks stays bounded however many were played.
TEST_F(AudioEngineTest, SilentChannelsHandTheOldestShotToANewOneAndKeepLoops) {
    const size_t channels = eng::SilentAudioBackend::kChannels;
    unsigned loop = audio().playEffect(kBoom, true);
    std::vector<unsigned> shots;
    for (size_t i = 0; i < 5000; ++i) shots.push_back(audio().playEffect(kLaser));
    EXPECT_TRUE(audio().isEffectPlaying(loop)) << "a loop keeps its channel";
    size_t playing = 0;
    for (unsigned id : shots) playing += audio().isEffectPlaying(id);
    EXPECT_EQ(playing, channels - 1);
    EXPECT_TRUE(audio().isEffectPlaying(shots.back()));
    // The loop holds one channel, so the newest channels - 1 shots remain. With 8 channels, say,
    // shots 4993 to 4999 would still play and 4992 would be the last one displaced.
    EXPECT_FALSE(audio().isEffectPlaying(shots[shots.size() - channels])) << "the oldest shot went first";
    EXPECT_TRUE(audio().isEffectPlaying(shots[shots.size() - channels + 1]));

    // Every channel looping: a new effect does not play, as with the mixer.
    audio().stopAllEffects();
    for (size_t i = 0; i < channels; ++i) EXPECT_NE(audio().playEffect(kBoom, true), 0u);
    // A looping effect is not displaced, so with no one-shot to take a channel from, the request
    // is refused with id 0, looping or not.
    EXPECT_EQ(audio().playEffect(kLaser), 0u);
    EXPECT_EQ(audio().playEffect(kBoom, true), 0u);
}

// Effects are looked up once, not at every shot; new search paths are looked in anew.
TEST_F(AudioEngineTest, AFoundEffectIsSoughtAgainOnlyWhenTheSearchPathsChange) {
    EXPECT_NE(audio().playEffect(kLaser), 0u);
    EXPECT_NE(audio().playEffect(kLaser), 0u);
    std::filesystem::path empty = root_ / "elsewhere";
    std::filesystem::create_directories(empty);
    // The laser file is still on disk under root_, so a 0 below shows that the path found earlier
    // is no longer used.
    eng::FileSystem::instance().setSearchPaths({empty.string()});
    EXPECT_EQ(audio().playEffect(kLaser), 0u);
    EXPECT_TRUE(logs.containsSubstring("file not found"));
    eng::FileSystem::instance().addSearchPath(root_.string());
    EXPECT_NE(audio().playEffect(kLaser), 0u);
}

TEST_F(AudioEngineTest, MissingFileLogsOnceAndPlaysNothing) {
    struct Case {
        const char* what;
        bool (*call)(AudioEngine&);
    };
    const Case cases[] = {
        {"playMusic", [](AudioEngine& a) { return a.playMusic("music/missing.ogg", true); }},
        {"preloadMusic", [](AudioEngine& a) { return a.preloadMusic("music/missing.ogg"); }},
        {"playEffect", [](AudioEngine& a) { return a.playEffect("music/missing.ogg") != 0; }},
        {"preloadEffect", [](AudioEngine& a) { return a.preloadEffect("music/missing.ogg"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logs.clear();
        EXPECT_FALSE(c.call(audio()));
        EXPECT_EQ(logs.lines(), std::vector<std::string>{"AudioEngine: file not found: music/missing.ogg"});
        EXPECT_FALSE(audio().isMusicPlaying());
        EXPECT_TRUE(audio().record().empty());
    }
    EXPECT_TRUE(audio().preloadMusic(kTheme));
    EXPECT_TRUE(audio().preloadEffect(kLaser));
}

TEST_F(AudioEngineTest, MissingMusicLeavesTheCurrentMusicPlaying) {
    ASSERT_TRUE(audio().playMusic(kTheme, true));
    // A failed request must leave the theme alone, both in playback and as the current music: the
    // stop afterwards is still recorded under kTheme.
    EXPECT_FALSE(audio().playMusic("music/missing.ogg", true));
    EXPECT_TRUE(audio().isMusicPlaying());
    audio().stopMusic();
    EXPECT_EQ(audio().record().back(), music(AudioAction::Stop, kTheme, true));
}

TEST_F(AudioEngineTest, InitWithoutASoundDeviceFallsBackWithOneLogLine) {
    ScopedEnv noDevice("SDL_AUDIODRIVER", "no_such_driver");
    audio().init();
    EXPECT_TRUE(audio().isSilent());
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(logs.lines()[0].rfind("AudioEngine: no sound device (", 0), 0u) << logs.lines()[0];

    unsigned id = audio().playEffect(kBoom);
    EXPECT_TRUE(audio().isEffectPlaying(id));
    EXPECT_EQ(audio().record(), std::vector<AudioRecordEntry>{effect(AudioAction::Play, kBoom, false, id)});
}

// The real mixer on SDL's dummy device: same states and record as the silent backend.
class AudioEngineMixerTest : public AudioEngineTest {
protected:
    void SetUp() override {
        AudioEngineTest::SetUp();
        // The base SetUp leaves the silent backend in place; init() replaces it with the mixer,
        // and the assertion stops the test if it fell back to silence.
        audio().init();
        ASSERT_FALSE(audio().isSilent()) << (logs.lines().empty() ? "" : logs.lines()[0]);
        audio().clearRecord();
    }
    // A member is constructed before SetUp runs and destroyed after TearDown, so the driver is
    // chosen in time for init() and stays until shutdown().
    ScopedEnv dummyDevice_{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(AudioEngineMixerTest, MusicFollowsPlayPauseResumeStop) {
    checkMusicStateMachine(audio());
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(AudioEngineMixerTest, LoopingEffectsPlayUntilStopped) {
    audio().setEffectsVolume(0.5f);
    unsigned a = audio().playEffect(kLaser, true);
    unsigned b = audio().playEffect(kBoom, true);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_TRUE(audio().isEffectPlaying(a) && audio().isEffectPlaying(b));
    audio().pauseAllEffects();
    EXPECT_FALSE(audio().isEffectPlaying(a) || audio().isEffectPlaying(b));
    audio().resumeAllEffects();
    audio().stopEffect(a);
    EXPECT_FALSE(audio().isEffectPlaying(a));
    EXPECT_TRUE(audio().isEffectPlaying(b));
    audio().stopAllEffects();
    EXPECT_FALSE(audio().isEffectPlaying(b));
    EXPECT_EQ(audio().record().size(), 8u);
    EXPECT_EQ(audio().record().back(), effect(AudioAction::Stop, kBoom, true, b, 0.5f));
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(AudioEngineMixerTest, UndecodableFileIsLoggedAndNotPlayed) {
    EXPECT_FALSE(audio().playMusic("music/garbage.ogg", true));
    EXPECT_EQ(audio().playEffect("music/garbage.ogg"), 0u);
    ASSERT_EQ(logs.lines().size(), 2u);
    for (const std::string& line : logs.lines())
        EXPECT_EQ(line.rfind("AudioEngine: cannot load " + (root_ / "music/garbage.ogg").string() + ": ", 0), 0u) << line;
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_TRUE(audio().record().empty());
}

TEST_F(AudioEngineMixerTest, ShutdownStopsEverythingAndGoesSilent) {
    audio().playMusic(kTheme, true);
    unsigned id = audio().playEffect(kLaser, true);
    audio().shutdown();
    EXPECT_TRUE(audio().isSilent());
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_FALSE(audio().isEffectPlaying(id));
    // The music was dropped by shutdown() and not merely paused, so a resume has nothing to bring
    // back.
    audio().resumeMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
}

} // namespace
