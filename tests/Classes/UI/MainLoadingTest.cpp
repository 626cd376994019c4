// The loading scene: its bar and its ticks, the one load of each type on the third tick,
// the scene it shows at 100 %, and a battle whose load fails going back where it was
// chosen instead of starting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TitleFixture.h"
#include "Layers/GameLayer.h"
#include "Layers/GameScene.h"
#include "UI/SpaceStationScene.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"

namespace {

using titletest::TitleTest;

// Runs loading scenes on the title fixture, either directly through run() or through the game
// director with its fade. Ticks are counted from the moment the scene is entered, which takes a
// tick of its own or the end of the fade.
class MainLoadingTest : public TitleTest {
protected:
    // Adds up the visibility flags, each of which counts as 0 or 1.
    static int litCells(const MainLoading* loading) {
        int lit = 0;
        for (eng::Sprite* cell : loading->cells()) lit += cell->isVisible();
        return lit;
    }
    // Counts whole lines that match exactly, so a file read twice shows up as 2, which a plain
    // search of the log would not tell.
    static int count(const eng::LogCapture& log, const std::string& line) {
        int n = 0;
        for (const std::string& l : log.lines()) n += l == line;
        return n;
    }
    // Runs a loading scene as the first scene, entered at once.
    MainLoading* run(int type, int value) {
        MainLoading* loading = MainLoading::scene(type, value);
        EXPECT_NE(loading, nullptr);
        d.runWithScene(loading);
        // This tick only enters the scene and starts the loop, leaving the tick count at 0, so
        // after run() a call of ticks(n) means n ticks of the loading bar.
        ticks(1);
        return loading;
    }
    // Runs a plain scene, as a screen the player leaves.
    void runScreen() {
        // Gives the director a running scene to fade away from.
        d.runWithScene(eng::Scene::create());
        frames(1);
    }
};

TEST_F(MainLoadingTest, TheBarFillsInTwentyTicksAndTheLoadRunsOnTheThird) {
    // Has to exist before the scene is made, or the line logged at creation would be missed.
    eng::LogCapture log;
    MainLoading* loading = MainLoading::scene(kLoadSpaceStation, 0);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->percentLabel()->string(), "Loading...1%");
    EXPECT_EQ(litCells(loading), 0);
    EXPECT_TRUE(log.contains("MainLoading Created!"));
    d.runWithScene(loading);
    ticks(1);   // entered: the loop starts
    EXPECT_EQ(loading->tickCount(), 0);

    ticks(1);
    EXPECT_EQ(loading->tickCount(), 1);
    // Each tick adds 5 %, and a cell lights only for a full 10 %: the first tick lights none, the
    // second one.
    EXPECT_EQ(loading->percentLabel()->string(), "Loading...5%");
    EXPECT_EQ(litCells(loading), 0);
    ticks(1);
    EXPECT_EQ(loading->percentLabel()->string(), "Loading...10%");
    EXPECT_EQ(litCells(loading), 1);
    // The fighter type pf1 serves as the sign that the fighter files have been read: absent after
    // two ticks, present after three.
    EXPECT_EQ(gFighterManager.findFighterType("pf1"), nullptr) << "nothing loaded before the third tick";
    ticks(1);
    EXPECT_NE(gFighterManager.findFighterType("pf1"), nullptr) << "the player's fighters load on the third tick";
    ticks(16);
    // 3 + 16 = 19 ticks make 95 %, with nine cells lit and the loading scene still running.
    EXPECT_EQ(loading->tickCount(), 19);
    EXPECT_EQ(loading->percentLabel()->string(), "Loading...95%");
    EXPECT_EQ(litCells(loading), 9);
    EXPECT_EQ(d.runningScene(), loading);

    ticks(1);
    eng::TransitionFade* fade = runningFade();
    ASSERT_NE(fade, nullptr) << "the station fades in at the twentieth tick";
    EXPECT_NE(dynamic_cast<SpaceStationScene*>(fade->inScene()), nullptr);
    EXPECT_FLOAT_EQ(fade->duration(), 0.4f);
    EXPECT_EQ(loading->percentLabel()->string(), "Loading...100%");
    EXPECT_EQ(litCells(loading), 10);
    finishFade();
    EXPECT_NE(dynamic_cast<SpaceStationScene*>(d.runningScene()), nullptr);
    // The scene is released once the fade has replaced it, so nothing may go on holding it.
    EXPECT_TRUE(log.contains("MainLoading Released!"));
}

