// The end of a battle on each side, with what it saves and the events it sends; the
// energy prices; stop and purge, and a restart that starts afresh on the same world.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Model/TestDataLoader.h"
#include "Classes/Model/SaveTestFixture.h"
#include "Components/CaptainSkill.h"
#include "Game/FighterSlot.h"
#include "Game/LandRequest.h"
#include "GameObject/BaseCore.h"
#include "GameObject/Giant.h"
#include "Layers/MapLayer.h"
#include "Map/MapCondition.h"
#include "RulesFixture.h"
#include "engine/base/Log.h"

using namespace battletest;
using namespace rulestest;

// Lets whole vectors of entries be compared with ==, so the number, order and data of the events
// all have to match.
inline bool operator==(const EventRecorder::Entry& a, const EventRecorder::Entry& b) {
    return a.id == b.id && a.data == b.data;
}

namespace {

using Events = std::vector<EventRecorder::Entry>;

// Text for failure messages, since an entry cannot be printed by itself. An event 7 with data 1
// and 3 becomes "7{1,3,} ".
std::string show(const Events& events) {
    std::string out;
    for (const auto& e : events) {
        out += std::to_string(e.id) + "{";
        for (int v : e.data) out += std::to_string(v) + ",";
        out += "} ";
    }
    return out;
}

// Counts how often its timer fires. It stands for something that an earlier run left on the battle
// scheduler.
class TimerNode : public eng::Node {
public:
    void fire(float) { ++fired; }
    int fired = 0;
};

// Fixture for ending a battle. A test picks the stage, adds a core for a side and destroys it; the
// world then ends the battle, saves and sends events. The recorder listens to all five events
// about the outcome, so a full comparison also catches an extra one.
class GameEndTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        recorder.listen({kEventBaseDestroyed, kEventWin, kEventStageUnlocked, kEventGalaxyClearance,
                         kEventGalaxyUnlocked});
        auto award = std::make_unique<MapAward>();
        award->clearance_time = 180;
        mapPtr->setAward(std::move(award));
    }

    // Stage `stage` of galaxy `galaxy`, with level bonuses that pay `medals` medals on a win.
    void stage(int galaxy, int stage, int medals) {
        mapPtr->galaxy = galaxy;
        mapPtr->stage = stage;
        // The map's numbers and the world's galaxy are set together, because the galaxy tells
        // whether this stage is its last and the numbers say where the score is saved.
        GameTestAccess::setGalaxy(*world, gGalaxyManager->findGalaxyData(galaxy));
        auto group = std::make_unique<LevelBonusGroup>();
        // There are three bonuses in all. The first ones are met by destroying the core, the rest
        // ask for 999 kills, which no test here reaches. For 2 medals that makes two met and one
        // missed.
        for (int i = 0; i < 3; ++i)
            group->addBonus(MapCondition::parseLevelBonusText(i < medals ? "+Gem:10v:$Ruin" : "+Gem:10v:@Kill>=999"));
        mapPtr->setLevelBonuses(std::move(group));
    }
    // The core is built by hand with 100 hit points and marked alive before it is registered, so
    // it counts as a standing core of its side.
    BaseCore* core(int side) {
        BaseCore* c = BaseCore::create();
        c->init(nullptr);
        c->setSide(side);
        c->setHomeSide(side);
        c->setHp(100);
        c->setAlive(true);
        register_(c);
        return c;
    }
    // Reports the death directly, with no killer and without going through damage. The hit points
    // are set to 0 first, so the world sees a core that is really dead.
    void destroy(BaseCore* c) {
        c->setHp(0);
        world->onObjKilled(c, nullptr);
    }
    static EventRecorder::Entry event(int id, std::vector<int> data = {}) { return {id, std::move(data)}; }
    // Splits the seconds into minutes and seconds for the clock: 130 becomes 2 minutes 10.
    void at(int seconds) { world->getClock().set(seconds / 60, seconds % 60, 0); }

    EventRecorder recorder;
};

