// The pause window over a paused battle: its layout, the way back into the battle, the
// restart and the way out (refused during the tutorial battle), and the two switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Model/EventRecorder.h"
#include "BattleWindowFixture.h"
#include "Model/CommonSave.h"
#include "UI/LangText.h"
#include "UI/MissionResult.h"
#include "UI/PauseLayer.h"
#include "UI/TouchesSwallower.h"
#include "Utils/AudioManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

using eng::Vec2;

// Opens the pause window over a paused battle, taps its buttons and switches, and checks what
// reaches the battle state, the saved energy and settings, the audio and the requests recorded for
// the director. SetUp marks the tutorial as done and gives 5 energy, so a test that needs the
// tutorial or an empty store must change these before it pauses. The usual path is pause(), which
// stops the world, opens the window and lets it settle, then a tap, then an answer to the message
// box where one appears. A test that starts another battle takes a new window from pause().
class PauseLayerTest : public windowtest::BattleWindowTest {
protected:
    void SetUp() override {
        BattleWindowTest::SetUp();
        // A failed ASSERT in the base SetUp leaves that function alone, so without this check the
        // lines below would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        gCommonSave.setInt(kSettingTutorial1, 1);
        // Five is the baseline of the restart tests: a free restart leaves 5, a paid one leaves 4.
        gData.updateEnergy(5);
    }
    // As the pause button opens it.
    PauseLayer* pause() {
        world->pauseGame();
        PauseLayer* window = open(PauseLayer::initLayer());
        // Half a second outlasts the drop, so taps meet a window at rest.
        seconds(0.5f);
        return window;
    }
    // Whether a pause window is on the battle layer (a closed one is gone: no pointer to it).
    bool isOpen() const {
        for (eng::Node* child : layer->children())
            if (dynamic_cast<PauseLayer*>(child)) return true;
        return false;
    }
    // Looks at direct children of the running scene; a swallower nested deeper is not counted.
    int swallowers() const {
        int n = 0;
        for (eng::Node* child : d.runningScene()->children()) n += dynamic_cast<TouchesSwallower*>(child) != nullptr;
        return n;
    }
};

TEST_F(PauseLayerTest, TheWindowDropsInWithItsSwitchesAndThreeButtons) {
    // Sound is off while music stays on, so the two switches must differ; a window that ignored
    // the settings could not pass both checks.
    gCommonSave.setInt(kSettingSound, 0);
    EventRecorder events;
    events.listen({kEventSaveProgress});
    // The steps of pause() are written out here because its half second of waiting would hide the
    // starting position.
    world->pauseGame();
    PauseLayer* w = open(PauseLayer::initLayer());
    const eng::Size win = d.winSize();
    EXPECT_EQ(w->getWindow()->position(), Vec2(win.width / 2, win.height + 300)) << "it starts above the screen";
    // Counted before time passes, so the save belongs to the pausing or the opening, not to the
    // end of the slide.
    EXPECT_EQ(events.count(kEventSaveProgress), 1);
    seconds(0.5f);
    EXPECT_EQ(w->getWindow()->position(), Vec2(win.width / 2, win.height / 2 + 40));
    EXPECT_EQ(w->getWindow()->contentSize(), eng::Size(550, 600));
    EXPECT_EQ(w->getBackToGameButton()->position(), Vec2(275, 230));
    EXPECT_EQ(w->getRestartButton()->position(), Vec2(275, 148));
    EXPECT_EQ(w->getLeaveButton()->position(), Vec2(275, 66));
    EXPECT_EQ(w->getCloseButton()->position(), Vec2(565, 609));
    const std::string texts = textsOf(w->getButtons());
    // The line break is part of the search, so a caption has to end there; a longer one that
    // starts with the same words does not match.
    for (const char* key : {"back_to_game", "restart", "back_to_spacestation"})
        EXPECT_NE(texts.find(std::string(gLanguage.getString(key)) + "\n"), std::string::npos) << key;
    EXPECT_TRUE(w->getMusicSwitch()->isOn());
    EXPECT_FALSE(w->getSoundSwitch()->isOn());
    EXPECT_EQ(w->getMusicSwitch()->position(), Vec2(86 + 93 + 188, 475));
    EXPECT_EQ(w->getSoundSwitch()->touchPriority(), -128);
    // At a cost of 1 or more this check is passed over; the free restart test asserts the cost
    // outright.
    if (world->getEnergyToRestart() < 1) {
        EXPECT_EQ(w->getRestartEnergyIcon(), nullptr) << "a restart in the first 30 s is free";
    }

    startBattle(100, 0, {});
    PauseLayer* endless = pause();
    EXPECT_NE(textsOf(endless->getLeaveButton()).find(gLanguage.getString("exit_blackhole")), std::string::npos);
}

