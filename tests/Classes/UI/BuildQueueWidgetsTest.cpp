// The build-queue widgets and the skill timers of the battle layer, stepped by a running
// battle world: they slide, fade and count with battle time, stand still while paused
// and go faster at speed 2.

#include <gtest/gtest.h>

#include "../Layers/BattleScreenFixture.h"
#include "Game/FighterBuildTimer.h"
#include "GameObject/Captain.h"
#include "UI/BuildSlot.h"
#include "UI/SkillTimer.h"
#include "engine/label/DigitLabel.h"
#include "engine/sprite/Scale9Sprite.h"

namespace {

using screentest::ScreenTest;

const eng::Color3B kRed(255, 0, 0);
const eng::Color3B kWhite(255, 255, 255);

class BuildQueueWidgetsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        build();
        frames(1);
        world->setState(kGsPlay);
    }
    // The index is not checked here, so tests look at the number of slots first. It also names
    // another widget once an earlier one has gone.
    BuildSlot* widget(size_t i) const { return layer->getBuildSlots()[i]; }
    SkillType* shieldType() const { return captain->getSkill(2)->getSkillType(); }
};

TEST_F(BuildQueueWidgetsTest, AWidgetSlidesInAndCountsUntilItHasFadedOut) {
    FighterBuildTimer timer;
    layer->addBuildSlot(&timer);
    ASSERT_EQ(layer->getBuildSlots().size(), 1u);
    // The layer lets go of the widget when the fade ends; without this reference the last check of
    // its parent could read a freed node.
    const eng::Retained<BuildSlot> kept(widget(0));   // to look at it after it went
    BuildSlot* slot = kept.get();
    // The widget starts at x = 640 and has 476 points to slide before it rests at 164.
    EXPECT_EQ(slot->position(), eng::Vec2(640, 124));
    EXPECT_EQ(slot->zOrder(), 29999);
    EXPECT_EQ(slot->scheduler(), scheduler);
    EXPECT_EQ(slot->getMotionState(), BuildSlot::kMotionSliding);
    EXPECT_EQ(slot->getProgressBar()->position(), eng::Vec2(9, 9));
    seconds(0.8);
    EXPECT_EQ(slot->position(), eng::Vec2(164, 124));

    layer->onBuildTimerExpired(&timer);
    EXPECT_EQ(slot->getMotionState(), BuildSlot::kMotionFading);
    // The widget drops its timer as soon as the fade starts, so a finished timer is not read any
    // more. It still stays in the active count until the fade ends, somewhere between 0.15 and
    // 0.25 s.
    EXPECT_EQ(slot->getTimer(), nullptr);
    // Fading, the build still counts.
    seconds(0.15);
    EXPECT_EQ(layer->getActiveSlots(), 1);
    EXPECT_TRUE(slot->isActive());
    seconds(0.1);
    EXPECT_EQ(layer->getActiveSlots(), 0);
    EXPECT_TRUE(layer->getBuildSlots().empty());
    EXPECT_EQ(slot->parent(), nullptr);
}

TEST_F(BuildQueueWidgetsTest, PauseHoldsTheFadeAndSpeedTwoHurriesIt) {
    FighterBuildTimer timer;
    layer->addBuildSlot(&timer);
    layer->onBuildTimerExpired(&timer);
    world->pauseGame();
    seconds(1);
    ASSERT_EQ(layer->getActiveSlots(), 1);
    // The second that has passed is at least four times what the fade needs, so full opacity here
    // shows that the pause held it.
    EXPECT_EQ(widget(0)->opacity(), 255);
    world->resumeGame();
    // The battle scheduler runs at the speed twice over (battle time, then its time scale).
    world->changeGameSpeed(2);
    // Twice the speed applied twice is fourfold, so two frames must cover a fade that takes up to
    // 0.25 s at normal speed.
    frames(2);
    EXPECT_EQ(layer->getActiveSlots(), 0);
}

