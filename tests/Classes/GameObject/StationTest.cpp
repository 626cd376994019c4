// Stations and their cores: the layout read from the packaged images, the launch queue and
// the doors, units that die on the runway, the shared hp of the cores, the destruction and
// its blasts, and the cores of the gem planet.
#include <gtest/gtest.h>

#include "Event/EventIds.h"
#include "GameObject/FActions/FActionLaunch.h"
#include "GameObject/GemPlanet.h"
#include "UnitsFixture.h"

using namespace battletest;
using namespace unitstest;

namespace {

// A station whose doors and bar the test can see.
template <class Base>
class SeenStation : public Base {
public:
    // Mirrors a create function, because the station has to be of this subclass for its protected
    // doors and bar to be readable. The result is autoreleased: a test that needs it past a pool
    // drain must retain it or have it added to a parent.
    static SeenStation* make(BaseConfig* config) {
        auto* station = new SeenStation();
        EXPECT_TRUE(station->init(config));
        station->autorelease();
        return station;
    }
    eng::Sprite* leftDoor() const { return this->leftDoor_; }
    eng::Sprite* rightDoor() const { return this->rightDoor_; }
    eng::Node* hpBar() const { return this->hpBar_; }
};

using SeenAlly = SeenStation<AllyBase>;
using SeenEnemy = SeenStation<EnemyBase>;

} // namespace

class StationTest : public UnitsTest {
protected:
    // Anchored at its bottom left corner and raised by 136. Placing it also rewrites the runway
    // and gem point of the side 0 config from station space into map space, so tests read them
    // only afterwards.
    SeenAlly* station() { return place(SeenAlly::make(config(0, 100)), 0, eng::Vec2(0, 0), eng::Vec2(0, 136)); }

    // Queues a fighter at the bottom edge of the side 0 runway. It expects launchFighter to answer
    // 0, meaning the fighter has to wait, so it fits closed, opening or closing doors but not open
    // ones.
    Fighter* waitingFighter(BaseFacility* s, float x) {
        Fighter* f = ProbeFighter::make(attacker, 0, eng::Vec2(x, mapPtr->getBaseConfig(0)->launchRect.origin.y));
        EXPECT_EQ(s->launchFighter(f), 0);
        f->setLaunchState(GameObj::kLaunchWaiting);   // what the launch action does with a 0
        return f;
    }

    // Runs frames until the doors reach `state`; the number of frames, or -1.
    int untilDoor(BaseFacility* s, int state, int limit = 400) {
        // The state is tested after each frame, not before the first, so the result is at least 1
        // even when the doors are already in that state.
        return framesUntil([&] { return s->getDoorState() == state; }, limit);
    }

    FighterType* attacker = type("attacker", kFighterBloodA, kFighterCanAttack | kFighterCanMove);
};

TEST_F(StationTest, EachStationIsLaidOutFromItsImages) {
    const eng::Size background = imageSize("img/base/JiDi_BG.png");
    const eng::Size ownDoor = imageSize("img/base/JiDi_MenL.png");
    ASSERT_GT(ownDoor.width, 0);
    SeenAlly* own = SeenAlly::make(config(0, 100));
    EXPECT_EQ(own->contentSize(), background);
    BaseConfig* c = mapPtr->getBaseConfig(0);
    // The doors meet at x = 220 + door width. Taking 90 from that and making the runway 180 wide
    // centres it on the gap, with the 90 units each door travels open on both sides. These are
    // still station coordinates, as the station has not been placed.
    EXPECT_EQ(c->launchRect, eng::Rect(220 + ownDoor.width - 90, 79, 180, ownDoor.height + 60));
    EXPECT_EQ(c->gemPoint, eng::Vec2(38, 79));
    // The right door is the left one mirrored and sits right beside it.
    EXPECT_EQ(own->leftDoor()->position(), eng::Vec2(220, 109));
    EXPECT_TRUE(own->rightDoor()->isFlipX());
    EXPECT_EQ(own->rightDoor()->boundingBox().origin.x, 220 + ownDoor.width);
    EXPECT_FLOAT_EQ(own->hpBar()->contentSize().width, 330);
    EXPECT_FLOAT_EQ(own->hpBar()->scaleX(), 1);

    const eng::Size left = imageSize("img/base/DiJiDI_MenL.png");
    const eng::Size right = imageSize("img/base/DiJiDI_MenR.png");
    SeenEnemy* enemy = SeenEnemy::make(config(1, 100));
    EXPECT_EQ(enemy->contentSize(), imageSize("img/base/DiJiDI_BG.png"));
    // The two enemy doors overlap by 13, so together they span left + right - 13. Half of that,
    // added to 160, is their middle, and the runway again reaches 90 to each side of it.
    EXPECT_EQ(mapPtr->getBaseConfig(1)->launchRect,
              eng::Rect(160 + (left.width + right.width - 13) * 0.5f - 90, 92, 180, left.height + 60));
    // Only the own station sets a gem point here; the enemy's keeps its zero default.
    EXPECT_EQ(mapPtr->getBaseConfig(1)->gemPoint, eng::Vec2());
    EXPECT_EQ(enemy->rightDoor()->position(), eng::Vec2(160 + left.width - 13, 62));
    EXPECT_EQ(enemy->getDoorState(), BaseFacility::kDoorClosed);
}

