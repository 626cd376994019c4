// Making units: where fighters start and where their launch takes them, the black hole
// the endless enemy comes through, the guardian round trip (select a slot, tap a cell,
// the build, the transporter, the landing) with its queue, enemy guards and the giant.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "Classes/Model/TestDataLoader.h"
#include "Game/BuildQueueDisplay.h"
#include "Game/FighterBuildTimer.h"
#include "Game/FighterSlot.h"
#include "Game/LandRequest.h"
#include "GameObject/FActions/FAction.h"
#include "GameObject/AllyBase.h"
#include "GameObject/BaseFacility.h"
#include "GameObject/BlackHole.h"
#include "GameObject/Giant.h"
#include "GameObject/GiantPoint.h"
#include "GameObject/GiantType.h"
#include "GameObject/Transporter.h"
#include "Layers/MapLayer.h"
#include "RulesFixture.h"
#include "engine/base/Log.h"

using namespace battletest;
using namespace rulestest;

namespace {

// A build-queue display that counts what the test says is active.
class CountingQueue : public BuildQueueDisplay {
public:
    // Each added slot raises the total. The count for a single slot is always 0, so only the total
    // can make the queue look full.
    void addBuildSlot(FighterBuildTimer*) override { ++active; }
    void onBuildTimerExpired(FighterBuildTimer*) override {}
    int getActiveSlots() const override { return active; }
    int getActiveSlots(const FighterSlot*) const override { return 0; }
    int active = 0;
};

class GameSpawnTest : public RulesTest {
protected:
    // Both sides get the same runway, x from 100 to 280 with its lower edge at y 50, which gives
    // the start positions checked below. The grid has to exist before any guardian can be placed
    // on a cell.
    void SetUp() override {
        RulesTest::SetUp();
        mapPtr->initGridMap();
        for (int side = 0; side < 2; ++side) mapPtr->getOrCreateBaseConfig(side)->launchRect = eng::Rect(100, 50, 180, 120);
    }
    void TearDown() override {
        // A test may have set a display that lives on its own stack and is gone by now, so the
        // builder must let go of the pointer before the base teardown.
        world->getBuilder().setDisplay(nullptr);
        RulesTest::TearDown();
    }
    // A registered fighter type of the class (the fighter registry holds it).
    FighterType* registered(const std::string& name, int cls, int id = 0) {
        // The registry takes ownership through the move, and callers get back a plain pointer. The
        // id matters only for lookups by number and stays 0 where a test goes by name.
        auto t = makeType(name, cls, kFighterCanMove | kFighterCanAttack);
        t->id = id;
        t->getLevel(1)->buildTime = 1000;
        return gFighterManager.addFighterType(std::move(t), FighterManager::Origin::Battle);
    }
    FighterSlot* guardianSlot() {
        auto* slot = new FighterSlot();
        slot->setType(registered("guard", kFighterGuardian, 81), 1, world);
        // Two free builds let the tests tell a placement from a refusal: a placed guardian leaves
        // 1, a refused one leaves 2.
        slot->setFreeBuilds(2);
        GameTestAccess::slots(*world).push_back(slot);
        return slot;
    }
    GridMap* grid() { return mapPtr->getGridMap(); }
};

TEST_F(GameSpawnTest, LaunchesStartOnTheRunwayAndLeaveItBySideAndDistance) {
    gDecelerateDistance = 20;
    // The start x varies along the runway, so it is drawn many times with the sides taking turns.
    // It lies from 100 up to but not including 280, which is 100 plus the width of 180.
    for (int i = 0; i < 200; ++i) {
        eng::Vec2 start = GameTestAccess::launchStart(*world, i % 2);
        EXPECT_GE(start.x, 100);
        EXPECT_LT(start.x, 280);
        EXPECT_EQ(start.y, 50);
    }
    // The own target lies 20 squared plus the runway's height above the start, the enemy's below.
    EXPECT_FLOAT_EQ(GameTestAccess::launchDistance(*world, 0), 520);
    // With a decelerate distance of 20 and a runway 120 high, 20 * 20 + 120 gives 520. The
    // distance has no sign, so both sides get the same number.
    EXPECT_FLOAT_EQ(GameTestAccess::launchDistance(*world, 1), 520);
}

TEST_F(GameSpawnTest, FightersStartWhereTheirSideBegins) {
    registered("a", kFighterBloodA);
    gFighterPosXLeft = 20;
    // Without a given position, side 0 starts at the bottom edge and side 1 at the top, turned by
    // 180. The last argument is false here, so the fighter is made but not entered in the unit
    // lists.
    for (int i = 0; i < 100; ++i) {
        int side = i % 2;
        Fighter* f = world->createFighter("a", 1, side, nullptr, false);
        ASSERT_NE(f, nullptr);
        EXPECT_GE(f->position().x, 20);
        EXPECT_LT(f->position().x, 620);
        EXPECT_EQ(f->position().y, side == 1 ? kMapSize.height : 0);
        EXPECT_EQ(f->rotation(), side == 1 ? 180 : 0);
        EXPECT_FALSE(world->getAllUnits().contains(f));
    }
    // A given position replaces the drawn one exactly, and true as the last argument enters the
    // fighter in the lists.
    eng::Vec2 at(33, 44);
    Fighter* placed = world->createFighter("a", 1, 0, &at, true);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->position(), at);
    EXPECT_TRUE(world->getAllUnits().contains(placed));

