// Collectors' loop of gathering and carrying home: the way home, unloading and the money
// it pays, what a collector does with no deposit left; and, once deposits and gathering
// tools exist, the whole loop on a deposit, pausing out of range and a deposit taken by a
// second collector. Also a guardian carried to its cell.
#include <gtest/gtest.h>

#include <cmath>

#include "../FighterFixture.h"
#include "Components/Move.h"
#include "Game/LandRequest.h"
#include "GameObject/FActions/FActionGather.h"
#include "GameObject/FActions/FActionMove.h"
#include "GameObject/FActions/FActionTransport.h"
#include "GameObject/FighterHpSlot.h"
#include "GameObject/FighterLevel.h"
#include "GameObject/Mineral.h"
#include "GameObject/ShieldAttack.h"
#include "GameObject/Transporter.h"
#include "Map/GridMap.h"
#include "Map/MapRecords.h"
#include "Weapon/Weapon.h"

using namespace fightertest;

namespace {

// Puts fighters, deposits and a transporter into a running game world, steps it frame by frame and
// compares positions, carried ore, money and the current action after each stage. Most tests
// create a collector, let a frame start its own gathering, and then wait in loops with a frame
// limit, so a stuck collector fails an expectation and does not hang the run. A load is either
// mined from a deposit or handed over with onMineralGathered, which lets the way home be tested
// without any deposit. World, map and gem point come from the base fixture and are shared by the
// helpers and the tests.
float distance(eng::Vec2 a, eng::Vec2 b) { return std::sqrt(distSq(a, b)); }

// The type code is compared before the static_cast, which checks nothing itself. Null covers both
// a fighter with no action and one busy with another kind.
FActionGather* gatherOf(Fighter* f) {
    FAction* a = f->getCurrentAction();
    return a && a->getTypeCode() == kFActionGather ? static_cast<FActionGather*>(a) : nullptr;
}

} // namespace

class GatherTransportActionsTest : public FighterTest {
protected:
    // A deposit on the map, registered as the map view does it.
    Mineral* deposit(int amount, eng::Vec2 at) {
        SMineralGroup group;
        Mineral* m = Mineral::create();
        m->setMineralGroup(&group, amount, at);
        world->registerGameObj(m);
        return m;
    }
    // Runs until the collector carries nothing, at most `limit` frames; false on timeout.
    bool unloads(Fighter* c, int limit = 32 * 60) {
        // The check comes before the frame, so a collector that is already empty returns true at
        // once; callers must load it first. The check after the loop catches one that empties in
        // the very last frame.
        for (int i = 0; i < limit; ++i) {
            if (c->getCarriedOre() == 0) return true;
            frames(1);
        }
        return c->getCarriedOre() == 0;
    }
};

TEST_F(GatherTransportActionsTest, ALoadedCollectorFliesHomeStopsKeepingApartAtTheGemAndUnloads) {
    Fighter* c = fighter(packaged("pf1"), 0, eng::Vec2(320, 700));
    // 20 fills the collector, so this call itself replaces the current action with the way home;
    // no frame is needed before reading it.
    c->onMineralGathered(20);
    auto* home = static_cast<FActionTransport*>(c->getCurrentAction());
    ASSERT_EQ(kFActionTransport, home->getTypeCode());
    bool crowding = false;
    int n = 0;
    // The pointer is only compared, never followed, because the finished action may already be
    // deleted when the loop ends.
    while (c->getCurrentAction() == home && n++ < 32 * 30) {
        frames(1);
        // Sampled only while the ore is still aboard. The flag sticks once set, because keeping
        // apart is switched on again by the end of the trip.
        if (c->getCarriedOre() > 0 && distance(c->position(), kOwnGem) < 32) crowding = crowding || !c->isKeepApart();
    }
    EXPECT_TRUE(crowding) << "near the gem collectors may crowd";
    EXPECT_EQ(0, c->getCarriedOre());
    EXPECT_EQ(kOwnGem, c->position());
    EXPECT_TRUE(c->isKeepApart());
}

TEST_F(GatherTransportActionsTest, TheOwnSideBanksItsOreAndTheEnemyOnlyUnloads) {
    Fighter* own = fighter(packaged("pf1"), 0, eng::Vec2(320, 400));
    Fighter* enemy = fighter(packaged("pf1"), 1, eng::Vec2(320, 1600));
    // Both deliveries are measured from this one reading: 20 more after the own side unloads, and
    // still only 20 more after the enemy has.
    int money = world->getMoney();
    eng::LogCapture log;
    own->onMineralGathered(20);
    ASSERT_TRUE(unloads(own));
    EXPECT_EQ(money + 20, world->getMoney());
    EXPECT_TRUE(log.contains("Mineral Got: 20"));
    // Without this the line logged for the own side would still be there and fail the enemy's
    // check.
    log.clear();
    enemy->onMineralGathered(20);
    ASSERT_TRUE(unloads(enemy));
    EXPECT_EQ(money + 20, world->getMoney());
    EXPECT_FALSE(log.containsSubstring("Mineral Got"));
}