TEST_F(StationTest, FightersWaitAtClosedDoorsAndAllStartWhenTheyOpen) {
    SeenAlly* s = station();
    std::vector<Fighter*> queued;
    // The first launch starts the doors; the later two join the same queue while they are opening
    // and do not restart the travel.
    for (int i = 0; i < 3; ++i) queued.push_back(waitingFighter(s, 200.0f + 20 * i));
    EXPECT_EQ(s->getDoorState(), BaseFacility::kDoorOpening);
    EXPECT_EQ(s->getLaunchQueue().size(), 3u);

    // 90 units of travel at 60 a second: open after 1.5 s, and not before.
    frames(47);
    // A frame is 1/32 s, so 47 frames move a door 47 * 60 / 32 = 88.125 units, just short of 90.
    // The 48th completes the travel.
    EXPECT_EQ(s->getDoorState(), BaseFacility::kDoorOpening);
    for (Fighter* f : queued) EXPECT_FALSE(world->getAllUnits().contains(f));
    frames(1);
    EXPECT_EQ(s->getDoorState(), BaseFacility::kDoorOpen);
    EXPECT_FLOAT_EQ(s->leftDoor()->position().x, 220 - 90);
    EXPECT_FLOAT_EQ(s->rightDoor()->position().x, 220 + 90);
    // Registration with the world happens in the update that finishes the opening, for the whole
    // queue at once.
    for (Fighter* f : queued) EXPECT_TRUE(world->getAllUnits().contains(f));

    // The doors wait for the last of them to pass the runway, then 4 s more.
    s->onPostLaunch(queued[0]);
    s->onPostLaunch(queued[1]);
    // Two of the three have passed, yet no closing delay may begin while one is still queued.
    frames(20);
    EXPECT_EQ(s->getDoorState(), BaseFacility::kDoorOpen);
    s->onPostLaunch(queued[2]);
    EXPECT_TRUE(s->getLaunchQueue().empty());
    frames(128);   // exactly 4 s: not more than 4 yet
    EXPECT_EQ(s->getDoorState(), BaseFacility::kDoorOpen);
    frames(1);
    EXPECT_EQ(s->getDoorState(), BaseFacility::kDoorClosing);
    // Opening takes 48 steps, but the update that switched to closing has already moved the doors
    // by one, so 47 remain.
    EXPECT_EQ(untilDoor(s, BaseFacility::kDoorClosed), 47);
    EXPECT_FLOAT_EQ(s->leftDoor()->position().x, 220);
    EXPECT_FLOAT_EQ(s->rightDoor()->position().x, 220);
}