    // The point passed to createAlly is not where the fighter starts. It begins on the runway and
    // gets a launch action.
    Fighter* ally = world->createAlly("a", 1, at, true);
    ASSERT_NE(ally, nullptr);
    EXPECT_GE(ally->position().x, 100);
    EXPECT_EQ(ally->position().y, 50);
    // A fighter without an action gives 0, so the check fails instead of reading through a null
    // pointer.
    EXPECT_EQ(ally->getCurrentAction() ? ally->getCurrentAction()->getTypeCode() : 0, kFActionLaunch);
    Fighter* enemy = world->createEnemy("a", 1);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->rotation(), 180);
    // The enemy also starts on its runway. Its y is 50 like the ally's only because SetUp gave
    // both sides the same rectangle.
    EXPECT_EQ(enemy->position().y, 50);
}

TEST_F(GameSpawnTest, WhatCannotBeMadeIsRefusedWithItsReason) {
    const struct {
        const char* line;
        // Each creation is kept as a function so that it runs inside the loop, under a log capture
        // of its own.
        std::function<Fighter*()> make;
    } cases[] = {
        {"Assert failed: fighter name null", [this] { return world->createFighter(nullptr, 1, 0, nullptr, true); }},
        {"Assert failed: can't find this fighter", [this] { return world->createFighter("nobody", 1, 0, nullptr, true); }},
        {"Assert failed: can't find fighter type ", [this] { return world->createFighter(3, 0, nullptr, true); }},
        {"Assert failed: can't find fighter type ", [this] { return world->createEnemy(0); }},
    };
    for (const auto& c : cases) {
        eng::LogCapture log;
        EXPECT_EQ(c.make(), nullptr);
        EXPECT_TRUE(log.contains(c.line)) << c.line;
    }
    EXPECT_TRUE(world->getAllUnits().empty());
    // The map is taken away last, since the cases above need it to get as far as the name and type
    // lookups.
    GameTestAccess::setMap(*world, nullptr);
    eng::LogCapture log;
    EXPECT_EQ(world->createEnemy(1), nullptr);
    EXPECT_TRUE(log.contains("Assert failed: map not ready"));
}

// The hole with the fewest fighters still warping is chosen, and a tie goes to the one registered
// first. Counts of 3 and 2 pick the second hole, 3 and 3 the first.
TEST_F(GameSpawnTest, TheEndlessEnemyComesThroughTheFreestBlackHole) {
    const struct {
        int first, second;
        int chosen;
    } cases[] = {{3, 3, 0}, {3, 2, 1}, {0, 0, 0}, {1, 0, 1}};
    FighterType* t = type("warper", kFighterBloodA, 0);
    for (const auto& c : cases) {
        BlackHole* holes[2] = {BlackHole::create(), BlackHole::create()};
        // This array keeps a reference to both holes, so they can still be taken off their parent
        // after purgeGame has dropped the world's list.
        eng::RefArray<BlackHole> kept;
        for (int h = 0; h < 2; ++h) {
            kept.push(holes[h]);
            world->registerBlackHole(holes[h]);
            for (int n = 0; n < (h == 0 ? c.first : c.second); ++n)
                holes[h]->warpFighter(ProbeFighter::make(t, 1, eng::Vec2(0, 0)));
        }
        EXPECT_EQ(world->queryFreeBlackHole(), holes[c.chosen]) << c.first << " " << c.second;
        // Emptying the world's list lets the next row start with just its own two holes. After the
        // last row there are none left, and the query answers null.
        world->purgeGame();
        for (BlackHole* hole : holes) hole->removeFromParent();
    }
    EXPECT_EQ(world->queryFreeBlackHole(), nullptr);
}

