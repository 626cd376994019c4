// Transporters: what a new one is, the airscrew fading as it spins, the take-off line,
// the flight from the station's doors to the chosen cell and the landing, and a
// transporter ended before it arrives.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "Game/LandRequest.h"
#include "GameObject/FighterHpSlot.h"
#include "GameObject/Transporter.h"
#include "Map/GridMap.h"
#include "UnitsFixture.h"

using namespace battletest;
using namespace unitstest;

namespace {

// Opens the protected spin, airscrew and hp bar to the tests. A transporter made here can be cast
// back to this class later, which the flight tests do to reach the bar.
class SeenTransporter : public Transporter {
public:
    static SeenTransporter* make(int side) {
        auto* t = new SeenTransporter();
        EXPECT_TRUE(t->init(side));
        t->autorelease();
        return t;
    }
    // Sets the spin directly and refreshes the airscrew, so opacity can be checked for any speed
    // without running frames.
    void setSpin(float spin) {
        spin_ = spin;
        airscrewPhantom();
    }
    eng::Sprite* airscrew() const { return airscrew_; }
    FighterHpSlot* hpSlot() const { return hpSlot_.get(); }
};

constexpr float kDegToRad = 3.14159265f / 180;

} // namespace

class TransporterTest : public UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        // The grid has to exist before a cell can be turned into a map position, which cellCentre
        // does.
        mapPtr->initGridMap();
        station = ownStation();
        request.cell = eng::Vec2(3, 2);
    }

    eng::Vec2 cellCentre(eng::Vec2 cell) const {
        return mapPtr->getGridMap()->getGlobalGridCenter(static_cast<int>(cell.x), static_cast<int>(cell.y));
    }

    // Made as the world makes one for a finished guardian: at the runway's bottom edge,
    // carrying the guardian for the request.
    SeenTransporter* loaded(float along = 0.5f) {
        // The request is a member of the fixture and is handed over by address, so it outlives the
        // transporter's use of it. Tests that want another cell set request.cell before calling
        // this. The guardian is held weakly, leaving the transporter as its keeper once the pool
        // is drained.
        SeenTransporter* t = SeenTransporter::make(0);
        const eng::Rect& runway = mapPtr->getBaseConfig(0)->launchRect;
        t->setPosition(eng::Vec2(runway.origin.x + along * runway.size.width, runway.origin.y));
        guardian = ProbeFighter::make(guardianType, 0, eng::Vec2());
        t->shipUnit(guardian.get(), &request);
        return t;
    }

    AllyBase* station = nullptr;
    LandRequest request;
    FighterType* guardianType = type("guardian", kFighterGuardian, kFighterCanAttack);
    UnitRef<Fighter> guardian;
};

TEST_F(TransporterTest, ANewTransporterIsAnUntargetableCarrierWithoutEnd) {
    SeenTransporter* t = SeenTransporter::make(0);
    EXPECT_EQ(t->getKind(), GameObj::kKindTransporter);
    EXPECT_EQ(t->getSide(), 0);
    EXPECT_EQ(t->getHomeSide(), 0);
    // Hp is unsigned and the maximum is signed, so the largest int is the highest value both can
    // show.
    EXPECT_EQ(t->getHp(), static_cast<unsigned>(INT_MAX));
    EXPECT_EQ(t->getMaxHp(), INT_MAX);
    EXPECT_FLOAT_EQ(t->getMaxSpeed(), 100);
    EXPECT_EQ(t->getLaunchState(), GameObj::kLaunchIdle);
    EXPECT_TRUE(t->isMovable());
    EXPECT_FALSE(t->isTargetable());
    EXPECT_FALSE(t->hasMode(GameObj::kModeAttacker | GameObj::kModeGatherer));
    EXPECT_TRUE(t->isAlive());
    eng::Size body = imageSize("Fighters/transporter.png");
    // The body used for the unit is 90 percent of the packaged image in each direction, not the
    // full picture.
    EXPECT_FLOAT_EQ(t->getBodySize().width, body.width * 0.9f);
    EXPECT_FLOAT_EQ(t->getBodySize().height, body.height * 0.9f);
    EXPECT_EQ(t->airscrew()->position(), eng::Vec2(38, 57));
    EXPECT_EQ(t->airscrew()->opacity(), 255);

    // The shield skill passes transporters by.
    t->openShield(80);
    EXPECT_TRUE(world->getShields().empty());
}

TEST_F(TransporterTest, TheAirscrewFadesAsItSpinsFaster) {
    SeenTransporter* t = SeenTransporter::make(0);
    struct Case {
        float spin;
        int opacity;
    };
    // Up to 360 degrees a second the airscrew is opaque; from there to 720 it loses 75 steps
    // evenly, with fractions cut off. At 540 that is 255 - 75 * 180 / 360 = 217.5, giving 217, and
    // at 400 it is 246.67, giving 246.
    for (Case c : {Case{0, 255}, Case{360, 255}, Case{540, 217}, Case{720, 180}, Case{400, 246}}) {
        t->setSpin(c.spin);
        EXPECT_EQ(t->airscrew()->opacity(), c.opacity) << c.spin;
    }
}

