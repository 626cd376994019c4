// The battle world's frame: speed and states, the clock and its events, the sweep of dead
// units, the recycle point of fighter actions, pause and resume.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "Components/CaptainSkill.h"
#include "Event/EventIds.h"
#include "GameObject/FActions/FAction.h"
#include "Language/Language.h"
#include "Model/GalaxyData.h"

using namespace battletest;

namespace {

// Something on the battle scheduler that notes when its one-shot timer fires.
class TimerProbe : public eng::Node {
public:
    void fire(float) { ++fired; }
    int fired = 0;
};

TimerProbe* timerOnBattleScheduler(GameLayer* layer, eng::Scheduler* scheduler, float delay) {
    auto* probe = eng::makeAutoreleased<TimerProbe>();
    probe->setScheduler(scheduler);
    layer->addChild(probe);
    probe->scheduleOnce(&TimerProbe::fire, delay);
    return probe;
}

} // namespace

struct ClockCase {
    int minutes, seconds;
    float fraction, tick;
    bool reported;
    int wantMinutes, wantSeconds;
    float wantFraction;
};

TEST(TimeFlowTest, TicksWholeSecondsAndReportsOncePerTick) {
    const ClockCase cases[] = {
        {0, 0, 0.7f, 2.5f, true, 0, 3, 0.2f},   // three seconds in one tick, one report
        {0, 0, 0.2f, 0.3f, false, 0, 0, 0.5f},  // below a second: nothing
        {0, 59, 0.0f, 1.0f, true, 1, 0, 0.0f},  // the minute rolls over
        {2, 58, 0.5f, 2.75f, true, 3, 1, 0.25f},
    };
    for (const ClockCase& c : cases) {
        TimeFlow clock;
        clock.set(c.minutes, c.seconds, c.fraction);
        EXPECT_EQ(clock.tick(c.tick), c.reported);
        EXPECT_EQ(clock.getMinutes(), c.wantMinutes);
        EXPECT_EQ(clock.getSeconds(), c.wantSeconds);
        EXPECT_NEAR(clock.getFraction(), c.wantFraction, 1e-5);
    }
    TimeFlow clock;
    clock.set(1, 30, 0.5f);
    EXPECT_FLOAT_EQ(clock.getTime(), 90.5f);
    EXPECT_EQ(clock.getWholeSeconds(), 90);
    clock.reset();
    EXPECT_EQ(clock.getTime(), 0);
}

using BattleFrameTest = BattleTest;

TEST_F(BattleFrameTest, SpeedTwoDoublesBattleTimeAndSquaresTheSchedulerTime) {
    EventRecorder events;
    events.listen({kEventTimeUpdated});
    world->changeGameSpeed(2);
    EXPECT_FLOAT_EQ(gFighterMoveOmega, 0.1f);
    EXPECT_FLOAT_EQ(scheduler->timeScale(), 2);
    TimerProbe* probe = timerOnBattleScheduler(layer, scheduler, 0.45f);

    frames(3);   // the scheduler has run 3/8 s
    EXPECT_EQ(probe->fired, 0);
    frames(1);   // 4/8 s
    EXPECT_EQ(probe->fired, 1);
    frames(28);  // 32 frames of 1/32 s at speed 2: two seconds of battle time
    EXPECT_FLOAT_EQ(world->getGameTime(), 2.0f);
    ASSERT_EQ(events.count(kEventTimeUpdated), 2);
    EXPECT_EQ(events.entries[0].data, (std::vector<int>{0, 1}));
    EXPECT_EQ(events.entries[1].data, (std::vector<int>{0, 2}));

    world->changeGameSpeed(1);
    EXPECT_FLOAT_EQ(gFighterMoveOmega, 0.05f);
}

TEST_F(BattleFrameTest, PausedBattleAdvancesNothingAndStoppedActionOnlyTheScheduler) {
    EventRecorder events;
    events.listen({kEventTimeUpdated});
    ProbeUnit* u = unit(0, eng::Vec2(100, 100));
    TimerProbe* probe = timerOnBattleScheduler(layer, scheduler, 0.2f);

    world->setState(kGsPaused);
    frames(40);
    EXPECT_EQ(world->getGameTime(), 0);
    EXPECT_EQ(u->updates, 0);
    EXPECT_EQ(probe->fired, 0);

    world->setState(kGsActionStopped);
    frames(40);
    EXPECT_EQ(world->getGameTime(), 0);
    EXPECT_EQ(u->updates, 0);
    EXPECT_EQ(probe->fired, 1);
    EXPECT_EQ(events.count(kEventTimeUpdated), 0);

    world->setState(kGsGameOver);   // game over still runs the world and its clock
    frames(32);
    EXPECT_EQ(u->updates, 32);
    EXPECT_EQ(events.count(kEventTimeUpdated), 1);
}

TEST_F(BattleFrameTest, EndlessTargetIsReportedOnceWhenReached) {
    EventRecorder events;
    events.listen({kEventWin});
    world->setEndlessTarget(2);
    frames(64);
    frames(64);
    ASSERT_EQ(events.count(kEventWin), 1);
    EXPECT_EQ(events.entries[0].data, (std::vector<int>{0, 0, 2, 1}));
    EXPECT_EQ(world->getEndlessTarget(), 0);
}