TEST_F(GameSpawnTest, ABlackHoleTurnsAndGrowsItsFightersToFullSize) {
    BlackHole* hole = BlackHole::create();
    world->registerBlackHole(hole);
    FighterType* t = type("warper", kFighterBloodA, 0);
    ProbeFighter* f = ProbeFighter::make(t, 1, eng::Vec2(0, 0));
    hole->warpFighter(f);
    // The scale is set to 0 after the fighter enters the hole, so that the growth is measured from
    // nothing.
    f->setScale(0);
    // At 32 frames a second, 16 frames give a scale of 0.5 and a turn of 10 degrees, so full size
    // takes one second.
    frames(16);   // half a second
    EXPECT_FLOAT_EQ(f->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(hole->rotation(), 10);
    // This makes 33 frames, one past the full second. The scale stops at 1 and the hole lets the
    // fighter go.
    frames(17);
    EXPECT_FLOAT_EQ(f->scaleX(), 1);
    EXPECT_EQ(hole->warpingCount(), 0u);
}

// One tap has several results that must agree: a request in the queue, a marker on the cell, a
// code in the grid, a running build timer, and a selection that is used up.
TEST_F(GameSpawnTest, TappingACellQueuesTheGuardianThere) {
    FighterSlot* slot = guardianSlot();
    world->onSelectSlot(slot);
    ASSERT_EQ(world->getSelectedSlot(), slot);
    world->onGuardianLocationSet(eng::Vec2(3, 4));
    EXPECT_EQ(world->getSelectedSlot(), nullptr);
    ASSERT_EQ(world->getLandRequests().size(), 1u);
    LandRequest* request = world->getLandRequests()[0];
    EXPECT_EQ(request->slot, slot);
    EXPECT_EQ(request->cell, eng::Vec2(3, 4));
    EXPECT_FALSE(request->taken);
    ASSERT_TRUE(request->marker);
    EXPECT_EQ(request->marker->position(), grid()->getGlobalGridCenter(3, 4));
    EXPECT_EQ(request->marker->parent(), layer->getElementLayer());
    // The marker runs on the battle's own scheduler, the same one that drives the units.
    EXPECT_EQ(request->marker->scheduler(), scheduler);
    EXPECT_EQ(grid()->getCode(3, 4), GridMap::kCellLandingRequest);
    EXPECT_EQ(world->getBuilder().runningTimers().size(), 1u);
    EXPECT_EQ(slot->getFreeBuilds(), 1) << "the first guardians are free";
    EXPECT_EQ(world->getTopGuardian(), request);
}

TEST_F(GameSpawnTest, LandingRequestsKeepTheirOrderAndCancelOnlyTheirCell) {
    FighterSlot* slot = guardianSlot();
    world->onSelectSlot(slot);
    world->onGuardianLocationSet(eng::Vec2(3, 4));
    frames(5);   // past the cooldown
    world->onSelectSlot(slot);
    world->onGuardianLocationSet(eng::Vec2(3, 5));
    ASSERT_EQ(world->getLandRequests().size(), 2u);
    LandRequest* first = world->getLandRequests()[0];
    LandRequest* second = world->getLandRequests()[1];
    EXPECT_EQ(first->cell, eng::Vec2(3, 4));
    // The extra reference keeps the marker alive through the cancel, so its parent can still be
    // read afterwards.
    eng::Retained<eng::Node> marker(second->marker.get());
    // A taken request stays in the queue but is no longer offered, so the second one comes to the
    // top.
    first->taken = true;
    EXPECT_EQ(world->getTopGuardian(), second) << "the first not yet taken";

    // Cancelling removes the request, sets its cell's code back to 0 and takes its marker off the
    // map. The other request and its cell are left as they were.
    world->cancelLandRequest(second);
    EXPECT_EQ(world->getLandRequests().size(), 1u);
    EXPECT_EQ(world->getLandRequests()[0], first);
    EXPECT_EQ(grid()->getCode(3, 5), 0);
    EXPECT_EQ(grid()->getCode(3, 4), GridMap::kCellLandingRequest);
    EXPECT_EQ(marker->parent(), nullptr);

    // This request was never queued. Taking it out must change nothing, even though other requests
    // are waiting.
    LandRequest stranger;
    world->dequeueGuardianReq(&stranger);
    EXPECT_EQ(world->getLandRequests().size(), 1u);
    eng::LogCapture log;
    world->cancelLandRequest(nullptr);
    EXPECT_TRUE(log.containsSubstring("function:cancelLandRequest"));
    world->clearGuardianQueue();
    EXPECT_TRUE(world->getLandRequests().empty());
}

TEST_F(GameSpawnTest, ACellTappedWithAFullQueuePlacesNothing) {
    CountingQueue queue;
    // Eight active builds count as a full queue. The tap is then refused before anything is spent
    // or marked: no request, no grid code, no timer, and both free builds are left.
    queue.active = 8;
    world->getBuilder().setDisplay(&queue);
    FighterSlot* slot = guardianSlot();
    world->onSelectSlot(slot);
    world->onGuardianLocationSet(eng::Vec2(2, 2));
    EXPECT_EQ(world->getSelectedSlot(), nullptr) << "the selection goes all the same";
    EXPECT_TRUE(world->getLandRequests().empty());
    EXPECT_EQ(grid()->getCode(2, 2), 0);
    EXPECT_EQ(slot->getFreeBuilds(), 2);
    EXPECT_TRUE(world->getBuilder().runningTimers().empty());
}

TEST_F(GameSpawnTest, OnlyGuardianSlotsAreSelectedForPlacement) {
    auto* attacker = new FighterSlot();
    attacker->setType(type("a", kFighterBloodA, 0), 1, world);
    GameTestAccess::slots(*world).push_back(attacker);
    FighterSlot* guardian = guardianSlot();
    world->onSelectSlot(guardian);
    // Choosing an attacker drops the guardian selected before it. The tap that follows therefore
    // finds no selection, and it only logs and leaves the cell empty.
    world->onSelectSlot(attacker);
    EXPECT_EQ(world->getSelectedSlot(), nullptr);
    eng::LogCapture log;
    world->onGuardianLocationSet(eng::Vec2(1, 1));
    EXPECT_TRUE(log.contains("Assert failed: Guardian Slot Not Selected!"));
    EXPECT_EQ(grid()->getCode(1, 1), 0);

    // The tutorial asks for slot 5.
    for (int i = 0; i < 2; ++i) {
        // The bar holds an attacker and a guardian already. Two fillers make four, so the next
        // guardian becomes slot 5, and popGuardBuild must pick that one and not the guardian in
        // slot 2.
        auto* filler = new FighterSlot();
        filler->setType(type("f" + std::to_string(i), kFighterBloodA, 0), 1, world);
        GameTestAccess::slots(*world).push_back(filler);
    }
    FighterSlot* fifth = guardianSlot();
    world->popGuardBuild();
    EXPECT_EQ(world->getSelectedSlot(), fifth);
}

TEST_F(GameSpawnTest, AGuardianIsCarriedToItsCellAndLanded) {
    // The own station as the map view places it, then its runway in map space.
    BaseConfig* config = mapPtr->getBaseConfig(0);
    // The hit points go into the config first, because the station is created from it.
    config->maxHp = 100;
    AllyBase* station = AllyBase::create(config);
    ASSERT_NE(station, nullptr);
    // With the anchor at (0, 0) the station's position is its lower left corner, so the runway
    // corner (100, 50) becomes (100, 186) in map space.
    station->setAnchorPoint(eng::Vec2(0, 0));
    station->setPosition(eng::Vec2(0, 136));
    layer->getElementLayer()->addChild(station, 40);
    world->setStation(0, station);
    // The station must be placed and registered before this call, which works out the runway from
    // where the station stands.
    world->initRunwayPosition();
    FighterSlot* slot = guardianSlot();
    world->onSelectSlot(slot);
    world->onGuardianLocationSet(eng::Vec2(3, 4));
    LandRequest* request = world->getLandRequests()[0];
    // 640 frames are 20 seconds of battle, enough for the whole round trip.
    frames(32 * 20);   // the build, the doors, the flight
    EXPECT_TRUE(world->getLandRequests().empty()) << "landed";
    Fighter* guardian = nullptr;
    // The own units can include objects other than fighters, so the kind is checked before the
    // cast.
    for (GameObj* obj : world->getOwnUnits())
        if (obj->getKind() == GameObj::kKindFighter) guardian = static_cast<Fighter*>(obj);
    ASSERT_NE(guardian, nullptr);
    EXPECT_EQ(guardian->position(), grid()->getGlobalGridCenter(3, 4));
    EXPECT_EQ(guardian->getAnchorCell(), eng::Vec2(3, 4));
    // The whole trip, with the transporter coming and going, must not count as a kill.
    EXPECT_EQ(gGameJudge->kills, 0u);
    (void)request;
}

// An enemy guard skips the queue and the flight: it is put on its cell at once, and the grid marks
// the cell with a code of its own. An id that is not registered gives null.
TEST_F(GameSpawnTest, EnemyGuardsStandOnTheirCells) {
    registered("guard", kFighterGuardian, 160);
    Fighter* guard = world->putEnemyGuard(160, eng::Vec2(2, 17));
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->getSide(), 1);
    EXPECT_EQ(guard->position(), grid()->getGlobalGridCenter(2, 17));
    EXPECT_EQ(guard->getAnchorCell(), eng::Vec2(2, 17));
    EXPECT_EQ(grid()->getCode(2, 17), GridMap::kCellEnemyGuard);
    EXPECT_TRUE(world->getEnemyUnits().contains(guard));
    EXPECT_EQ(world->putEnemyGuard(999, eng::Vec2(1, 1)), nullptr);
}