TEST_F(TransporterTest, TheAirscrewTakesSevenSecondsToSpinUp) {
    request.cell = eng::Vec2(3, 14);   // far enough to fly for more than 7.2 s
    SeenTransporter* t = loaded();
    // Registering it directly skips the station's doors, so the spin-up begins with takeOff and
    // the frame counts start from there.
    world->registerGameObj(t);
    t->takeOff();
    // 115 updates of 3.125 reach 359.375, one short of the speed where fading starts. After 230
    // the spin is 718.75, and the 231st would give 721.875 but is held at 720.
    frames(115);
    EXPECT_LT(t->getSpin(), 360);
    EXPECT_EQ(t->airscrew()->opacity(), 255);
    frames(115);
    EXPECT_LT(t->getSpin(), 720);
    frames(1);   // 231 updates of 100/32 degrees a second
    EXPECT_FLOAT_EQ(t->getSpin(), 720);
    EXPECT_EQ(t->airscrew()->opacity(), 180);
    EXPECT_FLOAT_EQ(t->getSpeed(), 100);
}

TEST_F(TransporterTest, TakeOffAimsWhereTheLineToTheCellCrossesTheRunway) {
    const float line = runwayLine(0);
    struct Case {
        eng::Vec2 cell;
        eng::Vec2 from;
    };
    const eng::Vec2 below = cellCentre(eng::Vec2(3, 2));
    const Case cases[] = {
        {eng::Vec2(3, 2), eng::Vec2(below.x, 250)},          // straight below: up the runway
        {eng::Vec2(6, 5), eng::Vec2(250, 250)},
        {eng::Vec2(1, 1), eng::Vec2(400, 260)},
        {eng::Vec2(2, 1), eng::Vec2(420, below.y - 50)},     // level with the cell: its x
    };
    for (const Case& c : cases) {
        request.cell = c.cell;
        SeenTransporter* t = loaded();
        t->setPosition(c.from);
        eng::Vec2 centre = cellCentre(c.cell);
        // The start is put exactly level with the cell, replacing the table's height. A line
        // between two points of equal height never crosses the runway line, and working out its
        // slope would divide by zero.
        if (c.cell == eng::Vec2(2, 1)) t->setPosition(eng::Vec2(420, centre.y));
        eng::Vec2 p = t->position();
        t->takeOff();
        EXPECT_EQ(t->getLaunchState(), GameObj::kLaunching);
        EXPECT_FLOAT_EQ(t->getTarget().y, line);
        // The fraction of the height covered when the runway line is reached, (line - p.y) /
        // (centre.y - p.y), is applied to the sideways distance. When start and cell share an x,
        // that distance is 0 and the target is straight ahead.
        float x = p.y == centre.y ? centre.x : p.x + (line - p.y) * (centre.x - p.x) / (centre.y - p.y);
        EXPECT_FLOAT_EQ(t->getTarget().x, x) << c.cell.x << "," << c.cell.y;
        // Guards against an infinite or undefined x, since a comparison with NaN is false as well.
        EXPECT_LT(std::fabs(t->getTarget().x), FLT_MAX);
    }
    EXPECT_FLOAT_EQ(loaded()->getTarget().x, 0) << "a transporter not yet taken off has no target";
}