TEST_F(GatherTransportActionsTest, WithNoDepositLeftALoadedCollectorGoesHomeAndAnEmptyOneStays) {
    Fighter* loaded = fighter(packaged("pf1"), 0, eng::Vec2(200, 800));
    Fighter* empty = fighter(packaged("pf1"), 0, eng::Vec2(450, 800));
    // 7 is less than a full load, so this call does not send it home; its gathering action does
    // that in the next frame.
    loaded->onMineralGathered(7);   // part of a load, when the last deposit ran out
    frames(1);
    // Its gathering found nothing and sent it home at once.
    ASSERT_NE(nullptr, loaded->getCurrentAction());
    EXPECT_EQ(kFActionTransport, loaded->getCurrentAction()->getTypeCode());
    for (int i = 0; i < 64; ++i) {
        frames(1);
        EXPECT_EQ(eng::Vec2(450, 800), empty->position());
        // An idle collector may be between two actions in a given frame, so having none is
        // accepted; one that exists must be gathering.
        FAction* a = empty->getCurrentAction();
        if (a) {
            EXPECT_EQ(kFActionGather, a->getTypeCode());
        }
    }
    // Searching in vain for 64 frames must not leave ended actions waiting to be deleted.
    EXPECT_EQ(0u, world->pendingRecycles());
    EXPECT_TRUE(unloads(loaded));
}

// --- On deposits ---

TEST_F(GatherTransportActionsTest, TheBestDepositIsTheShortestWayThereAndHomeAndATakenOneIsNot) {
    Fighter* c = fighter(packaged("pf1"), 0, eng::Vec2(320, 1000));
    Fighter* rival = fighter(packaged("pf1"), 0, eng::Vec2(320, 1500));
    Mineral* near = deposit(100, eng::Vec2(320, 1100));   // 100 + 1020
    Mineral* homeward = deposit(100, eng::Vec2(320, 700)); // 300 + 620
    int status = 0;
    // The score is the way to the deposit plus the way from it to the gem: 920 for this one
    // against 1120 for the nearer one, so the farther deposit wins.
    EXPECT_EQ(homeward, c->searchMineral(&status, kOwnGem));
    homeward->addGatherer(rival);
    EXPECT_EQ(near, c->searchMineral(&status, kOwnGem));
    near->addGatherer(rival);
    EXPECT_EQ(nullptr, c->searchMineral(&status, kOwnGem));
    EXPECT_EQ(2, status) << "some left, all taken";
    // The rival still holds its places, so the status moves from 2 to 1 only because the ore is
    // gone.
    near->requreAmount(100);
    homeward->requreAmount(100);
    EXPECT_EQ(nullptr, c->searchMineral(&status, kOwnGem));
    EXPECT_EQ(1, status) << "none left";
}

TEST_F(GatherTransportActionsTest, ACollectorClosesInOnItsDepositFacesItAndTakesAPlace) {
    // It starts about 632 away from the deposit (200 across, 600 along), well outside its range,
    // so it has to fly before it can gather.
    Fighter* c = fighter(packaged("pf1"), 0, eng::Vec2(200, 300), 1, 0);   // range 120
    Mineral* m = deposit(100, eng::Vec2(400, 900));
    frames(1);
    FActionGather* gather = gatherOf(c);
    ASSERT_NE(nullptr, gather);
    EXPECT_EQ(m, gather->getMineral());
    EXPECT_TRUE(m->hasObserver(gather));
    int n = 0;
    while (!gather->isGathering() && n++ < 32 * 30) frames(1);
    ASSERT_TRUE(gather->isGathering());
    EXPECT_LE(distance(c->position(), m->position()), 120);
    float heading = Move::signedAngleFromUp(m->position() - c->position());
    // fmod keeps the sign of its first argument, so 720 is added to make it positive. The smaller
    // of gap and 360 - gap is the short way round: heading -170 and rotation 175 give 375, then
    // 15, not 345.
    float gap = std::fabs(std::fmod(heading - c->rotation() + 720, 360.0f));
    EXPECT_LE(std::min(gap, 360 - gap), 5.0f);
    EXPECT_TRUE(m->hasGatherer(c));
}