TEST_F(StationTest, FightersLeaveAlongTheRunwayOfTheirSide) {
    loadWeapons();
    FighterType* pf21 = loadFighter("pf21");
    ASSERT_NE(pf21, nullptr);
    BaseFacility* stations[2] = {station(), enemyStation()};
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        BaseFacility* s = stations[side];
        const eng::Rect& runway = mapPtr->getBaseConfig(side)->launchRect;
        // As the world starts one: at the bottom edge of the runway, aimed past its end.
        eng::Vec2 start(runway.origin.x + runway.size.width / 2, runway.origin.y);
        // The target lies farther away than the runway is long, so the fighter is certain to cross
        // the line on its way and does not stop short of it.
        float reach = gDecelerateDistance * gDecelerateDistance + runway.size.height;
        Fighter* f = Fighter::create();
        ASSERT_EQ(f->initWithType(pf21, 1, side), 1);
        f->setPosition(start);
        auto* launch = static_cast<FActionLaunch*>(world->allocFAction(kFActionLaunch));
        // Side 0 flies up the map and side 1 down it, hence the changed sign. The launch action is
        // what queues the fighter at its station, so launchFighter is not called here.
        launch->start(f, start + eng::Vec2(0, side == 0 ? reach : -reach));
        f->runAction(launch);
        EXPECT_EQ(f->getLaunchState(), GameObj::kLaunchWaiting);
        EXPECT_FALSE(f->isTargetable());
        frames(47);
        EXPECT_EQ(f->position(), start) << "waiting at the closed doors";
        frames(1);
        EXPECT_TRUE(world->getAllUnits().contains(f));
        EXPECT_EQ(f->getLaunchState(), GameObj::kLaunching);
        float line = runwayLine(side);
        // An empty queue is the sign that the fighter crossed the line, since it is the only one
        // at this station.
        ASSERT_GT(framesUntil([&] { return s->getLaunchQueue().empty(); }, 32 * 10), 0);
        // The crossing is noticed only at a frame's end. The tolerance therefore includes 100 / 32
        // = 3.125 units, one frame of travel at 100 a second.
        EXPECT_NEAR(f->position().y, line, 6 + 100.0f / 32);
        EXPECT_TRUE(f->isTargetable()) << "its abilities come back past the line";
        EXPECT_EQ(f->zOrder(), 45);
        // It left during the units' step; the station counted that frame already.
        EXPECT_EQ(untilDoor(s, BaseFacility::kDoorClosing), 128);
    }
}

TEST_F(StationTest, ALaunchWhileClosingTurnsTheDoorsBack) {
    SeenAlly* s = station();
    Fighter* first = waitingFighter(s, 200);
    untilDoor(s, BaseFacility::kDoorOpen);
    s->onPostLaunch(first);
    untilDoor(s, BaseFacility::kDoorClosing);
    frames(10);
    waitingFighter(s, 220);
    EXPECT_EQ(s->getDoorState(), BaseFacility::kDoorOpening);
    // It closed for 11 steps (the first in the update that began it); as many take it back.
    EXPECT_EQ(untilDoor(s, BaseFacility::kDoorOpen), 11);
}

TEST_F(StationTest, ALaunchThroughOpenDoorsRegistersOnceAtOnce) {
    SeenAlly* s = station();
    // This fighter is never reported as past the runway. It stays in the queue and so holds the
    // doors open for the rest of the test.
    Fighter* first = waitingFighter(s, 200);
    untilDoor(s, BaseFacility::kDoorOpen);

    Fighter* second = ProbeFighter::make(attacker, 0, eng::Vec2(220, 300));
    // The answer 1 means launched at once: with open doors the fighter is registered inside the
    // call, without a frame in between.
    EXPECT_EQ(s->launchFighter(second), 1);
    EXPECT_TRUE(world->getAllUnits().contains(second));
    size_t units = world->getAllUnits().size();

    // An already registered fighter is reported and not registered again.
    eng::LogCapture log;
    EXPECT_EQ(s->launchFighter(first), 1);
    EXPECT_TRUE(log.containsSubstring("function:launchFighter"));
    EXPECT_EQ(world->getAllUnits().size(), units);
    // Repeating the launch of the first fighter must not add a second entry, or the doors would
    // wait for one departure too many.
    EXPECT_EQ(s->getLaunchQueue().size(), 2u);
}

TEST_F(StationTest, AUnitKilledOnTheRunwayLeavesTheQueueAndTheDoorsClose) {
    SeenAlly* s = station();
    // UnitRef does not keep its unit alive and turns false once the unit is gone, which lets the
    // test watch the object's lifetime.
    UnitRef<Fighter> doomed = waitingFighter(s, 200);
    UnitRef<Fighter> other = waitingFighter(s, 240);
    // Nothing but the queue holds a waiting fighter.
    eng::AutoreleasePool::instance().drain();
    ASSERT_TRUE(doomed);
    EXPECT_EQ(s->getLaunchQueue()[0], doomed.get());
    EXPECT_TRUE(doomed->isAlive());

    untilDoor(s, BaseFacility::kDoorOpen);
    ASSERT_TRUE(world->getAllUnits().contains(doomed.get()));
    doomed->hpLostBy(100000);   // a straight bullet on the runway
    // The dead fighter never calls onPostLaunch. The station has to drop it from the queue in its
    // own update, otherwise the doors would stay open for good.
    frames(1);
    ASSERT_EQ(s->getLaunchQueue().size(), 1u);
    EXPECT_EQ(s->getLaunchQueue()[0], other.get());
    s->onPostLaunch(other.get());

    // The last departure was reported between frames, so 128 full frames bring the delay to
    // exactly 4 s and the 129th takes it past. In the runway test the departure came during a
    // frame, which was counted, and 128 were enough.
    EXPECT_EQ(untilDoor(s, BaseFacility::kDoorClosing), 129);
    untilDoor(s, BaseFacility::kDoorClosed);
    EXPECT_FALSE(doomed) << "swept by the world";
    EXPECT_TRUE(other);
}