TEST_F(TransporterTest, CarriesItsGuardianFromTheDoorsToTheCellAndLands) {
    UnitRef<Transporter> t = loaded();
    EventLog observer;
    t->addObserver(&observer);
    // As with fighters, 0 means the doors are not open yet. The caller then has to set the waiting
    // state itself.
    ASSERT_EQ(station->launchTransporter(t.get()), 0);
    t->setWaitState();   // what the world does with a 0
    EXPECT_EQ(t->getLaunchState(), GameObj::kLaunchWaiting);
    // The doors need 48 frames to open, so after 47 the transporter is still outside the world's
    // units.
    frames(47);
    EXPECT_FALSE(world->getAllUnits().contains(t.get()));
    frames(1);
    ASSERT_TRUE(world->getOwnUnits().contains(t.get()));
    EXPECT_EQ(t->getLaunchState(), GameObj::kLaunching);
    // The minimap figure and the hp bar are there once the transporter is registered; both are
    // taken away again at the landing.
    EXPECT_NE(t->getMiniFigure(), nullptr);
    FighterHpSlot* bar = static_cast<SeenTransporter*>(t.get())->hpSlot();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parent(), layer->getHpLayer());

    const float line = runwayLine(0);
    const eng::Vec2 centre = cellCentre(request.cell);
    // Distance from the middle of the body to the bar: half the body height plus a gap of 12.
    const float h = t->getBodySize().height / 2 + 12;
    // Crossing the runway line changes launching to flying. From then on the transporter can be
    // targeted and heads for the cell instead of the point on the line.
    int passed = framesUntil([&] { return t->getLaunchState() == GameObj::kLaunchFlying; }, 32 * 20);
    ASSERT_GT(passed, 0);
    EXPECT_NEAR(t->position().y, line, 5);
    EXPECT_TRUE(t->isTargetable());
    EXPECT_EQ(t->getTarget(), centre);

    int flown = framesUntil(
        [&] {
            // The bar stays below the body whichever way it turns.
            float r = t->rotation() * kDegToRad;
            // The offset (0, -h) turns with the body. Unrotated, the bar is straight below; at 90
            // degrees it sits at (-h, 0), to the left on the map.
            eng::Vec2 expected = t->position() + eng::Vec2(-h * std::sin(r), -h * std::cos(r));
            EXPECT_NEAR(bar->position().x, expected.x, 1e-2);
            EXPECT_NEAR(bar->position().y, expected.y, 1e-2);
            EXPECT_FLOAT_EQ(bar->rotation(), t->rotation());
            return t->getLaunchState() == GameObj::kLaunchIdle;
        },
        32 * 30);
    ASSERT_GT(flown, 0);
    // The comparison is exact: the landing puts the transporter on the centre itself, not just
    // within a step of it.
    EXPECT_EQ(t->position(), centre);
    EXPECT_EQ(t->getHp(), 0u);
    EXPECT_FALSE(t->isAlive());
    EXPECT_EQ(t->getRemovalCountdown(), GameObj::kRemovalUpdates - 1) << "counted once in the frame it landed";
    // A landing counts as the transporter's death for its observers. They are told once and then
    // dropped, so none is left registered with a dead unit.
    EXPECT_EQ(observer.count(UnitObserver::UnitKilled), 1);
    EXPECT_EQ(t->observerCount(), 0u);
    EXPECT_EQ(t->getMiniFigure(), nullptr);
    EXPECT_EQ(bar->parent(), nullptr);
    EXPECT_LT(t->getSpin(), 720) << "it spins down for the landing";
    frames(4);
    EXPECT_TRUE(t);
    frames(1);
    EXPECT_FALSE(t) << "swept six updates after it landed";
}

TEST_F(TransporterTest, TheWorldPutsTheGuardianOnItsCellAndTheDoorsClose) {
    Transporter* t = loaded();
    // The launch comes first and the waiting state second, the same order the world follows; the
    // doors then start the flight by themselves.
    station->launchTransporter(t);
    t->setWaitState();
    int passed = framesUntil([&] { return t->getLaunchState() == GameObj::kLaunchFlying; }, 32 * 20);
    ASSERT_GT(passed, 0);
    EXPECT_TRUE(station->getLaunchQueue().empty()) << "it left the queue at the runway line";
    EXPECT_EQ(t->zOrder(), 45);
    EXPECT_GT(framesUntil([&] { return station->getDoorState() == BaseFacility::kDoorClosing; }, 32 * 5), 0);
    ASSERT_GT(framesUntil([&] { return !t->isAlive(); }, 32 * 30), 0);
    // The guardian must outlive its carrier: at the landing it passes from the transporter to the
    // world, which places it and registers it on the own side.
    ASSERT_TRUE(guardian);
    EXPECT_TRUE(world->getOwnUnits().contains(guardian.get()));
    EXPECT_EQ(guardian->position(), cellCentre(request.cell));
    // The guardian is tied to the requested cell as well as standing at its centre.
    EXPECT_EQ(guardian->getAnchorCell(), request.cell);
    EXPECT_EQ(t->getCargo(), nullptr);
}

TEST_F(TransporterTest, EndedInFlightItGivesUpItsLandingAndItsGuardian) {
    UnitRef<Transporter> t = loaded();
    world->registerGameObj(t.get());
    t->takeOff();
    frames(40);
    ASSERT_TRUE(guardian);
    // Called between frames, so none of the removal updates is used up yet: the transporter
    // survives five frames and is gone after the sixth. In the landing test one was already
    // counted in the frame of the landing.
    t->selfTerminate();
    EXPECT_FALSE(t->isAlive());
    EXPECT_EQ(t->getCargo(), nullptr);
    EXPECT_EQ(t->getLandRequest(), nullptr);
    EXPECT_EQ(t->getMiniFigure(), nullptr);
    EXPECT_EQ(static_cast<SeenTransporter*>(t.get())->hpSlot(), nullptr);
    // The guardian was autoreleased when made, so the pool has to be emptied before its end can
    // show that the transporter let go of it.
    eng::AutoreleasePool::instance().drain();
    EXPECT_FALSE(guardian) << "nothing holds the guardian any more";
    eng::Vec2 at = t->position();
    frames(5);
    EXPECT_EQ(t->position(), at) << "a dead transporter flies no more";
    frames(1);
    EXPECT_FALSE(t);
}