TEST_F(BattleFrameTest, DeadUnitStaysSixSweepsDeadCoreStaysForever) {
    ProbeUnit* dying = unit(1, eng::Vec2(100, 100), 10);
    ProbeUnit* other = unit(1, eng::Vec2(200, 100), 10);
    ProbeUnit* core = unit(1, eng::Vec2(300, 100), 10, GameObj::kKindCore);
    layer->getElementLayer()->addChild(dying);
    UnitRef<> ref(dying);

    dying->hpLostBy(50);
    // A destroyed core, without the end of the battle that a core's death sets off.
    core->setHp(0);
    core->setAlive(false);
    EXPECT_EQ(dying->getRemovalCountdown(), GameObj::kRemovalUpdates);
    frames(5);   // frames N .. N + 4
    EXPECT_TRUE(world->getAllUnits().contains(dying));
    EXPECT_TRUE(world->getEnemyUnits().contains(dying));
    EXPECT_EQ(ref.get(), dying);
    frames(1);   // the sixth sweep removes it
    EXPECT_FALSE(world->getAllUnits().contains(dying));
    EXPECT_FALSE(world->getEnemyUnits().contains(dying));
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_TRUE(world->getAllUnits().contains(core));
    EXPECT_TRUE(world->getAllUnits().contains(other));
    frames(100);
    EXPECT_TRUE(world->getAllUnits().contains(core));
}

TEST_F(BattleFrameTest, SweepRemovalStillUpdatesEveryOtherUnitOnce) {
    std::vector<ProbeUnit*> units;
    for (int i = 0; i < 5; ++i) units.push_back(unit(0, eng::Vec2(50.0f * i, 50)));
    units[1]->hpLostBy(1000);
    frames(5);
    for (ProbeUnit* u : units) u->updates = 0;
    frames(1);   // units[1] goes; the last unit moves into its place
    EXPECT_EQ(world->getAllUnits().size(), 4u);
    EXPECT_EQ(world->getAllUnits()[1], units[4]);
    for (ProbeUnit* u : units) EXPECT_EQ(u->updates, 1);
}

namespace {
// An action that replaces itself from inside its own update, as teleport and gathering do.
class SelfReplacingAction : public FAction {
public:
    SelfReplacingAction(int& destroyed, int& terminates, bool& aliveAfterRecycle)
        : FAction(kFActionMove), destroyed_(destroyed), terminates_(terminates), aliveAfterRecycle_(aliveAfterRecycle) {}
    ~SelfReplacingAction() override { ++destroyed_; }
    int update(float) override {
        gGame->recycleFAction(this);
        aliveAfterRecycle_ = destroyed_ == 0;
        state_ = kStateDone;   // still its own memory: the world has not deleted it yet
        return state_;
    }
    void terminate() override {
        ++terminates_;
        FAction::terminate();
    }
private:
    int& destroyed_;
    int& terminates_;
    bool& aliveAfterRecycle_;
};
} // namespace

TEST_F(BattleFrameTest, ActionRecycledInsideItsUpdateIsDeletedAfterTheUnitUpdate) {
    int destroyed = 0, terminates = 0;
    bool aliveAfterRecycle = false;
    auto* action = new SelfReplacingAction(destroyed, terminates, aliveAfterRecycle);
    ProbeUnit* u = unit(0, eng::Vec2(100, 100));
    bool deletedDuringUpdate = true;
    u->onUpdate = [&](float dt) {
        action->update(dt);
        deletedDuringUpdate = destroyed != 0;
    };
    frames(1);
    EXPECT_TRUE(aliveAfterRecycle);
    EXPECT_FALSE(deletedDuringUpdate);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(world->pendingRecycles(), 0u);
    EXPECT_EQ(terminates, 1);   // terminated when handed back, before any deletion
    u->onUpdate = nullptr;
}

TEST_F(BattleFrameTest, FinishedCaptainSkillsLeaveTheList) {
    GameTestAccess::addSkill(*world, new CaptainSkill());   // never launched: not active
    GameTestAccess::addSkill(*world, new CaptainSkill());
    frames(1);
    EXPECT_TRUE(world->getActiveSkills().empty());
}

TEST_F(BattleFrameTest, PauseActsOnlyOnARunningBattleAndResumeOnlyUndoesSuchAPause) {
    world->pauseGame();
    EXPECT_EQ(world->getState(), kGsPaused);
    world->resumeGame();
    EXPECT_EQ(world->getState(), kGsPlay);

    // A finished battle is never revived.
    world->setState(kGsGameOver);
    world->pauseGame();
    world->resumeGame();
    EXPECT_EQ(world->getState(), kGsGameOver);
    world->setState(kGsActionStopped);
    world->pauseGame();
    world->resumeGame();
    EXPECT_EQ(world->getState(), kGsActionStopped);

    // The pause between start and ready is not the player's to resume.
    world->setState(kGsPaused);
    world->resumeGame();
    EXPECT_EQ(world->getState(), kGsPaused);
}

TEST_F(BattleFrameTest, MapNameShowsGalaxyTextAndStageOnFiniteMaps) {
    EXPECT_EQ(world->getCurrMapName(), "");   // no galaxy yet
    GalaxyData galaxy(2, "galaxy_2");
    gLanguage.setString("galaxy_2", 8, "Orion", 5);
    GameTestAccess::setGalaxy(*world, &galaxy);
    EXPECT_EQ(world->getCurrMapName(), "Orion-3");
    mapPtr->type = GameMap::kTypeEndless;
    EXPECT_EQ(world->getCurrMapName(), "Orion");
    GameTestAccess::setGalaxy(*world, nullptr);
    gLanguage.purge();
}