TEST_F(GameEndTest, AFirstWinOnTheLastStageUnlocksTheNextGalaxy) {
    stage(2, 5, 2);
    // A score of -1 means open but not yet won. This stage starts that way, and the win below
    // replaces it with 2.
    gData.unlockGalaxy(2, 5, -1);
    BaseCore* enemy = core(1);
    ProbeUnit* enemyUnit = unit(1, eng::Vec2(300, 1800));
    ProbeUnit* own = unit(0, eng::Vec2(300, 200));
    destroy(enemy);

    // The win carries galaxy, stage, medals and 0 for a finite battle. The next galaxy is reported
    // as unlocked before the finished one is reported as cleared.
    Events want = {event(kEventBaseDestroyed), event(kEventWin, {2, 5, 2, 0}), event(kEventGalaxyUnlocked, {3}),
                   event(kEventGalaxyClearance, {2})};
    EXPECT_EQ(recorder.entries, want) << show(recorder.entries);
    EXPECT_EQ(gData.getStageScore(2, 5), 2);
    EXPECT_EQ(gData.getStageScore(3, 1), -1);
    int current = 0;
    EXPECT_TRUE(gData.getCurrentGalaxy(current));
    // Unlocking also moves the saved current galaxy from 2 on to 3.
    EXPECT_EQ(current, 3);
    EXPECT_EQ(world->getState(), static_cast<unsigned>(kGsGameOver));
    EXPECT_TRUE(gGameJudge->won);
    EXPECT_FALSE(enemyUnit->isAlive()) << "the beaten side ends itself";
    EXPECT_TRUE(own->isAlive());
    EXPECT_FALSE(layer->isTouchEnabled());
}

// What counts is whether the next galaxy was already open, not whether this stage was won before.
// The stage has no score here, yet the unlock and clearance events stay away.
TEST_F(GameEndTest, TheSameWinWithTheNextGalaxyOpenSendsOnlyTheWin) {
    stage(2, 5, 2);
    gData.unlockGalaxy(3, 1, -1);
    destroy(core(1));
    Events want = {event(kEventBaseDestroyed), event(kEventWin, {2, 5, 2, 0})};
    EXPECT_EQ(recorder.entries, want) << show(recorder.entries);
}

TEST_F(GameEndTest, TheLastStageOfTheLastGalaxyHasNowhereToGo) {
    stage(3, 5, 1);
    destroy(core(1));
    Events want = {event(kEventBaseDestroyed), event(kEventWin, {3, 5, 1, 0})};
    EXPECT_EQ(recorder.entries, want) << show(recorder.entries);
}

// Inside a galaxy the win opens the next stage with -1 and sends its galaxy and stage number. No
// galaxy event is involved.
TEST_F(GameEndTest, AWinInTheMiddleUnlocksTheNextStage) {
    stage(1, 3, 3);
    destroy(core(1));
    Events want = {event(kEventBaseDestroyed), event(kEventWin, {1, 3, 3, 0}), event(kEventStageUnlocked, {1, 4})};
    EXPECT_EQ(recorder.entries, want) << show(recorder.entries);
    EXPECT_EQ(gData.getStageScore(1, 3), 3);
    EXPECT_EQ(gData.getStageScore(1, 4), -1);
}

// The saved score goes up but not down: 3 stays although this win earned 1. The event still
// carries the 1 of this battle, and stage 4 is already open, so no unlock is sent.
TEST_F(GameEndTest, FewerMedalsKeepTheSavedScoreButAreReported) {
    stage(1, 3, 1);
    gData.unlockGalaxy(1, 3, 3);
    gData.unlockGalaxy(1, 4, -1);
    destroy(core(1));
    Events want = {event(kEventBaseDestroyed), event(kEventWin, {1, 3, 1, 0})};
    EXPECT_EQ(recorder.entries, want) << show(recorder.entries);
    EXPECT_EQ(gData.getStageScore(1, 3), 3);
}

TEST_F(GameEndTest, AnUnreadableScoreIsWrittenAgainByAWin) {
    stage(1, 3, 2);
    gData.unlockGalaxy(1, 3, 3);
    savetest::Raw raw(Data::getArchivePath());
    // Writes straight into the table a value that getStageScore cannot read. It then reports
    // kStageUnreadable instead of a number.
    ASSERT_TRUE(raw.execWithBlob("UPDATE vd_table5 SET vd_value=? WHERE vd_id1=1 AND vd_id2=3;", savetest::scrambled("1@")));
    ASSERT_EQ(gData.getStageScore(1, 3), Data::kStageUnreadable);
    destroy(core(1));
    // There is no readable old score to compare with, so the new 2 is written as it is.
    EXPECT_EQ(gData.getStageScore(1, 3), 2);
    EXPECT_EQ(recorder.count(kEventWin), 1);
}

// The win event is sent after the score has been stored. When the commit fails the event stays
// away, so listeners do not hear of a win that is not in the save.
TEST_F(GameEndTest, ASaveThatFailsSendsNoWin) {
    stage(1, 3, 2);
    gData.failCommitsForTest(true);
    eng::LogCapture log;
    destroy(core(1));
    // Switched back before the checks, so that a failing check does not leave the save data
    // refusing commits.
    gData.failCommitsForTest(false);
    EXPECT_TRUE(log.contains("Assert failed: Save Stage Score Failed!"));
    Events want = {event(kEventBaseDestroyed)};
    EXPECT_EQ(recorder.entries, want) << show(recorder.entries);
    EXPECT_EQ(world->getState(), static_cast<unsigned>(kGsGameOver)) << "the battle ends all the same";
}