TEST_F(GatherTransportActionsTest, ADepositThatRunsOutOrIsTakenIsGivenUpForAnother) {
    Fighter* c = fighter(packaged("pf1"), 0, eng::Vec2(320, 300), 1, 0);
    Fighter* rival = fighter(packaged("pf1"), 0, eng::Vec2(100, 1800));
    Mineral* first = deposit(100, eng::Vec2(320, 700));
    Mineral* second = deposit(100, eng::Vec2(320, 1200));
    frames(1);
    FActionGather* gather = gatherOf(c);
    // The first deposit costs 400 + 620 and the second 900 + 1120, so the search settles on the
    // first.
    ASSERT_EQ(first, gather->getMineral());

    first->requreAmount(100);   // mined out by somebody else
    // No frame runs in between: the deposit tells its observers at once, and the action drops both
    // the target and its own observer entry.
    EXPECT_EQ(nullptr, gather->getMineral());
    EXPECT_FALSE(first->hasObserver(gather));
    // A new target is not expected in the very next frame; eight frames leave time for the
    // repeated search.
    frames(8);
    ASSERT_EQ(second, gather->getMineral());

    // The collector is still on its way and holds no place, so the rival's arrival costs it the
    // target. One already at work keeps its deposit, as a later test shows.
    second->addGatherer(rival);   // taken before this one got there
    EXPECT_EQ(nullptr, gather->getMineral());
    EXPECT_FALSE(second->hasObserver(gather));
    frames(8);
    EXPECT_EQ(nullptr, gather->getMineral()) << "nothing free: it waits and searches again";
    second->removeGatherer(rival);
    frames(8);
    EXPECT_EQ(second, gather->getMineral());
}

// --- On deposits, with the gathering tools ---

TEST_F(GatherTransportActionsTest, ACollectorMinesADepositDryAndBanksEveryPiece) {
    int startMoney = world->getMoney();
    Fighter* c = fighter(packaged("pf1"), 0, eng::Vec2(320, 300));   // capacity 20, 4 a second
    Mineral* m = deposit(30, eng::Vec2(320, 900));
    // Turns null when the deposit is destroyed, so the wait below can test it without touching the
    // raw pointer, which must not be used after that.
    UnitRef<Mineral> ref(m);
    frames(1);
    FActionGather* gather = gatherOf(c);
    ASSERT_NE(nullptr, gather);
    EXPECT_EQ(m, gather->getMineral());

    int n = 0;
    while (!gather->isGathering() && n++ < 32 * 30) frames(1);
    ASSERT_TRUE(gather->isGathering());
    EXPECT_LE(distance(c->position(), m->position()), c->getLevel()->range);
    EXPECT_TRUE(m->hasGatherer(c)) << "a collector with arms takes a place";
    EXPECT_EQ(1u, gather->getTools().size());

    n = 0;
    while (c->getCarriedOre() < 20 && n++ < 32 * 30) frames(1);
    ASSERT_EQ(20, c->getCarriedOre());
    // The switch happens together with the last piece of the load, with no frame in between.
    EXPECT_EQ(kFActionTransport, c->getCurrentAction()->getTypeCode());
    EXPECT_FALSE(m->hasGatherer(c)) << "leaving frees the place";
    ASSERT_TRUE(unloads(c));
    EXPECT_EQ(startMoney + 20, world->getMoney());

    // The last 10, then the deposit is gone and nothing is left bound to it.
    n = 0;
    while (ref && n++ < 32 * 60) frames(1);
    EXPECT_EQ(nullptr, ref.get());
    // The second load is only 10, half the capacity; it is carried home because no ore is left to
    // fill up with. 20 + 10 makes the 30 checked next.
    ASSERT_TRUE(unloads(c));
    EXPECT_EQ(startMoney + 30, world->getMoney());
    frames(10);
    // Gathering tools are weapons held by the world's factory, so an empty list shows that the
    // collector's tool went with its work.
    EXPECT_TRUE(world->getWeaponFactory()->getWeapons().empty());
    eng::Vec2 rest = c->position();
    frames(32);
    EXPECT_EQ(rest, c->position()) << "nothing left to gather: it stays";
}

TEST_F(GatherTransportActionsTest, ACollectorPushedOutOfRangePausesItsToolAndResumesTheSameOne) {
    Fighter* c = fighter(packaged("pf1"), 0, eng::Vec2(320, 800));
    Mineral* m = deposit(500, eng::Vec2(320, 880));
    int n = 0;
    frames(1);
    FActionGather* gather = gatherOf(c);
    ASSERT_NE(nullptr, gather);
    while (!gather->isGathering() && n++ < 32 * 20) frames(1);
    ASSERT_TRUE(gather->isGathering());
    // Kept so that the end of the test can tell a resumed tool from a newly made one.
    Weapon* tool = gather->getTools()[0];

    // 400 away is beyond the range of 120, and the collector is moved by hand so that its action
    // finds itself out of range in the middle of its work.
    c->setPosition(m->position() + eng::Vec2(0, -400));
    frames(1);
    EXPECT_TRUE(gather->isPaused());
    EXPECT_TRUE(tool->isInterrupted());
    n = 0;
    while (gather->isPaused() && n++ < 32 * 30) frames(1);
    EXPECT_FALSE(gather->isPaused());
    EXPECT_FALSE(tool->isInterrupted());
    ASSERT_EQ(1u, gather->getTools().size());
    EXPECT_EQ(tool, gather->getTools()[0]) << "resumed, not started again";
}

