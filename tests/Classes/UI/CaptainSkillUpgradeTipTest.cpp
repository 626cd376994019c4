/*
 * Opens the skill upgrade window, mostly by tapping on the captain screen, drives it with
 * simulated touches and frames, and compares the window, the screen and the data saved in gData.
 * Tests that seed a captain write to gData first, then call loadCaptainsForTheScreen, then open
 * the window. A hold is a touch that begins and is not ended; while it lasts, each frame turns one
 * diamond into one point of skill experience, until a level is reached. The last test calls the
 * static description functions without a window.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameObject/Captain.h"
#include "GameObject/SkillType.h"
#include "StationScreenFixture.h"
#include "UI/ButtonSound.h"
#include "UI/CaptainInfo.h"
#include "UI/CaptainSkillUpgradeTip.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

using stationtest::StationScreenTest;

class CaptainSkillUpgradeTipTest : public StationScreenTest {
protected:
    // The captain screen, and the window of one of its skills opened from it.
    CaptainSkillUpgradeTip* openFromScreen(int slot) {
        // The fixture keeps a plain pointer that the next call overwrites, so a test that opens
        // the screen again removes the old one first.
        screen = CaptainInfo::initLayer();
        scene->addChild(screen, -1);
        seconds(1);
        tap(screen->skillButton(slot));
        frames(6);
        // A tap that opened nothing comes back as null, so callers assert on the result before
        // they use it.
        return CaptainSkillUpgradeTip::getInstance();
    }
    static std::vector<int> savedSkillLevels(int captainId) {
        std::vector<int> levels;
        gData.getCaptainSkills(captainId, levels);
        return levels;
    }
    static std::vector<int> savedSkillExperiences(int captainId) {
        std::vector<int> experiences;
        gData.getCaptainSkillsExperience(captainId, experiences);
        return experiences;
    }
    // Needs a window with an upgrade button: it is null for a locked skill and for a window opened
    // at the top level.
    static void hold(CaptainSkillUpgradeTip* tip) { began(centreOf(tip->upgradeButton())); }
    static void release(CaptainSkillUpgradeTip* tip) { ended(centreOf(tip->upgradeButton())); }

    CaptainInfo* screen = nullptr;
};

TEST_F(CaptainSkillUpgradeTipTest, ASkillBelowItsUnlockLevelOrWithoutSavedExperiencesIsLocked) {
    // Captain 1 at level 1: its skills unlock at captain level 10.
    CaptainSkillUpgradeTip* tip = openFromScreen(2);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isLocked());
    EXPECT_FLOAT_EQ(tip->window()->contentSize().height, 305);
    EXPECT_EQ(tip->upgradeButton(), nullptr);
    EXPECT_EQ(tip->title()->string(), "Greed ");   // level 0 has no numeral
    // While the window is open, the screen behind it takes neither the buy menu's taps nor the
    // back key.
    EXPECT_FALSE(screen->buyMenu()->isEnabled());
    EXPECT_FALSE(eng::BackKeyDispatcher::instance().isEnabled(screen));
    tip->removeFromParent();
    screen->removeFromParent();

    // A captain that was never unlocked has no saved skill experiences.
    CaptainSkillUpgradeTip* locked = CaptainSkillUpgradeTip::initLayer(3, 1);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(locked->isLocked());
    EXPECT_EQ(locked->upgradeButton(), nullptr);

    eng::LogCapture log;
    EXPECT_EQ(CaptainSkillUpgradeTip::initLayer(9, 1), nullptr);
    EXPECT_TRUE(log.contains("Assert failed: Null Captain!"));
}

TEST_F(CaptainSkillUpgradeTipTest, HoldingRaisesTheSkillALevelAtItsCost) {
    // Ten is exactly the unlock level, so this also shows that the bound is inclusive.
    gData.setCaptainLevel(1, 10);
    gData.updateDiamon(100);
    loadCaptainsForTheScreen();
    // Listening starts after the balance is set, which keeps that change out of the 15 diamond
    // events counted below.
    stationtest::EventLog events;
    events.listen({kEventCapSkillUpgrade, kEventUpdateDiamon});
    CaptainSkillUpgradeTip* tip = openFromScreen(1);
    ASSERT_NE(tip, nullptr);
    ASSERT_FALSE(tip->isLocked());
    EXPECT_FLOAT_EQ(tip->window()->contentSize().height, 535);
    EXPECT_EQ(tip->title()->string(), "Missile Barrage I");
    EXPECT_EQ(tip->description()->string(), "Fires 3 missiles, each dealing 200 damage.");
    EXPECT_EQ(tip->nextTitle()->string(), "Missile Barrage II");
    EXPECT_EQ(tip->nextDescription()->string(), "Fires 3 missiles, each dealing 250 damage.");
    // The need grows by 15 a level in these tests: 15 at level 1, 30 at level 2, 135 at level 9.
    EXPECT_EQ(tip->experienceNeeded(), 15);
    EXPECT_EQ(tip->upgradeButton()->touchPriority(), -128);

    hold(tip);
    frames(6);
    EXPECT_EQ(diamonds(), 94);
    // The width starts at 10 and gains up to 281. Six diamonds are gone, but the bar still shows 5
    // of 15: 10 + 281 * 5 / 15 is about 103.67.
    EXPECT_NEAR(tip->experienceFill()->contentSize().width, 10 + 281 * 5 / 15.0f, 0.01f);   // drawn before the +1
    frames(9);
    EXPECT_EQ(diamonds(), 85);
    EXPECT_EQ(events.count(kEventUpdateDiamon), 15);
    EXPECT_EQ(savedSkillLevels(1), (std::vector<int>{2, 0, 0}));
    EXPECT_EQ(savedSkillExperiences(1), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(events.last(kEventCapSkillUpgrade), (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(tip->experienceShown(), 0);
    EXPECT_EQ(tip->experienceNeeded(), 30);
    EXPECT_EQ(tip->title()->string(), "Missile Barrage II");
    EXPECT_EQ(tip->nextTitle()->string(), "Missile Barrage III");
    EXPECT_EQ(tip->nextDescription()->string(), "Fires 4 missiles, each dealing 300 damage.");
    // The captain screen heard of it.
    EXPECT_EQ(screen->skillButton(1)->getChildByTagAs<eng::Label>(999)->string(), "Missile Barrage LV2");
    // The update stopped at the level.
    frames(5);
    EXPECT_EQ(diamonds(), 85);
    release(tip);

    // A part of the next level, released: saved, and shown when the window opens again.
    hold(tip);
    // Four points are short of the 30 that level 2 needs, so this covers saving without a level
    // change.
    frames(4);
    release(tip);
    EXPECT_EQ(savedSkillExperiences(1), (std::vector<int>{4, 0, 0}));
    tip->touchCloseButton();
    tap(screen->skillButton(1));
    frames(1);
    EXPECT_EQ(CaptainSkillUpgradeTip::getInstance()->experienceShown(), 4);
}

// Reaching the top level turns the window into its short form; a top level whose record
// costs nothing leaves a full bar behind, not a division by zero.
TEST_F(CaptainSkillUpgradeTipTest, TheTopLevelShortensTheWindowAndEndsHolding) {
    gData.setCaptainLevel(1, 10);
    gData.setCaptainSkills(1, {9, 0, 0});
    gData.updateDiamon(200);
    loadCaptainsForTheScreen();
    // Changed before the hold, so that the window meets a need of 0 when it reaches level 10.
    gMainInterfaceManager.findSkillType(1)->getLevel(10)->upgradeCost = 0;
    CaptainSkillUpgradeTip* tip = openFromScreen(1);
    ASSERT_NE(tip, nullptr);
    ASSERT_EQ(tip->experienceNeeded(), 135);
    hold(tip);
    // Five frames more than the 135 points needed: the balance must stop at 200 - 135 = 65 and not
    // run on to 60.
    frames(140);
    EXPECT_EQ(diamonds(), 65);
    EXPECT_EQ(savedSkillLevels(1), (std::vector<int>{10, 0, 0}));
    EXPECT_TRUE(tip->isTopLevel());
    EXPECT_FLOAT_EQ(tip->window()->contentSize().height, 305);
    ASSERT_NE(tip->maxLevelLabel(), nullptr);
    EXPECT_EQ(tip->maxLevelLabel()->string(), "Top level reached");
    // The button is hidden but still exists, so release can take its centre below.
    EXPECT_FALSE(tip->upgradeButton()->isVisible());
    EXPECT_FALSE(tip->nextTitle()->isVisible());
    EXPECT_EQ(tip->experienceNeeded(), 0);
    EXPECT_FLOAT_EQ(tip->experienceFill()->contentSize().width, 291);
    EXPECT_EQ(tip->title()->string(), "Missile Barrage X");
    release(tip);
    tip->removeFromParent();

    // Opened at the top level: the short form at once, and nothing to hold.
    CaptainSkillUpgradeTip* top = CaptainSkillUpgradeTip::initLayer(1, 1);
    scene->addChild(top, 999);
    EXPECT_TRUE(top->isTopLevel());
    EXPECT_FALSE(top->isLocked());
    EXPECT_EQ(top->upgradeButton(), nullptr);
    EXPECT_FLOAT_EQ(top->window()->contentSize().height, 305);
    ASSERT_NE(top->maxLevelLabel(), nullptr);
    // Runs one update by hand, with no button and no hold, to show that it copes with both and
    // spends nothing.
    top->update(stationtest::kFrame);
    EXPECT_EQ(diamonds(), 65);
}

TEST_F(CaptainSkillUpgradeTipTest, AHoldEndedByTheBackKeyOrTheCloseButtonKeepsWhatItBought) {
    // Each entry ends a running hold without lifting the finger, so the window itself has to stop
    // the spending and save the points.
    const struct {
        const char* how;
        std::function<void(CaptainSkillUpgradeTip*)> end;
    } ways[] = {
        {"back key", [](CaptainSkillUpgradeTip*) { EXPECT_TRUE(backKey()); }},
        {"close button", [](CaptainSkillUpgradeTip* tip) { tip->touchCloseButton(); }},
        {"leaving the stage", [](CaptainSkillUpgradeTip* tip) { tip->removeFromParent(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        // Seeded again in each round, because the one before leaves 42 diamonds and 10 points.
        // updateDiamon sets the balance; if it added, the second round would end at 84.
        gData.setCaptainLevel(1, 10);
        gData.setCaptainSkills(1, {1, 0, 0});
        // From 2, eight frames lead to 10 of 15 points, so no level is reached that would end the
        // hold by itself.
        gData.setCaptainSkillsExperience(1, {2, 0, 0});
        gData.updateDiamon(50);
        loadCaptainsForTheScreen();
        CaptainSkillUpgradeTip* tip = openFromScreen(1);
        ASSERT_NE(tip, nullptr);
        ASSERT_EQ(tip->experienceShown(), 2);
        audio.clearRecord();
        hold(tip);
        frames(8);
        way.end(tip);
        EXPECT_EQ(CaptainSkillUpgradeTip::getInstance(), nullptr);
        EXPECT_EQ(diamonds(), 42);
        EXPECT_EQ(savedSkillExperiences(1), (std::vector<int>{10, 0, 0}));
        // The touch has still not ended; if anything kept spending, five more frames would bring
        // the balance to 37.
        frames(5);
        EXPECT_EQ(diamonds(), 42);
        // The captain screen has its buttons and its back key again.
        EXPECT_TRUE(screen->buyMenu()->isEnabled());
        EXPECT_TRUE(screen->skillsMenu()->isEnabled());
        EXPECT_TRUE(eng::BackKeyDispatcher::instance().isEnabled(screen));
        // No round ends its touch, so the dispatcher is emptied before the next one builds a new
        // screen.
        eng::TouchDispatcher::instance().removeAll();
        screen->removeFromParent();
        frames(1);
    }
}

TEST_F(CaptainSkillUpgradeTipTest, DescriptionsTakeTheirLevelsNumbersByTheSkill) {
    const struct {
        int code;
        int level;
        const char* current;
        const char* next;
    } cases[] = {
        {5, 2, "A meteor strikes the target point for 300 to 560 damage.",
         "A meteor strikes the target point for 350 to 640 damage."},
        {7, 1, "Gatherers carrying ore warp home for 12 seconds.", "Gatherers carrying ore warp home for 14 seconds."},
        // Level 0 (not learned yet) reads level 1's numbers; the next text is level 2's.
        {2, 0, "Each kill drops at least 4 gems for 12 seconds.", "Each kill drops at least 5 gems for 14 seconds."},
        {8, 3, "Raises the attack of every attacker by 35% for 11 seconds.",
         "Raises the attack of every attacker by 40% for 12 seconds."},
    };
    // For code 5 at level 2, the current text takes level 2's numbers and the next text level 3's.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        SkillType* type = gMainInterfaceManager.findSkillType(c.code);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(CaptainSkillUpgradeTip::currentDescription(*type, c.level), c.current);
        EXPECT_EQ(CaptainSkillUpgradeTip::nextDescription(*type, c.level), c.next);
    }
    // Three numbers in a text are always 10, 99 and 999; other counts leave it alone.
    SkillType* meteor = gMainInterfaceManager.findSkillType(5);
    const std::string three = "%d, %d and %d";
    // Replaces the text of code 5. Both lengths are passed explicitly, without the terminator: the
    // key has 11 characters.
    gLanguage.setString("skill_des_5", 11, three.c_str(), static_cast<unsigned>(three.size()));
    EXPECT_EQ(CaptainSkillUpgradeTip::currentDescription(*meteor, 2), "10, 99 and 999");
    const std::string four = "%d %d %d %d";
    gLanguage.setString("skill_des_5", 11, four.c_str(), static_cast<unsigned>(four.size()));
    EXPECT_EQ(CaptainSkillUpgradeTip::currentDescription(*meteor, 2), four);
}

} // namespace