// The director fades to the loading scene, tagged 2014; its loop waits for the fade and
// the music stops only then.
TEST_F(MainLoadingTest, TheDirectorFadesToItAndTheLoopWaitsForTheFade) {
    runScreen();
    // Music has to be playing, or its stop after the fade could not be observed.
    ASSERT_TRUE(audio.playMusic(MainMenuScene::kMusic, true));
    gGameDirector.enterSpaceStation(0);
    frames(1);
    eng::TransitionFade* fade = runningFade();
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->duration(), 0.4f);
    MainLoading* loading = loadingScene();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->tag(), MainLoading::kDirectorTag);
    EXPECT_EQ(loading->tag(), 2014);
    EXPECT_EQ(loading->loadType(), kLoadSpaceStation);
    EXPECT_EQ(loading->value(), 0);
    // While the fade runs, the director's running scene is the transition, and the loading scene
    // has to be looked up inside it.
    EXPECT_EQ(d.runningScene()->traceName(), "transition");
    EXPECT_EQ(loading->traceName(), "loading");

    // Forgets the start of the music, so that an empty record below means nothing happened during
    // the fade.
    audio.clearRecord();
    frames(10);
    EXPECT_EQ(loading->elapsed(), 0);
    EXPECT_TRUE(audio.record().empty()) << "the music plays on during the fade";
    finishFade();
    EXPECT_EQ(d.runningScene(), loading);
    ASSERT_FALSE(audio.record().empty());
    EXPECT_EQ(audio.record().back().kind, eng::AudioKind::Music);
    EXPECT_EQ(audio.record().back().action, eng::AudioAction::Stop);
    EXPECT_FALSE(audio.isMusicPlaying());
    frames(3);
    EXPECT_EQ(loading->tickCount(), 1);
}

TEST_F(MainLoadingTest, ARestartLoadsNothingAndStillWaitsTwoSeconds) {
    // A Game is put in place first, because this load type ends in a battle without setting one up
    // from files.
    gGame = new Game();
    eng::LogCapture log;
    MainLoading* loading = run(kLoadRestart, 2);
    ticks(19);
    EXPECT_EQ(d.runningScene(), loading);
    EXPECT_EQ(loading->percentLabel()->string(), "Loading...95%");
    // The substring is the common end of the lines that report a file as read, so one check covers
    // them all.
    EXPECT_FALSE(log.containsSubstring("Loaded!")) << "no galaxy, fighter or map file is read";
    EXPECT_EQ(gFighterManager.findFighterType("pf1"), nullptr);

    ticks(1);
    eng::TransitionFade* fade = runningFade();
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->duration(), 0.4f);
    auto* battle = dynamic_cast<GameScene*>(fade->inScene());
    ASSERT_NE(battle, nullptr);
    EXPECT_NE(battle->getChildByTagAs<GameLayer>(GameLayer::kSceneTag), nullptr);
    EXPECT_EQ(loading->percentLabel()->string(), "Loading...100%");
}

TEST_F(MainLoadingTest, TheNextStageWithItsGalaxyUnloadedReadsTheGalaxyFileOnce) {
    gGameDirector.startGame(1, 2);
    // Ends the loading scene startGame brought up but keeps the battle it chose, galaxy 1, whose
    // data is then thrown away so the load has something to read.
    d.end();   // the director's own loading scene is not wanted here
    gGalaxyManager->removeAllGalaxy();
    // Starts only now, so that galaxy files read earlier by startGame are not counted.
    eng::LogCapture log;
    run(kLoadNextStage, 3);
    ticks(2);
    EXPECT_EQ(count(log, "Galaxy galaxy_1 Loaded!"), 0);
    ticks(1);
    // Exactly one, since a second read of the same file would also leave the right data behind and
    // go unnoticed otherwise.
    EXPECT_EQ(count(log, "Galaxy galaxy_1 Loaded!"), 1);
    EXPECT_FALSE(log.containsSubstring("Galaxy galaxy_2")) << "only the battle's galaxy is read";
    ASSERT_NE(gGalaxyManager->findGalaxyData(1), nullptr);
    EXPECT_EQ(gGalaxyManager->findGalaxyData(2), nullptr);
    EXPECT_FALSE(log.containsSubstring("Assert failed"));
}

