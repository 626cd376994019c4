/*
 * Checks the application from the choice of a design size, through a whole start-up, to going to
 * the background and coming back. The start-up tests run a GameApplication over the fixture's
 * package and writable folders, then read the outcome from the log, the director, the global
 * managers and the running scene. The lifecycle tests never call run(); they begin with music and
 * an effect already playing and call the callbacks directly. A Recorder on the save event samples
 * the engine's state inside the handler, which turns the order of steps into values to compare.
 * Singletons and globals outlive a test, so handlers and sounds are taken down at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Animation/AnimManager.h"
#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "GameApplication.h"
#include "Model/Data.h"
#include "Model/SaveGuard.h"
#include "UI/InitGameAnimationLayer.h"
#include "UI/NormalTip.h"
#include "UI/StartupNotice.h"
#include "Model/DataLoader.h"
#include "Model/ScriptManager.h"
#include "StartupFixture.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/scene/Scene.h"
#include "engine/script/LuaEngine.h"
#include "engine/storage/SettingsStore.h"
#include "Classes/Model/TestDataLoader.h"

namespace {

using eng::AudioAction;
using eng::AudioKind;

TEST(DesignResolutionTest, ChosenByFrameWidthThenByAspectRatio) {
    // The narrow widths that are not listed are settled by width / height against 640/960 = 0.667
    // and 640/1136 = 0.563. For example 630x1000 gives 0.63, which is 0.037 from the first and
    // 0.067 from the second, so 960 is expected; 540x960 gives 0.5625 and so 1136.
    const struct {
        float width, height, designHeight;
    } cases[] = {
        // listed widths
        {1600, 2560, 960}, {800, 1280, 960},   {768, 1024, 960},   {320, 480, 960},
        {1080, 1920, 1136}, {720, 1280, 1136}, {600, 1024, 1136}, {480, 800, 1136}, {240, 320, 1136},
        // a listed width wins over its own aspect ratio
        {320, 568, 960}, {480, 720, 1136},
        // other widths of 640 or more
        {1440, 2560, 960}, {640, 1136, 960}, {2048, 1536, 960},
        // other narrow widths: the nearer ratio
        {540, 960, 1136}, {400, 600, 960}, {500, 1000, 1136}, {630, 1000, 960}, {639, 960, 960},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.width)) + "x" + std::to_string(static_cast<int>(c.height)));
        eng::Size design = GameApplication::designResolutionFor(eng::Size(c.width, c.height));
        // The design width is fixed; only the height depends on the frame.
        EXPECT_EQ(640, design.width);
        EXPECT_EQ(c.designHeight, design.height);
    }
}

// Which lines of `wanted` the log holds, in the order they came.
std::vector<std::string> linesInOrder(const std::vector<std::string>& log, const std::vector<std::string>& wanted) {
    // The outer loop runs over the log, so the result follows the log's order and not that of
    // `wanted`. A line logged twice is returned twice, so comparing the result also catches a step
    // that ran again.
    std::vector<std::string> out;
    for (const std::string& line : log)
        for (const std::string& w : wanted)
            if (line == w) out.push_back(line);
    return out;
}

// An event handler that stores what it was told together with the engine's state at that moment.
// Looking at the engine after the dispatch could not tell whether drawing and sound had stopped
// before the event or after it.
class Recorder : public eng::Object {
public:
    void onEvent(int id, const void* data) {
        auto& director = eng::Director::instance();
        auto& audio = eng::AudioEngine::instance();
        calls.push_back({id, data, director.isAnimating(), audio.isMusicPlaying()});
    }
    struct Call {
        int id;
        // Kept only to be compared with null; it is not read through.
        const void* data;
        bool animating, musicPlaying;   // at the time of the event
    };
    std::vector<Call> calls;
};

using GameStartupTest = StartupFixture;

TEST_F(GameStartupTest, RunsItsStepsInOrderAndEndsOnTheOpeningAnimation) {
    writeRealPackage();
    testDataLoader().setScrambleKey("");
    // The Lua engine is a singleton, so it is reset for the functions checked further down to come
    // from this start.
    eng::LuaEngine::instance().reset();
    // The capture has to exist before run(), or the lines of the early steps would be missed.
    eng::LogCapture log;
    GameApplication app;
    ASSERT_TRUE(app.run());

    EXPECT_EQ((std::vector<std::string>{"Start Global Variables Init ...", "Global Variables Init Ok."}),
              linesInOrder(log.lines(), {"Start Global Variables Init ...", "Global Variables Init Ok."}));
    EXPECT_FALSE(log.containsSubstring("Assert failed")) << "no failed precondition";
    // Checked line by line so that a failure prints the offending line.
    for (const std::string& line : log.lines()) EXPECT_EQ(std::string::npos, line.find("Start-up:")) << line;
    EXPECT_TRUE(log.containsSubstring("Units/Achievement load SUCCESS!"));
    EXPECT_TRUE(log.containsSubstring("Units/Collection load SUCCESS!"));
    EXPECT_TRUE(log.contains("CaptainSkillsLoader  load SUCCESS! Units/captainSkills_list"));

    auto& director = eng::Director::instance();
    EXPECT_FALSE(director.displaysStats());
    EXPECT_DOUBLE_EQ(1.0 / 30, director.animationInterval());
    EXPECT_EQ(eng::Size(640, 1136), director.winSize());

    // Seeded from the clock in whole seconds.
    long drawn = lrand48();
    // Reseeding restarts the sequence, so the number to compare had to be drawn first. The two
    // agree only if the start seeded with the same whole second and nothing has drawn from the
    // generator since.
    srand48(static_cast<long>(kStartMs / 1000));
    EXPECT_EQ(lrand48(), drawn);

    ASSERT_NE(nullptr, gAnimManager) << "the animation catalogue is made";
    EXPECT_EQ(0, gAnimManager->getTotalAnimations()) << "and stays empty until a battle reads its file";

    EXPECT_EQ(writable.string() + "/settings.json", eng::SettingsStore::instance().filePath());
    EXPECT_NE('\0', testDataLoader().getScrambleKey()[0]) << "the data-file key is built";

    // Scripts can raise events.
    auto* recorder = new Recorder();
    gEventDispatcher.registerHandler(kEventSaveProgress, recorder, &Recorder::onEvent);
    // The script passes the bare number, so 27 has to be the value of kEventSaveProgress for the
    // recorder to receive the event.
    EXPECT_TRUE(eng::LuaEngine::instance().runString("vdDispatchEvent(27)"));
    gEventDispatcher.removeHandler(kEventSaveProgress, recorder);
    // The recorder is off the dispatcher by now but still alive through the test's own reference,
    // which is given up only after this check.
    EXPECT_EQ(1u, recorder->calls.size());
    recorder->release();
    // The script manager has registered the battle's functions too.
    EXPECT_NE(nullptr, gScriptManager);
    // A failed Lua assert is a script error, so one false condition is enough to make the run
    // fail.
    EXPECT_TRUE(eng::LuaEngine::instance().runString(
        "assert(type(vdCreateEnemy) == 'function' and vdMaxMapEnemies() == 10 and kGsPaused_ == 2)"));

    // One frame is driven by hand so that the scene chosen during the start is the running one
    // when it is looked up.
    director.mainLoop(1.0f / 30);
    eng::Scene* scene = director.runningScene();
    ASSERT_NE(nullptr, scene);
    EXPECT_EQ("opening", scene->traceName());
    ASSERT_EQ(1u, scene->childCount());
    EXPECT_NE(nullptr, dynamic_cast<InitGameAnimationLayer*>(scene->children()[0]));
    EXPECT_EQ(eng::Size(640, 1136), scene->contentSize());
}

// Garbage over the save: the start keeps the garbage aside, brings the last good save
// back and, once the first scene runs, tells the player in a box they must answer.
TEST_F(GameStartupTest, AGarbageSaveIsSetAsideTheLastGoodOneRestoredAndThePlayerTold) {
    writeRealPackage();
    testDataLoader().init();
    {
        eng::LogCapture quiet;
        ASSERT_TRUE(gData.init());
        ASSERT_TRUE(gData.checkAndFixDefaults());
        ASSERT_TRUE(gData.updateGem(321));
        // The copy is taken between the two updates: it holds 321 while the live save goes on to
        // 400. Reading 321 after the restart therefore shows that the value came from the copy.
        ASSERT_TRUE(SaveGuard::keepLastGood(gData));
        ASSERT_TRUE(gData.updateGem(400));   // after the copy: this much is lost
        // The save is closed before its file is overwritten, so that the start below has to open
        // it afresh from disk.
        gData.close();
    }
    const std::string garbage(5000, 'x');
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // garbage is on disk before run().
    std::ofstream(writable / "VD2.dat", std::ios::binary | std::ios::trunc) << garbage;

    eng::LogCapture log;
    GameApplication app;
    ASSERT_TRUE(app.run());
    EXPECT_TRUE(log.contains("can't open game db!"));
    EXPECT_TRUE(log.contains("Assert failed: init saving error"));
    // Starts at a value no check accepts, so a read that stores nothing cannot pass.
    int gems = -1;
    EXPECT_TRUE(gData.getGem(gems));
    EXPECT_EQ(321, gems);
    std::ifstream kept(writable / "VD2.dat.unusable-1", std::ios::binary);
    // Compared inside EXPECT_TRUE so that a mismatch does not print thousands of characters.
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()) == garbage);
    // Restoring uses up nothing: the good copy must still be there for another time.
    EXPECT_TRUE(std::filesystem::exists(writable / "VD2.dat.lastgood"));

    auto& director = eng::Director::instance();
    // Two frames, because the box is a child of the running scene and so needs the opening scene
    // to be running first.
    director.mainLoop(1.0f / 30);
    director.mainLoop(1.0f / 30);
    NormalTip* tip = StartupNotice::shownTip();
    ASSERT_NE(nullptr, tip);
    EXPECT_EQ(director.runningScene(), tip->parent());
    EXPECT_EQ("opening", director.runningScene()->traceName());
    std::string text;
    // The labels' strings are joined without a separator, and the message is then searched for as
    // a part of the whole.
    for (eng::Node* child : tip->window()->children())
        if (auto* label = dynamic_cast<eng::Label*>(child)) text += label->string();
    EXPECT_NE(std::string::npos, text.find("Your save was unusable, so your last good save is back.\nOld file: VD2.dat.unusable-1"))
        << text;
    // Answering the box ends the notice: a frame later none is pending and none is shown.
    tip->touchOK();
    director.mainLoop(1.0f / 30);
    EXPECT_FALSE(StartupNotice::pending());
    EXPECT_EQ(nullptr, StartupNotice::shownTip());
}

// Puts the engine in the state of a game with sound running. The application is constructed with
// the fixture, before SetUp, and is not launched.
class GameLifecycleTest : public StartupFixture {
protected:
    eng::AudioEngine& audio = eng::AudioEngine::instance();
    unsigned effect = 0;
    Recorder* recorder = nullptr;
    GameApplication app;

    void SetUp() override {
        StartupFixture::SetUp();
        std::ofstream(package / "theme.wav") << "x";
        std::ofstream(package / "laser.wav") << "x";
        ASSERT_TRUE(audio.playMusic("theme.wav"));
        effect = audio.playEffect("laser.wav", true);
        ASSERT_NE(0u, effect);
        // Drops the play requests made above, so the record holds only what the callback under
        // test asks for.
        audio.clearRecord();
        recorder = new Recorder();
        gEventDispatcher.registerHandler(kEventSaveProgress, recorder, &Recorder::onEvent);
    }
    void TearDown() override {
        // Undone in reverse: the recorder leaves the dispatcher before it is released, so no later
        // event can reach it, and the base fixture is torn down last.
        gEventDispatcher.removeHandler(kEventSaveProgress, recorder);
        recorder->release();
        audio.stopAllEffects();
        audio.stopMusic();
        StartupFixture::TearDown();
    }

    // Reduces the record to kind and action, so that one vector comparison checks the number of
    // requests as well as their order.
    std::vector<std::pair<AudioKind, AudioAction>> audioRequests() const {
        std::vector<std::pair<AudioKind, AudioAction>> out;
        for (const auto& e : audio.record()) out.emplace_back(e.kind, e.action);
        return out;
    }
};

TEST_F(GameLifecycleTest, BackgroundStopsDrawingPausesSoundThenSaves) {
    // No status bar exists here, as on the title screen or in a battle.
    app.applicationDidEnterBackground();

    EXPECT_FALSE(eng::Director::instance().isAnimating());
    EXPECT_EQ((std::vector<std::pair<AudioKind, AudioAction>>{{AudioKind::Music, AudioAction::Pause},
                                                                {AudioKind::Effect, AudioAction::Pause}}),
              audioRequests());
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_FALSE(audio.isEffectPlaying(effect));
    // Has to stop the test when it fails, since the lines below index the first call.
    ASSERT_EQ(1u, recorder->calls.size());
    EXPECT_EQ(kEventSaveProgress, recorder->calls[0].id);
    EXPECT_EQ(nullptr, recorder->calls[0].data);
    EXPECT_FALSE(recorder->calls[0].animating) << "the save comes after drawing stopped";
    EXPECT_FALSE(recorder->calls[0].musicPlaying) << "and after the sound paused";
}

TEST_F(GameLifecycleTest, ForegroundRestartsDrawingAndResumesSound) {
    app.applicationDidEnterBackground();
    // Only the audio record is cleared. The recorder keeps the save made on entering the
    // background, which is why one call is still expected at the end.
    audio.clearRecord();
    app.applicationWillEnterForeground();

    EXPECT_TRUE(eng::Director::instance().isAnimating());
    EXPECT_EQ((std::vector<std::pair<AudioKind, AudioAction>>{{AudioKind::Music, AudioAction::Resume},
                                                                {AudioKind::Effect, AudioAction::Resume}}),
              audioRequests());
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_TRUE(audio.isEffectPlaying(effect));
    EXPECT_EQ(1u, recorder->calls.size()) << "coming back saves nothing";
}

} // namespace