TEST_F(PauseLayerTest, BackToTheBattleResumesItOnceTheWindowHasGone) {
    PauseLayer* w = pause();
    tapItem(w->getBackToGameButton());
    tapItem(w->getCloseButton());   // a second press meanwhile does nothing more
    // At 0.2 s the window is still there and the world still paused; at 0.4 s both have changed.
    // The battle must not run under a window that still covers it, so resuming is tied to the end
    // of the slide and not to the tap.
    seconds(0.2f);
    EXPECT_TRUE(isOpen()) << "sliding out";
    EXPECT_EQ(world->getState(), static_cast<unsigned>(kGsPaused));
    seconds(0.2f);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(world->getState(), static_cast<unsigned>(kGsPlay));
}

TEST_F(PauseLayerTest, DuringTheTutorialBattleRestartAndLeaveOnlyAskToFinishTheGuide) {
    gCommonSave.setInt(kSettingTutorial1, 0);
    PauseLayer* w = pause();
    for (eng::MenuItemSprite* button : {w->getRestartButton(), w->getLeaveButton()}) {
        tapItem(button);
        ASSERT_NE(messageBox(), nullptr);
        EXPECT_NE(messageText().find(gLanguage.getString("please_finishe_guide")), std::string::npos);
        EXPECT_EQ(messageBox()->cancelButton(), nullptr);
        // The box has to close before the next round, or the second button could be judged by the
        // first button's box.
        messageBox()->touchOK();
        seconds(0.1f);
    }
    expectDirectorNotAsked();
    EXPECT_EQ(savedEnergy(), 5);
    EXPECT_TRUE(isOpen());
}

TEST_F(PauseLayerTest, ARestartInTheFirstThirtySecondsIsFreeOnceConfirmed) {
    PauseLayer* w = pause();
    // Precondition: a cost below 1 is what makes this restart free.
    ASSERT_LT(world->getEnergyToRestart(), 1);
    tapItem(w->getRestartButton());
    ASSERT_NE(messageBox(), nullptr);
    EXPECT_NE(messageText().find(gLanguage.getString("are_you_sure_restart_game")), std::string::npos);
    // Checked on both sides of the OK, so the tap alone is shown to start nothing.
    expectDirectorNotAsked();
    messageBox()->touchOK();
    expectDirectorAsked("restartGame(2)");
    EXPECT_EQ(savedEnergy(), 5);
}

TEST_F(PauseLayerTest, ARestartCancelledChangesNothing) {
    PauseLayer* w = pause();
    tapItem(w->getRestartButton());
    messageBox()->touchClose();
    seconds(0.2f);
    expectDirectorNotAsked();
    // Buttons left disabled would trap the player in the window with the battle paused.
    EXPECT_TRUE(w->getButtons()->isEnabled());
}

TEST_F(PauseLayerTest, ALaterRestartIsPaidWithAFlyingEnergyIcon) {
    SKIP_UNTIL_BUILT("Classes/Game/GameEnd.cpp");
    // 45 s lies past the free 30 s. The clock is set before pause() because the energy icon is
    // expected on the freshly opened window.
    world->getClock().set(0, 45, 0);
    PauseLayer* w = pause();
    ASSERT_NE(w->getRestartEnergyIcon(), nullptr);
    tapItem(w->getRestartButton());
    messageBox()->touchOK();
    // The energy is taken at once, 5 - 1 = 4, while the restart is still to come; the swallower
    // lies on the scene in the meantime.
    EXPECT_EQ(savedEnergy(), 4);
    EXPECT_EQ(swallowers(), 1);
    // Nothing is asked at 1.1 s but the restart is there by 1.3 s, so it waits for the icon's
    // flight.
    seconds(1.1f);
    expectDirectorNotAsked();
    seconds(0.2f);
    expectDirectorAsked("restartGame(2)");

    // With no energy left the box offers the way back to the station.
    gData.updateEnergy(0);
    forgetMoves();
    startBattle(1, 4, standardBonuses());
    world->getClock().set(0, 45, 0);
    PauseLayer* poor = pause();
    tapItem(poor->getRestartButton());
    // This OK accepts the restart; the box found next is a second one about the missing energy,
    // and its OK enters the station with 3 instead of the 2 of an ordinary leave.
    messageBox()->touchOK();
    ASSERT_NE(messageBox(), nullptr);
    EXPECT_NE(messageText().find(langText("not_enough_energy_tip2")), std::string::npos);
    messageBox()->touchOK();
    expectDirectorAsked("enterSpaceStation(3)");
}