TEST_F(StationTest, CoresShareTheLowestHp) {
    SeenAlly* s = station();
    std::vector<BaseCore*> cores = giveCores(s, 0);
    for (BaseCore* core : cores) {
        EXPECT_EQ(core->getHp(), 100u);
        EXPECT_EQ(core->getMaxHp(), 100);
        EXPECT_EQ(core->getDefence(), 3);
        EXPECT_TRUE(core->isTargetable());
        EXPECT_FALSE(core->isMovable());
    }
    // The loss is applied in full, 100 - 20 = 80: the defence of 3 plays no part in hpLostBy. The
    // bar follows at once, while the other cores are brought down to the lowest value in the next
    // frame.
    cores[1]->hpLostBy(20);
    EXPECT_EQ(cores[1]->getHp(), 80u);
    EXPECT_EQ(cores[0]->getHp(), 100u);
    EXPECT_FLOAT_EQ(s->hpBar()->scaleX(), 0.8f);
    frames(1);
    for (BaseCore* core : cores) EXPECT_EQ(core->getHp(), 80u);
    // The second hit lands on a different core and starts from the shared value, 80 - 30 = 50, so
    // damage adds up across cores.
    cores[4]->hpLostBy(30);
    frames(1);
    for (BaseCore* core : cores) EXPECT_EQ(core->getHp(), 50u);
    EXPECT_FLOAT_EQ(s->hpBar()->scaleX(), 0.5f);
}

TEST_F(StationTest, DestroyedCoresIgnoreHitsAndTheStationBlastsForEver) {
    SeenAlly* s = station();
    std::vector<BaseCore*> cores = giveCores(s, 0);
    // More damage than hp ends at 0 and does not wrap the unsigned value. Unlike an ordinary hit,
    // destruction reaches all five cores within the call, before any frame runs.
    cores[2]->hpLostBy(200);
    for (BaseCore* core : cores) {
        EXPECT_EQ(core->getHp(), 0u);
        EXPECT_FALSE(core->isAlive());
        EXPECT_EQ(core->getRemovalCountdown(), GameObj::kRemovalUpdates);
    }
    EXPECT_FLOAT_EQ(s->hpBar()->scaleX(), 0);
    cores[0]->hpLostBy(10);
    EXPECT_EQ(cores[0]->getHp(), 0u);

    // The first blast after 0.04 s, then one every 0.6 to 1.6 s for as long as the scene lasts.
    EXPECT_EQ(blastSounds(), 0);
    // One frame is 0.03125 s, still under 0.04; the second brings the time to 0.0625 and sets off
    // the blast.
    frames(2);
    EXPECT_EQ(blastSounds(), 1);
    frames(32 * 30);
    // Thirty seconds at the longest gap of 1.6 s give about 18 blasts, so 15 leaves room for gaps
    // being rounded up to whole frames. At the shortest gap of 0.6 s no more than 50 fit.
    EXPECT_GE(blastSounds(), 1 + 30 / 2);
    EXPECT_LE(blastSounds(), 1 + 50);
    int soFar = blastSounds();
    frames(32 * 5);
    EXPECT_GT(blastSounds(), soFar);
    for (BaseCore* core : cores) EXPECT_TRUE(world->getAllUnits().contains(core)) << "cores are never swept";
}

TEST_F(StationTest, EnemyStationBlastsToo) {
    EnemyBase* s = enemyStation();
    std::vector<BaseCore*> cores = giveCores(s, 1);
    cores[0]->hpLostBy(100);
    frames(32 * 3);
    EXPECT_GE(blastSounds(), 2);
    // The volume can be changed freely here, because the fixture restores the saved one in
    // TearDown.
    gAudioManager.setEffectsVolume(0);
    int soFar = blastSounds();
    frames(32 * 3);
    EXPECT_EQ(blastSounds(), soFar) << "muted: the blasts go on without their sound";
}

