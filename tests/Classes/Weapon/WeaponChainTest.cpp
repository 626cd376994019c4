// Chain weapons in a headless battle: the jumps from a hit unit to the nearest enemies with
// falling damage, the one core and one giant point a chain may reach, shields on the way,
// and the chain from a point that examines only the first entries of the unit list.
#include <algorithm>

#include "Components/Move.h"
#include "WeaponFixture.h"

namespace {

using namespace weapontest;

class WeaponChainTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        TypeSpec spec;
        spec.name = "arc01";
        spec.orbit = kWeaponOrbitTrack;
        spec.speedMode = kWeaponSpeedConstant;
        spec.initSpeed = spec.maxSpeed = 400;
        spec.chain = "arc";
        arc = weaponType(spec);
        shooterType = type("zapper", kFighterBloodS, kFighterCanAttack);
        shooterType->getLevel(1)->chains = 3;
        shooter = fighter(shooterType, 0, eng::Vec2(300, 100));
    }
    // Homing from the shooter at the target; the chains of the shooter's level.
    Weapon* zap(GameObj* target, float power) {
        float angle = 0;
        return factory().launchWeapon(arc, shooter, target, shooter->position(), &angle, power, 0, 3000);
    }
    size_t count(const std::string& sound) {
        std::vector<std::string> all = sounds();
        return static_cast<size_t>(std::count(all.begin(), all.end(), sound));
    }

    WeaponType* arc = nullptr;
    FighterType* shooterType = nullptr;
    ProbeFighter* shooter = nullptr;
};

TEST_F(WeaponChainTest, AHitJumpsToTheNearestEnemiesLosingAThirdEachTime) {
    ProbeUnit* target = unit(1, eng::Vec2(300, 600));
    // Listed out of distance order on purpose.
    ProbeUnit* fourth = unit(1, eng::Vec2(300, 720));
    ProbeUnit* second = unit(1, eng::Vec2(300, 660));
    ProbeUnit* first = unit(1, eng::Vec2(330, 600));
    ProbeUnit* fifth = unit(1, eng::Vec2(150, 600));
    ProbeUnit* third = unit(1, eng::Vec2(210, 600));
    ProbeUnit* own = unit(0, eng::Vec2(310, 610));
    ProbeUnit* beyond = unit(1, eng::Vec2(300, 950));
    eng::Retained<Weapon> shot(zap(target, 100));
    ASSERT_TRUE(shot);
    EXPECT_EQ(3, shot->getChains());
    runUntilGone(shot.get());

    EXPECT_EQ(std::vector<int>{100}, target->lost);
    EXPECT_EQ(std::vector<int>{70}, first->lost);
    EXPECT_EQ(std::vector<int>{49}, second->lost);
    EXPECT_EQ(std::vector<int>{34}, third->lost);
    EXPECT_TRUE(fourth->lost.empty()) << "three links";
    EXPECT_TRUE(fifth->lost.empty());
    EXPECT_TRUE(own->lost.empty());
    EXPECT_TRUE(beyond->lost.empty()) << "beyond half the map's width";

    // Each link is drawn from where it lands back to where it came from.
    std::vector<VDAnimation*> links = playing("magnetic");
    ASSERT_EQ(3u, links.size());
    VDAnimation* link = nullptr;
    for (VDAnimation* l : links)
        if (l->node->position() == first->position()) link = l;
    ASSERT_NE(nullptr, link);
    eng::Node* arcNode = link->node.get();
    EXPECT_EQ(eng::Vec2(0.5f, 0), arcNode->anchorPoint());
    EXPECT_EQ(45, arcNode->zOrder());
    EXPECT_FLOAT_EQ(-90, arcNode->rotation()) << "pointing at the hit unit";
    EXPECT_FLOAT_EQ(30 / arcNode->contentSize().height, arcNode->scaleY());

    // A chain weapon's blasts are not enlarged; the hit and the first link sound.
    for (VDAnimation* blast : playing("bullet")) EXPECT_FLOAT_EQ(1, blast->node->scaleX());
    EXPECT_EQ(4u, playing("bullet").size());
    EXPECT_EQ(2u, count("Sounds/sound_magnetic_explode.mp3"));
}

TEST_F(WeaponChainTest, WithoutLinksOfItsOwnAChainWeaponMakesOne) {
    shooterType->getLevel(1)->chains = 0;
    ProbeUnit* target = unit(1, eng::Vec2(300, 600));
    ProbeUnit* near = unit(1, eng::Vec2(320, 600));
    ProbeUnit* next = unit(1, eng::Vec2(340, 600));
    eng::Retained<Weapon> shot(zap(target, 100));
    EXPECT_EQ(0, shot->getChains());
    runUntilGone(shot.get());
    EXPECT_EQ(std::vector<int>{70}, near->lost);
    EXPECT_TRUE(next->lost.empty());
    EXPECT_EQ(1, shot->getChains());
}

TEST_F(WeaponChainTest, OfCoresAndGiantPointsOnlyTheFirstOfEachIsReached) {
    ProbeUnit* target = unit(1, eng::Vec2(300, 600));
    ProbeUnit* point = unit(1, eng::Vec2(300, 640), 100, GameObj::kKindGiantPoint);
    ProbeUnit* core = unit(1, eng::Vec2(300, 700), 100, GameObj::kKindCore);
    ProbeUnit* secondPoint = unit(1, eng::Vec2(300, 620), 100, GameObj::kKindGiantPoint);
    ProbeUnit* secondCore = unit(1, eng::Vec2(300, 610), 100, GameObj::kKindCore);
    eng::Retained<Weapon> shot(zap(target, 100));
    runUntilGone(shot.get());
    EXPECT_EQ(std::vector<int>{70}, point->lost) << "the first listed, though not the nearest";
    EXPECT_EQ(std::vector<int>{49}, core->lost);
    EXPECT_TRUE(secondPoint->lost.empty());
    EXPECT_TRUE(secondCore->lost.empty());
}

TEST_F(WeaponChainTest, AShieldTakesTheLinkAndAnEndedFlightChainsFromItsPoint) {
    ProbeUnit* target = unit(1, eng::Vec2(300, 600));
    ProbeUnit* guarded = unit(1, eng::Vec2(380, 600));   // its shield clear of the flight
    ShieldAttack* shield = shieldOn(guarded, 100, 50);
    eng::Retained<Weapon> shot(zap(target, 100));
    runUntilGone(shot.get());
    EXPECT_EQ(30, shield->getArmor());
    EXPECT_TRUE(guarded->lost.empty());

    // A homing chain weapon that loses its target and ends its flight chains from where it
    // ended, over the first chains + 1 entries of the list only: the shooter, the shielded
    // unit far away, the lost target and one of the shooter's side; the fifth is not examined.
    run(0.5f);   // the dead target leaves the list
    ASSERT_EQ(2u, world->getAllUnits().size());
    ProbeUnit* doomed = unit(1, eng::Vec2(100, 1200));
    unit(0, eng::Vec2(500, 1500));
    ProbeUnit* listedLate = unit(1, eng::Vec2(120, 1200));
    eng::Retained<Weapon> lost(zap(doomed, 100));
    run(0.3f);
    doomed->setHp(0);   // dead, but left in its place in the list
    runUntilGone(lost.get());
    ASSERT_EQ(listedLate, world->getAllUnits()[4]);
    EXPECT_TRUE(listedLate->lost.empty()) << "index 4 is not examined";
}

} // namespace