// Where each type goes at 100 %, and how long the fade takes.
TEST_F(MainLoadingTest, EachTypeEndsOnItsScene) {
    const struct {
        int type, value;
        const char* scene;   // the trace name of the scene faded to; null: none
        float fade;
    } cases[] = {
        {kLoadSpaceStation, 3, "station", 0.4f},
        {kLoadRestart, 3, "battle", 0.4f},
        {kLoadHome, 1, "title", 0.5f},
        {9, 0, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        if (c.type == kLoadRestart) gGame = new Game();
        eng::LogCapture log;
        MainLoading* loading = run(c.type, c.value);
        ticks(20);
        eng::TransitionFade* fade = runningFade();
        if (!c.scene) {
            EXPECT_EQ(d.runningScene(), loading);
            // Ten ticks past 100 % show that the scene stays for good and is not just late.
            ticks(10);
            EXPECT_EQ(d.runningScene(), loading) << "an unknown type stays";
        } else {
            ASSERT_NE(fade, nullptr);
            EXPECT_EQ(fade->inScene()->traceName(), c.scene);
            EXPECT_FLOAT_EQ(fade->duration(), c.fade);
        }
        // The station is loaded with value 3 here, and no fighters are read; with value 0, as in
        // the test of the bar, they are.
        EXPECT_EQ(gFighterManager.findFighterType("pf1"), nullptr) << "only a load from the title reads the fighters";
        // The scenes end before the Game is deleted, so the battle is no longer running when it
        // goes. Resetting the pointer lets the next case start without a Game.
        d.end();
        delete gGame;
        gGame = nullptr;
    }
}

// A battle whose load fails never starts: back to the station, or to the title when it
// was chosen there.
TEST_F(MainLoadingTest, ABattleThatCannotLoadGoesBackWhereItWasChosen) {
    const struct {
        const char* name;
        bool fromTitle;
        int galaxy, stage;
        const char* why;
        int backType, backValue;
    } cases[] = {
        {"a stage without a map", false, 1, 12, "its map did not load", kLoadSpaceStation, 3},
        {"an unknown galaxy", false, 7, 1, "its map did not load", kLoadSpaceStation, 3},
        {"a stage without a map, chosen on the title", true, 1, 12, "its map did not load", kLoadHome, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen running when the battle is chosen decides the way back, so the title is
        // really shown for the case that starts there.
        if (c.fromTitle) ASSERT_NE(showTitle(), nullptr);
        else runScreen();
        eng::LogCapture log;
        gGameDirector.startGame(c.galaxy, c.stage);
        frames(1);
        MainLoading* loading = loadingScene();
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->loadType(), kLoadBattle);
        EXPECT_EQ(loading->comesFromTitle(), c.fromTitle);
        // The loop does not tick during the fade, so the fade has to end first for the third tick
        // to be the one that loads.
        finishFade();
        ticks(3);   // the load tick
        EXPECT_TRUE(log.containsSubstring(std::string("does not start: ") + c.why)) << "it says why";
        // Compares two truth values: the assertion must be logged for the unknown galaxy 7 and
        // must be absent for a known galaxy with a missing stage.
        EXPECT_EQ(log.contains("Assert failed: No Such GalaxyData!"), c.galaxy == 7);
        MainLoading* back = loadingScene();
        ASSERT_NE(back, nullptr);
        // The way back uses a new loading scene, so finding the old one again would mean the
        // battle was still being loaded.
        ASSERT_NE(back, loading);
        EXPECT_EQ(back->loadType(), c.backType);
        EXPECT_EQ(back->value(), c.backValue);
        // The second tick set 10 %, and the failing third tick leaves before the label is updated.
        EXPECT_EQ(loading->percentLabel()->string(), "Loading...10%") << "the bar stops where it was";
        finishFade();
        // Twenty ticks fill the bar of the second loading scene, and one is to spare.
        ticks(21);
        finishFade();
        EXPECT_EQ(d.runningScene()->traceName(), c.fromTitle ? "title" : "station");
        EXPECT_FALSE(log.containsSubstring("GameLayer")) << "no battle screen was built";
        d.end();
    }
}

TEST_F(MainLoadingTest, TheLabelLightsOneCellPerTenPercentAndTheTipIsOneOfSixteen) {
    srand48(5);
    const long index = lrand48() % 16 + 1;
    // The same seed is set again so that the scene draws the number worked out above. This holds
    // only while the tip is the first draw after seeding; another lrand48 call before it would
    // change the index.
    srand48(5);
    MainLoading* loading = run(kLoadHome, 1);
    const std::string key = "loading_tip_" + std::to_string(index);
    EXPECT_EQ(loading->tipLabel()->string(), gLanguage.getString(key.c_str()));
    const struct {
        int percent, lit;
    } cases[] = {{0, 0}, {9, 0}, {10, 1}, {57, 5}, {99, 9}, {100, 10}};
    for (const auto& c : cases) {
        // Called directly, without ticks, so values between the steps of 5 can be tried: 57 lights
        // five cells and 99 only nine, as the percentage is rounded down to full tens.
        loading->setLoadingLabelPro(c.percent);
        EXPECT_EQ(loading->percentLabel()->string(), "Loading..." + std::to_string(c.percent) + "%");
        EXPECT_EQ(litCells(loading), c.lit) << c.percent << " %";
    }
    // The bar hangs 300 points below the logo, the label 28 above the bar.
    const eng::Node* bar = loading->cells()[0]->parent();
    // 1136 * 0.715 = 812.24 is the height of the logo, so the bar lies at 512.24 and its label at
    // 540.24.
    EXPECT_FLOAT_EQ(bar->position().y, 1136 * 0.715f - 300);
    EXPECT_FLOAT_EQ(loading->percentLabel()->position().y, bar->position().y + 28);
}

} // namespace