TEST_F(StationTest, CoreDamageIsIgnoredOnceTheBattleNoLongerRuns) {
    for (unsigned state : {kGsGameOver, kGsPaused, kGsActionStopped, kGsNone}) {
        SCOPED_TRACE(state);
        // Each pass builds a new station and new cores, so full hp cannot be left over from the
        // state tried before.
        SeenAlly* s = station();
        std::vector<BaseCore*> cores = giveCores(s, 0);
        world->setState(state);
        cores[0]->hpLostBy(500);
        EXPECT_EQ(cores[0]->getHp(), 100u);
        EXPECT_TRUE(cores[0]->isAlive());
        EXPECT_FLOAT_EQ(s->hpBar()->scaleX(), 1);
        // The next pass needs a running battle again for its set-up.
        world->setState(kGsPlay);
    }
}

TEST_F(StationTest, DestructionIsReportedOnceAndEndsTheBattle) {
    EventRecorder events;
    events.listen({kEventBaseDestroyed});
    SeenAlly* own = station();
    std::vector<BaseCore*> ownCores = giveCores(own, 0);
    EnemyBase* enemy = enemyStation();
    std::vector<BaseCore*> enemyCores = giveCores(enemy, 1);
    enemyCores[3]->hpLostBy(1000);
    // The first hit has already destroyed the station and ended the battle, so this hit on another
    // core must not send the event a second time.
    enemyCores[1]->hpLostBy(1000);
    EXPECT_EQ(events.count(kEventBaseDestroyed), 1);
    EXPECT_EQ(world->getState(), static_cast<unsigned>(kGsGameOver));
    // The winner's station is out of reach of bullets still flying.
    ownCores[0]->hpLostBy(1000);
    EXPECT_EQ(ownCores[0]->getHp(), 100u);
    EXPECT_EQ(events.count(kEventBaseDestroyed), 1);
}

TEST_F(StationTest, AGemPlanetCoreKeepsItsThirteenHp) {
    BaseCore* core = BaseCore::create();
    core->setSide(1);
    // Without a station there is no config to read hp from: the core starts with 13 hp and a
    // maximum of 0.
    EXPECT_EQ(core->init(nullptr), 1);
    EXPECT_EQ(core->getHp(), 13u);
    EXPECT_EQ(core->getMaxHp(), 0);
    EXPECT_TRUE(core->isTargetable());
    world->registerGameObj(core);
    core->hpLostBy(50);
    // Even a hit far above 13 leaves the hp alone, and so do the frames that follow. No gem planet
    // is set in this test, so the hits have nowhere to go.
    core->hpLostBy(5000);
    frames(10);
    EXPECT_EQ(core->getHp(), 13u);
    EXPECT_TRUE(core->isAlive());
}

TEST_F(StationTest, AGemPlanetCorePassesItsHitsToThePlanet) {
    GemPlanet* planet = GemPlanet::create();
    ASSERT_NE(planet, nullptr);
    world->setGemPlanet(planet);
    // The planet's pool takes the damage in place of the core: 100 - 30 = 70, with the core still
    // at 13.
    planet->setHitPool(100);
    BaseCore* core = BaseCore::create();
    core->setSide(1);
    core->init(nullptr);
    world->registerGameObj(core);
    core->hpLostBy(30);
    EXPECT_EQ(planet->getHitPool(), 70);
    EXPECT_EQ(core->getHp(), 13u);
}

TEST_F(StationTest, CoresOutlivingTheirStationTakeNoMoreHits) {
    eng::Retained<BaseCore> core;
    {
        // The inner scope gives up the test's hold on the station while the core's own reference
        // lives on. Since make autoreleased the station, it is gone only after the pool is drained
        // below.
        eng::Retained<SeenAlly> s(SeenAlly::make(config(0, 100)));
        core = giveCores(s.get(), 0, 1)[0];
    }
    eng::AutoreleasePool::instance().drain();
    core->hpLostBy(40);
    EXPECT_EQ(core->getHp(), 100u);
    // The core's link is null after the station's end, so a late hit finds no station and changes
    // nothing instead of following a stale pointer.
    EXPECT_EQ(core->getFacility(), nullptr);
}