TEST_F(GatherTransportActionsTest, ACollectorAtWorkKeepsItsDepositWhenASecondOneTakesAPlace) {
    // An armless collector works without taking a place; an armed one of the other
    // gathering class then takes its place on the same deposit.
    FighterType* armless = packaged("pf1");
    armless->getLevel(1)->gatherArms.clear();
    auto linear = WeaponType::makeType(kWeaponTypeGather);
    linear->name = "gatherRay";
    linear->orbit = kWeaponOrbitLinear;
    linear->speedMode = kWeaponSpeedInstant;
    linear->mode = kWeaponModeContinous;
    linear->setFlag(kWeaponFlagAttachSource, true);
    // The move empties `linear`, so every field has to be set before this line.
    gFighterManager.addWeaponType(std::move(linear));
    FighterType* armed = packaged("pf1");
    armed->getLevel(1)->weaponName = "gatherRay";

    // Far more than the collectors can carry off during the test, so the deposit cannot be dropped
    // for running out.
    Mineral* m = deposit(100000, eng::Vec2(320, 900));
    Fighter* first = fighter(armless, 0, eng::Vec2(320, 820));
    frames(1);
    FActionGather* gather = gatherOf(first);
    ASSERT_NE(nullptr, gather);
    int n = 0;
    while (!gather->isGathering() && n++ < 32 * 20) frames(1);
    ASSERT_TRUE(gather->isGathering());
    EXPECT_FALSE(m->hasGatherer(first));

    Fighter* second = fighter(armed, 0, eng::Vec2(330, 820));
    n = 0;
    while (!m->hasGatherer(second) && n++ < 32 * 20) frames(1);
    ASSERT_TRUE(m->hasGatherer(second));
    EXPECT_EQ(m, gather->getMineral()) << "the slots filling up does not stop a collector at work";
    EXPECT_TRUE(gather->isGathering());
    EXPECT_EQ(1u, gather->getTools().size());
    int tools = 0;
    // The list also holds the second collector's tools, so they are counted by source.
    for (Weapon* w : world->getWeaponFactory()->getWeapons())
        if (w->getSource() == first) ++tools;
    EXPECT_EQ(1, tools);
}

// --- A guardian carried to its cell ---

TEST_F(GatherTransportActionsTest, ATransporterSetsItsGuardianDownOnTheChosenCell) {
    Transporter* ship = Transporter::create();
    ASSERT_TRUE(ship->init(0));
    mapPtr->initGridMap();
    // The test never registers the guardian; that it is among the world's units further down shows
    // that the landing put it there.
    Fighter* guardian = Fighter::create();
    ASSERT_EQ(1, guardian->initWithType(packaged("pf81"), 1, 0));
    LandRequest request;
    request.cell = eng::Vec2(2, 1);
    ship->setPosition(eng::Vec2(320, 100));
    ship->shipUnit(guardian, &request);
    world->registerGameObj(ship);
    ship->takeOff();
    int n = 0;
    while (ship->isAlive() && n++ < 32 * 60) frames(1);
    ASSERT_FALSE(ship->isAlive()) << "landed";
    ASSERT_TRUE(world->getAllUnits().contains(guardian));
    // Asked from the grid, so the expected place follows the map's cell layout.
    eng::Vec2 centre = mapPtr->getGridMap()->getGlobalGridCenter(2, 1);
    EXPECT_EQ(centre, guardian->position());
    EXPECT_EQ(request.cell, guardian->getAnchorCell());
    EXPECT_NE(nullptr, guardian->getSeat());
    ASSERT_NE(nullptr, guardian->getShield());
    EXPECT_EQ(guardian->getTotalArmor(), guardian->getShield()->getArmor());
    ASSERT_NE(nullptr, guardian->getHpSlot());
    EXPECT_FLOAT_EQ(0, guardian->getHpSlot()->rotation());
    frames(8);
    ASSERT_NE(nullptr, guardian->getCurrentAction());
    EXPECT_EQ(kFActionAttack, guardian->getCurrentAction()->getTypeCode());
}