// The side that loses its core loses its units too, while the other side stays alive. The stage
// remains locked in the save because a loss writes no score, not even an open mark.
TEST_F(GameEndTest, ALostFiniteBattleSavesNothing) {
    stage(1, 3, 3);
    BaseCore* own = core(0);
    BaseCore* enemy = core(1);
    ProbeUnit* ownUnit = unit(0, eng::Vec2(300, 200));
    destroy(own);
    Events want = {event(kEventBaseDestroyed)};
    EXPECT_EQ(recorder.entries, want) << show(recorder.entries);
    EXPECT_FALSE(gGameJudge->won);
    EXPECT_FALSE(ownUnit->isAlive());
    EXPECT_TRUE(enemy->isAlive());
    EXPECT_EQ(gData.getStageScore(1, 3), Data::kStageLocked);
    EXPECT_EQ(gCommonSave.getInt(kSettingTutorial1), 1);
}

// Just a running battle reacts to a lost core. In each of these three states the call sends
// nothing, ends no units and leaves the state as it was.
TEST_F(GameEndTest, ACoreDestroyedWhenTheBattleIsNotRunningChangesNothing) {
    for (unsigned state : {kGsPaused, kGsGameOver, kGsActionStopped}) {
        world->setState(state);
        BaseCore* enemy = core(1);
        ProbeUnit* other = unit(1, eng::Vec2(300, 1800));
        destroy(enemy);
        EXPECT_TRUE(recorder.entries.empty()) << state;
        EXPECT_TRUE(other->isAlive());
        EXPECT_EQ(world->getState(), state);
    }
}

TEST_F(GameEndTest, EndlessKeepsTheBestTime) {
    endless();
    // The case without a saved time has to come first, because each run leaves one behind. With
    // 120 saved, holding out 95 s keeps 120 and 130 s replaces it.
    const struct {
        int best;   // -2: none yet
        int held;
        int saved;
    } cases[] = {{-2, 40, 40}, {120, 95, 120}, {120, 130, 130}};
    for (const auto& c : cases) {
        recorder.entries.clear();
        // The previous case ended the battle, and gameOver does nothing unless the state is set
        // back to running.
        world->setState(kGsPlay);
        if (c.best >= 0) gData.setEndlessTime(kHole, c.best);
        at(c.held);
        world->gameOver();
        // In endless mode any end counts as a win. Its event carries the map, 0, the seconds held
        // in this run rather than the best, and 1 as the endless mark.
        Events want = {event(kEventWin, {kHole, 0, c.held, 1})};
        EXPECT_EQ(recorder.entries, want) << show(recorder.entries);
        EXPECT_EQ(gData.getEndlessTime(kHole), c.saved);
        EXPECT_EQ(gGameJudge->battleTime, c.held);
    }
    // An unreadable best time is replaced.
    savetest::Raw raw(Data::getArchivePath());
    ASSERT_TRUE(raw.execWithBlob("UPDATE vd_table5 SET vd_value=? WHERE vd_id1=100;", savetest::scrambled("0@")));
    ASSERT_EQ(gData.getEndlessTime(kHole), Data::kStageUnreadable);
    world->setState(kGsPlay);
    // 50 is less than the 130 saved before, but that time can no longer be read, so there is
    // nothing for it to beat.
    at(50);
    world->gameOver();
    EXPECT_EQ(gData.getEndlessTime(kHole), 50);
}

// The clock keeps running after the end. 64 frames are 2 s, so it goes from 119 to 121 and passes
// the goal of 120. The goal has to be cleared, or a second win would be sent.
TEST_F(GameEndTest, AnEndlessGoalIsNotReachedAfterTheEnd) {
    endless();
    world->setEndlessTarget(120);
    at(119);
    world->gameOver();
    // gameOver has already sent the regular win of the endless mode, so the entries are emptied to
    // count later ones only.
    recorder.entries.clear();
    frames(64);   // two more seconds behind the result window
    EXPECT_EQ(world->getGameTime(), 121);
    EXPECT_EQ(recorder.count(kEventWin), 0);
    EXPECT_EQ(world->getEndlessTarget(), 0);
}