TEST_F(PauseLayerTest, LeavingAFiniteBattleGoesBackToTheStationOnceConfirmed) {
    PauseLayer* w = pause();
    tapItem(w->getLeaveButton());
    ASSERT_NE(messageBox(), nullptr);
    EXPECT_NE(messageText().find(gLanguage.getString("are_you_sure_back_to_spacestation")), std::string::npos);
    messageBox()->touchOK();
    expectDirectorAsked("enterSpaceStation(2)");
    // With the buttons off, a second press cannot ask for another move while the first is under
    // way.
    EXPECT_FALSE(w->getButtons()->isEnabled());
}

TEST_F(PauseLayerTest, LeavingTheBlackHoleEndsTheRunInsteadOfLeavingTheBattle) {
    startBattle(100, 0, {});
    PauseLayer* w = pause();
    tapItem(w->getLeaveButton());
    EXPECT_NE(messageText().find(gLanguage.getString("exit_blackhole_tip")), std::string::npos);
    messageBox()->touchOK();
    // No time passes between the OK and this check: the window goes at once, unlike the way back
    // to the battle, which slides out first.
    EXPECT_FALSE(isOpen());
    expectDirectorNotAsked();
}

// With the end of battle and the battle layer built: the run is judged and its result shown.
TEST_F(PauseLayerTest, LeavingTheBlackHoleShowsTheJudgedResult) {
    SKIP_UNTIL_BUILT("Classes/Game/GameEnd.cpp", "Classes/Game/GameJudge.cpp", "Classes/Layers/GameLayer.cpp");
    startBattle(100, 0, {});
    PauseLayer* w = pause();
    tapItem(w->getLeaveButton());
    messageBox()->touchOK();
    EXPECT_EQ(world->getState(), static_cast<unsigned>(kGsGameOver));
    // The game is over as soon as OK is pressed, but the result window is looked for 2.2 s later.
    seconds(2.2f);
    MissionResult* result = nullptr;
    for (eng::Node* child : layer->children())
        if (auto* r = dynamic_cast<MissionResult*>(child)) result = r;
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->zOrder(), GameLayer::kWindowZ);
    expectDirectorNotAsked();
}

TEST_F(PauseLayerTest, TheSwitchesSetTheVolumesAndSettingsAndSilenceTheirOwnClick) {
    // Music has to be playing first, or the later check that it is silent would prove nothing.
    audio.playMusic("Sounds/music_galaxy.mp3");
    PauseLayer* w = pause();
    // Cleared after the window is open, so sounds of the opening are not taken for clicks.
    audio.clearRecord();
    tap(centreOf(w->getSoundSwitch()));
    EXPECT_FALSE(w->getSoundSwitch()->isOn());
    EXPECT_EQ(gCommonSave.getInt(kSettingSound), 0);
    EXPECT_EQ(gAudioManager.getEffectsVolume(), 0);
    EXPECT_TRUE(effectsPlayed().empty()) << "switching sound off makes no click";
    tap(centreOf(w->getSoundSwitch()));
    EXPECT_EQ(gCommonSave.getInt(kSettingSound), 1);
    // The whole list is compared, so switching off and on again gives one click in total, the one
    // made with sound back on.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Sounds/sound_bt_touch_down.mp3"});

    tap(centreOf(w->getMusicSwitch()));
    EXPECT_EQ(gCommonSave.getInt(kSettingMusic), 0);
    EXPECT_EQ(gAudioManager.getMusicVolume(), 0);
    EXPECT_FALSE(audio.isMusicPlaying());
    tap(centreOf(w->getMusicSwitch()));
    EXPECT_EQ(gCommonSave.getInt(kSettingMusic), 1);
    EXPECT_TRUE(audio.isMusicPlaying());
}

} // namespace