TEST_F(BuildQueueWidgetsTest, TheRestCloseUpWhenTheFirstGoes) {
    FighterBuildTimer timers[3];
    // The loop goes by reference because the layer is handed addresses: a copy's address would not
    // match &timers[0] when that timer expires.
    for (FighterBuildTimer& t : timers) layer->addBuildSlot(&t);
    ASSERT_EQ(layer->getBuildSlots().size(), 3u);
    const float w = widget(0)->contentSize().width;
    seconds(0.8);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(widget(i)->position(), eng::Vec2(164 + w * i, 124));
    // Two builds of one slot show two widgets, each its own.
    EXPECT_EQ(layer->getActiveSlots(nullptr), 3);

    layer->onBuildTimerExpired(&timers[0]);
    seconds(0.25);
    ASSERT_EQ(layer->getBuildSlots().size(), 2u);
    EXPECT_EQ(widget(0)->getMotionState(), BuildSlot::kMotionSliding);
    seconds(0.8);
    EXPECT_EQ(widget(0)->position(), eng::Vec2(164, 124));
    EXPECT_EQ(widget(1)->position(), eng::Vec2(164 + w, 124));
}

TEST_F(BuildQueueWidgetsTest, AWidgetKeepsItsFighterWhenItsSlotBuildsAgain) {
    FighterType* type = types.emplace_back(battletest::makeType("pf1", kFighterGatherer, 0)).get();
    // The build time is in milliseconds while tick takes seconds: 0.5 s of 2000 ms is a quarter,
    // so the bar with its full width of 40 must reach 10. The update(0) below passes no time and
    // only brings the bar up to date.
    type->getLevel(1)->buildTime = 2000;
    FighterSlot slot;
    slot.setType(type, 1, world);
    FighterBuildTimer first, second;
    first.setSlot(&slot);
    second.setSlot(&slot);
    BuildSlot* w = BuildSlot::create(&first);
    eng::Node* icon = w->getChildByTag(BuildSlot::kIconTag);
    w->setTimer(&second);
    // The very same icon node must still be there: a new timer for the same slot does not rebuild
    // it.
    EXPECT_EQ(w->getChildByTag(BuildSlot::kIconTag), icon);
    EXPECT_EQ(w->getTimer(), &second);
    // The bar shows the part of the build time that has passed.
    second.tick(0.5f);
    w->update(0);
    EXPECT_NEAR(w->getProgressBar()->preferredSize().width, 40 * 0.25f, 1e-3);
}

// --- Skill timers ---

TEST_F(BuildQueueWidgetsTest, SkillTimerCountsDownAndBlinksInItsLastSeconds) {
    SkillTimer* timer = layer->startSkillTimer(10, shieldType());
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->position(), eng::Vec2(4, 960 - 60));
    EXPECT_EQ(timer->anchorPoint(), eng::Vec2(0, 1));
    EXPECT_EQ(timer->zOrder(), 30000);
    EXPECT_EQ(timer->getLabel()->string(), "00:10");
    EXPECT_EQ(timer->getLabel()->color(), eng::Color3B(255, 255, 0));
    EXPECT_EQ(timer->opacity(), 100);

    // From five seconds down the odd numbers are red and the even ones white, so the icon changes
    // colour with each second.
    struct Step {
        const char* text;
        eng::Color3B icon;
    } steps[] = {{"00:09", kWhite}, {"00:08", kWhite}, {"00:07", kWhite}, {"00:06", kWhite}, {"00:05", kRed},
                 {"00:04", kWhite}, {"00:03", kRed},   {"00:02", kWhite}, {"00:01", kRed},   {"00:00", kWhite}};
    for (const Step& s : steps) {
        layer->updateSkillTimer(1);
        EXPECT_EQ(timer->getLabel()->string(), s.text);
        EXPECT_EQ(timer->color(), s.icon) << s.text;
        EXPECT_TRUE(timer->isRunning()) << s.text;
    }
    // One second after 00:00 it stops, red once more, and goes at the following update.
    layer->updateSkillTimer(1);
    EXPECT_FALSE(timer->isRunning());
    EXPECT_EQ(timer->color(), kRed);
    EXPECT_EQ(timer->getLabel()->string(), "00:00");
    ASSERT_EQ(layer->getSkillTimers().size(), 1u);
    // An update of no length is enough to remove a stopped timer, so the removal does not depend
    // on time passing.
    layer->updateSkillTimer(0);
    EXPECT_TRUE(layer->getSkillTimers().empty());
}