// Ending the battle resets the speed in both places, the world and the scheduler. Later calls have
// no effect: after stopGameAction another gameOver must not turn the state back.
TEST_F(GameEndTest, GameOverSetsSpeedOneAndComesOnce) {
    stage(1, 3, 0);
    world->changeGameSpeed(2);
    world->gameOver();
    EXPECT_EQ(world->getSpeed(), 1);
    EXPECT_FLOAT_EQ(scheduler->timeScale(), 1);
    world->gameOver();
    world->stopGameAction();
    world->gameOver();
    EXPECT_EQ(world->getState(), static_cast<unsigned>(kGsActionStopped));
    EXPECT_EQ(recorder.count(kEventWin), 0) << "not won";
}

TEST_F(GameEndTest, TheTutorialBattleSavesNothingAndEndsTheTutorial) {
    gCommonSave.setInt(kSettingTutorial1, 0);
    // The director marks the tutorial battle; without a loading scene it only makes a
    // world and a judge, which this test does not use.
    GameJudge* judge = gGameJudge;
    // The globals are emptied so that startGame creates its own pair and leaves the fixture's
    // alone. The new pair is then deleted and the fixture's put back before the battle ends.
    gGame = nullptr;
    gGameJudge = nullptr;
    gGameDirector.startGame(2, 15);
    ASSERT_TRUE(gGameDirector.isTutorial());
    delete gGame;
    delete gGameJudge;
    gGame = world;
    gGameJudge = judge;
    stage(1, 3, 3);
    // An ordinary win would save three medals here. In the tutorial the score and the event are
    // left out, and the setting goes from 0 to 1 instead.
    destroy(core(1));
    EXPECT_EQ(recorder.count(kEventWin), 0);
    EXPECT_EQ(gData.getStageScore(1, 3), Data::kStageLocked);
    EXPECT_EQ(gCommonSave.getInt(kSettingTutorial1), 1);
}

// A restart is free below 30 s and costs 1 after that, or kHoleCost in endless mode. 29.9 s still
// counts as 29. The finite cases come first because nothing in the loop undoes endless().
TEST_F(GameEndTest, RestartPricesReadTheTimePlayed) {
    const struct {
        bool endlessMap;
        int seconds;
        float fraction;
        int price;
    } cases[] = {{false, 29, 0.9f, 0}, {false, 30, 0, 1}, {true, 29, 0.9f, 0}, {true, 30, 0, kHoleCost}};
    for (const auto& c : cases) {
        if (c.endlessMap) endless();
        world->setState(kGsPlay);
        world->getClock().set(0, c.seconds, c.fraction);
        EXPECT_EQ(world->getEnergyToRestart(), c.price) << c.seconds << (c.endlessMap ? " endless" : "");
        EXPECT_EQ(world->getEnergyForNextStage(), 1);
    }
    // After the end the clock runs on behind the window; the price is for the time played.
    world->getClock().set(0, 28, 0);
    // The time is taken when the battle ends, at 28 s, so the restart stays free although the
    // clock then reads 31.
    world->gameOver();
    world->getClock().set(0, 31, 0);
    EXPECT_EQ(world->getEnergyToRestart(), 0);
}

// One of everything a run can leave behind is set up first: a running skill, a waiting one, a
// selected slot, a landing request and a unit. The slots, the map and the captain must survive,
// since a restart goes on using them.
TEST_F(GameEndTest, PurgeClearsTheRunButKeepsWhatARestartNeeds) {
    SkillLevel values;
    values.duration = 30;
    SkillType* point = skillType(5, kSkillKindAttack, 2, false, values);
    skillType(2, kSkillKindLoot, 0, true, values);
    Captain* c = captain({5, 2}, 100);
    (void)point;
    // This launch comes first, because launching another slot would drop the waiting point skill.
    world->onLaunchSkill(2);
    // Filled again so that the 0 after the purge is the work of the purge and not of the launch.
    c->setSkillEnergy(100);
    ASSERT_EQ(world->onLaunchSkill(1), 2);
    FighterType* guardian = type("guard", kFighterGuardian, 0);
    auto* slot = new FighterSlot();
    slot->setType(guardian, 1, world);
    GameTestAccess::slots(*world).push_back(slot);
    // Set directly, since selecting through onSelectSlot would cancel the waiting skill and the
    // two could not be tested together.
    GameTestAccess::setSelectedSlot(*world, slot);
    world->pushGuardianReq(slot, eng::Vec2(2, 3), eng::Node::create());
    ProbeUnit* u = unit(0, eng::Vec2(100, 100));
    // The reference turns null when its unit goes, which shows that the unit is really gone and
    // not merely out of the list.
    UnitRef<> ref(u);

    world->purgeGame();
    EXPECT_EQ(world->getPendingSkill(), nullptr);
    EXPECT_EQ(world->getSelectedSlot(), nullptr);
    EXPECT_TRUE(world->getActiveSkills().empty());
    EXPECT_TRUE(world->getLandRequests().empty());
    EXPECT_TRUE(world->getAllUnits().empty());
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(c->getSkillEnergy(), 0);
    EXPECT_EQ(world->fighterSlotCount(), 1) << "the bar stays for a restart";
    EXPECT_NE(world->getMap(), nullptr);
    world->purgeGame();   // twice is harmless
}