TEST_F(GameSpawnTest, LaunchedUnitsGoAboveTheRest) {
    ProbeUnit* u = unit(0, eng::Vec2(100, 100));
    // The unit goes in at the normal unit height, so the value read after onPostLaunch shows the
    // raise.
    layer->getElementLayer()->addChild(u, Game::kUnitZ);
    world->onPostLaunch(u);
    EXPECT_EQ(u->zOrder(), 45);
}

// Each half removes one of the two things a giant needs: first the type is there but the map names
// no boss, then a boss is named but the type is null.
TEST_F(GameSpawnTest, NoGiantWithoutABossOnTheMap) {
    gFighterManager.addGiantType(std::make_unique<GiantType>());
    mapPtr->boss = "";
    world->launchGiant();
    EXPECT_EQ(world->getGiant(), nullptr);
    mapPtr->boss = "giant";
    gFighterManager.addGiantType(nullptr);
    world->launchGiant();
    EXPECT_EQ(world->getGiant(), nullptr) << "no giant type loaded";
}

TEST_F(GameSpawnTest, TheGiantEntersAboveTheMapWithItsPointsRegistered) {
    // Only the giant's own data file is put in the package, as this test loads nothing else from
    // it.
    scrambledPackage({"Units/giant1"});
    ASSERT_TRUE(testDataLoader().loadGiant("giant1")) << "a giant of the package";
    mapPtr->boss = "giant1";
    world->launchGiant();
    Giant* giant = world->getGiant();
    ASSERT_NE(giant, nullptr);
    // The giant starts 100 above the top edge of the map, turned by 180 like other enemies.
    EXPECT_EQ(giant->position(), eng::Vec2(320, kMapSize.height + 100));
    EXPECT_EQ(giant->rotation(), 180);
    // Its parent is the map layer itself, while the guardian's marker and the launched units sit
    // in the element layer.
    EXPECT_EQ(giant->parent(), layer->getMapLayer());
    EXPECT_EQ(giant->zOrder(), 17);
    EXPECT_EQ(giant->scheduler(), scheduler);
    // Each hit point is entered as an enemy unit in its own right, and the core point is also
    // checked for its mini figure.
    for (GiantPoint* point : giant->getHitPoints()) EXPECT_TRUE(world->getEnemyUnits().contains(point));
    EXPECT_TRUE(world->getAllUnits().contains(giant->getCorePoint()));
    EXPECT_NE(giant->getCorePoint()->getMiniFigure(), nullptr);
}

} // namespace