TEST_F(BuildQueueWidgetsTest, SkillTimerKeepsFractionsOfASecond) {
    SkillTimer* timer = layer->startSkillTimer(10, shieldType());
    ASSERT_NE(timer, nullptr);
    timer->update(2.5f);
    // 2.5 s take off two whole seconds and leave 0.5 gathered; the next 0.5 completes the third.
    // The 0.7 after that is not yet a second, so the count stays at 7 until the reset.
    EXPECT_EQ(timer->getRemaining(), 8);
    timer->update(0.5f);
    EXPECT_EQ(timer->getRemaining(), 7);
    timer->update(0.7f);
    // Starting over keeps the gathered 0.7 s.
    timer->reset(10);
    EXPECT_EQ(timer->getLabel()->string(), "00:10");
    EXPECT_EQ(timer->color(), kWhite);
    // The kept 0.7 and this 0.3 make one whole second, so the new count drops from 10 to 9 at
    // once.
    timer->update(0.3f);
    EXPECT_EQ(timer->getRemaining(), 9);
    EXPECT_EQ(timer->getLabel()->string(), "00:09");
}

TEST_F(BuildQueueWidgetsTest, SkillTimersFollowPauseAndSpeed) {
    SkillTimer* timer = layer->startSkillTimer(100, shieldType());
    ASSERT_NE(timer, nullptr);
    seconds(0.45);
    EXPECT_EQ(timer->opacity(), 255) << "faded in on the battle scheduler";
    world->pauseGame();
    seconds(3);
    EXPECT_EQ(timer->getRemaining(), 100);
    world->resumeGame();
    // At 30 frames a second, 31 frames are about 1.03 s. With the 0.45 s from before the pause
    // that makes 1.48, so one second is off. The 31 frames at double speed add 2.07, or 3.55 in
    // all, which gives 100 - 3 = 97.
    frames(31);
    EXPECT_EQ(timer->getRemaining(), 99);
    world->changeGameSpeed(2);
    frames(31);
    EXPECT_EQ(timer->getRemaining(), 97);
}

TEST_F(BuildQueueWidgetsTest, SkillTimersCloseUpWhenOneEnds) {
    SkillTimer* first = layer->startSkillTimer(1, shieldType());
    SkillTimer* second = layer->startSkillTimer(30, shieldType());
    ASSERT_TRUE(first && second);
    const float h = second->contentSize().height;
    EXPECT_EQ(second->position(), eng::Vec2(4, 960 - 60 - (h + 16)));
    // One update of 2 s covers both the first timer's only second and the one it spends at zero,
    // so it is stopped but still listed, and the second timer has not moved yet.
    layer->updateSkillTimer(2);   // the first stops
    layer->updateSkillTimer(0);   // and goes
    ASSERT_EQ(layer->getSkillTimers().size(), 1u);
    ASSERT_NE(second->getActionByTag(GameLayer::kTimerMoveActionTag), nullptr);
    seconds(0.25);
    EXPECT_EQ(second->position(), eng::Vec2(4, 960 - 60));
}

TEST_F(BuildQueueWidgetsTest, ASkillWithoutAnEffectIconGetsNoTimer) {
    // Skill 3 (a beam) has no effect icon.
    EXPECT_EQ(layer->startSkillTimer(10, captain->getSkill(1)->getSkillType()), nullptr);
    EXPECT_EQ(layer->startSkillTimer(10, nullptr), nullptr);
    EXPECT_TRUE(layer->getSkillTimers().empty());
}

} // namespace