TEST_F(GameEndTest, APurgedGiantIsForgotten) {
    scrambledPackage({"Units/giant1"});
    ASSERT_TRUE(testDataLoader().loadGiant("giant1"));
    mapPtr->boss = "giant1";
    world->launchGiant();
    // Holding the giant keeps it alive after the world lets go of it, so its parent can still be
    // read.
    eng::Retained<Giant> giant(world->getGiant());
    ASSERT_TRUE(giant);
    world->purgeGame();
    EXPECT_EQ(world->getGiant(), nullptr);
    EXPECT_EQ(giant->parent(), nullptr);
    // The world's own end (purge again, then release) must not release it a second time.
}

TEST_F(GameEndTest, ARestartStartsAfreshOnTheSameWorld) {
    // The last run: speed 2, money spent, guardian builds used, cells taken, a timer of
    // the last run still on the battle scheduler.
    mapPtr->mineral = 250;
    mapPtr->initGridMap();
    GameTestAccess::setMarchAI(*world, std::make_unique<MarchAI>());
    FighterType* guardian = type("guard", kFighterGuardian, 0);
    FighterType* attacker = type("attacker", kFighterBloodA, 0);
    // The guardian gets slot 1 and the attacker slot 2. The two differ after a restart: 2 free
    // builds for the guardian, none for the attacker.
    for (FighterType* t : {guardian, attacker}) {
        auto* slot = new FighterSlot();
        slot->setType(t, 1, world);
        GameTestAccess::slots(*world).push_back(slot);
    }
    world->changeGameSpeed(2);
    GameTestAccess::setMoney(*world, 17);
    world->setGrid(2, 3, GridMap::kCellLandingRequest);
    world->setGrid(4, 5, GridMap::kCellEnemyGuard);
    gGameJudge->kills = 9;
    world->getClock().set(3, 10, 0.5f);
    // The timer is due after one second on the scheduler that both runs share. If the restart did
    // not clear it, it would fire in the new battle.
    auto* old = eng::makeAutoreleased<TimerNode>();
    old->setScheduler(scheduler);
    layer->addChild(old);
    old->scheduleOnce(&TimerNode::fire, 1);

    // The order of a restart: stop the old run, give the world its new layer, then start.
    // startGame turns on the updates of the current layer, so that layer has to be set before.
    world->stopGame(false);
    GameLayer* next = GameLayer::create();
    scene->addChild(next);
    world->setGameLayer(next);
    world->startGame();

    // The new run waits in the paused state, with touch off, until onReadyToBattle.
    EXPECT_EQ(world->getState(), static_cast<unsigned>(kGsPaused));
    EXPECT_EQ(world->getSpeed(), 1);
    EXPECT_FLOAT_EQ(scheduler->timeScale(), 1);
    EXPECT_FLOAT_EQ(gFighterMoveOmega, gFighterMoveOmega_);
    EXPECT_EQ(world->getMoney(), 250);
    EXPECT_EQ(world->getFighterSlot(1)->getFreeBuilds(), 2);
    EXPECT_EQ(world->getFighterSlot(2)->getFreeBuilds(), 0);
    EXPECT_FLOAT_EQ(world->getGameTime(), 0);
    EXPECT_EQ(gGameJudge->kills, 0u);
    EXPECT_EQ(world->getMarchAI()->getWave(), 1);
    EXPECT_EQ(mapPtr->getGridMap()->getCode(2, 3), 0);
    EXPECT_EQ(mapPtr->getGridMap()->getCode(4, 5), 0);
    EXPECT_TRUE(next->isUpdateScheduled());
    EXPECT_FALSE(next->isTouchEnabled());
    EXPECT_EQ(world->getGameLayer(), next);
    world->onReadyToBattle();
    // Two seconds of battle, twice the delay of the old timer, so it would have fired by now if it
    // were still scheduled.
    frames(64);
    EXPECT_EQ(old->fired, 0) << "nothing of the last run fires in the next";
}

} // namespace
