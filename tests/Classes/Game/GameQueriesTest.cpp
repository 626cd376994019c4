// The world's queries at their exact boundaries and ties, and its area effects: splash
// damage with its halving and push, skill splashes that hit one core per side, shields,
// splash and global heals.
#include <gtest/gtest.h>

#include <cmath>

#include "BattleFixture.h"
#include "GameObject/ShieldAttack.h"

using namespace battletest;

using GameQueriesTest = BattleTest;

TEST_F(GameQueriesTest, NearestTargetIsStrictlyWithinRangeAndTheFirstOfEquals) {
    const eng::Vec2 p(300, 500);
    ProbeUnit* atRange = unit(1, p + eng::Vec2(100, 0));
    EXPECT_EQ(world->searchNearestTarget(1, p, 100, false), nullptr);   // exactly 100 is out
    EXPECT_EQ(world->searchNearestTarget(1, p, 101, false), atRange);

    ProbeUnit* first = unit(1, p + eng::Vec2(0, 60));
    ProbeUnit* second = unit(1, p + eng::Vec2(-60, 0));   // as near as the first
    EXPECT_EQ(world->searchNearestTarget(1, p, 1000, false), first);
    first->setTargetable(false);
    EXPECT_EQ(world->searchNearestTarget(1, p, 1000, false), second);
    second->setAlive(false);
    EXPECT_EQ(world->searchNearestTarget(1, p, 1000, false), atRange);
    EXPECT_EQ(world->searchNearestTarget(0, p, 1000, false), nullptr);   // the other side's list

    ProbeUnit* core = unit(1, p + eng::Vec2(0, 300), 100, GameObj::kKindCore);
    EXPECT_EQ(world->searchNearestTarget(1, p, 1000, true), core);
}

TEST_F(GameQueriesTest, KillersNearAPointCountUpToTheRadiusItself) {
    FighterType* killer = type("killer", kFighterBloodA, kFighterCanAttack);
    FighterType* harmless = type("harmless", kFighterGatherer, kFighterCanGather);
    const eng::Vec2 p(320, 1000);
    for (eng::Vec2 d : {eng::Vec2(200, 0), eng::Vec2(0, -120), eng::Vec2(0, 200.5f)})
        register_(ProbeFighter::make(killer, 0, p + d));
    register_(ProbeFighter::make(harmless, 0, p));
    EXPECT_EQ(world->countKillers(0, p, 200), 2);   // 200 counts, 200.5 does not
    EXPECT_EQ(world->countKillers(0), 3);
    EXPECT_EQ(world->countKillers(1), 0);
    EXPECT_EQ(world->countBloods(0), 3);
    EXPECT_EQ(world->countFighters(0, kFighterGatherer), 1);
}

TEST_F(GameQueriesTest, SwayTargetIsANeverTurnedAttackerThatIsNoBoss) {
    FighterType* attacker = type("attacker", kFighterBloodS, kFighterCanAttack);
    FighterType* boss = type("boss", kFighterBloodA, kFighterCanAttack | kFighterIsBoss);
    FighterType* guardian = type("guardian", kFighterGuardian, kFighterCanAttack);
    const eng::Vec2 p(100, 100);
    register_(ProbeFighter::make(boss, 1, p + eng::Vec2(1, 0)));
    register_(ProbeFighter::make(guardian, 1, p + eng::Vec2(2, 0)));
    ProbeFighter* far = ProbeFighter::make(attacker, 1, p + eng::Vec2(500, 1500));
    register_(far);
    ProbeFighter* near = ProbeFighter::make(attacker, 1, p + eng::Vec2(10, 0));
    register_(near);
    EXPECT_EQ(world->searchSwayTarget(p, 0), near);
    EXPECT_TRUE(world->isAnyPotentialBetrayer(0));

    near->setSide(0);   // turned: it is never chosen again, on either side
    EXPECT_EQ(world->searchSwayTarget(p, 0), far);
    EXPECT_EQ(world->searchSwayTarget(p, 1), nullptr);
    far->setAlive(false);
    EXPECT_EQ(world->searchSwayTarget(p, 0), nullptr);
    EXPECT_FALSE(world->isAnyPotentialBetrayer(0));
}

TEST_F(GameQueriesTest, SplashHalvesInItsOuterHalfAndPushesAwayFromTheImpact) {
    const eng::Vec2 p(300, 800);
    ProbeUnit* inner = unit(1, p + eng::Vec2(0, 40));
    ProbeUnit* outer = unit(1, p + eng::Vec2(-36, -48));   // distance 60
    ProbeUnit* edge = unit(1, p + eng::Vec2(100, 0));     // exactly the radius: hit
    ProbeUnit* beyond = unit(1, p + eng::Vec2(100.5f, 0));
    ProbeUnit* centre = unit(1, p);
    ProbeUnit* friendly = unit(0, p + eng::Vec2(0, 10));
    world->splashHit(p, 100, 0, false, 10);
    EXPECT_EQ(inner->lost, (std::vector<int>{10}));
    EXPECT_EQ(outer->lost, (std::vector<int>{5}));
    EXPECT_EQ(edge->lost, (std::vector<int>{5}));
    EXPECT_TRUE(beyond->lost.empty());
    EXPECT_TRUE(friendly->lost.empty());
    EXPECT_EQ(centre->lost, (std::vector<int>{10}));
    EXPECT_TRUE(centre->sways.empty());   // standing on the impact point: no push
    ASSERT_EQ(outer->sways.size(), 1u);
    EXPECT_NEAR(outer->sways[0].x, -0.6f, 1e-6);
    EXPECT_NEAR(outer->sways[0].y, -0.8f, 1e-6);

    // A splash of 1 halves to 1, not 0; friendly fire reaches the own side too.
    world->splashHit(p, 100, 0, true, 1);
    EXPECT_EQ(inner->lost.back(), 1);
    EXPECT_EQ(outer->lost.back(), 1);
    EXPECT_EQ(friendly->lost, (std::vector<int>{1}));
}

TEST_F(GameQueriesTest, SkillSplashDrawsEachDamageAndHitsOneCorePerSide) {
    const eng::Vec2 p(300, 800);
    ProbeUnit* core1 = unit(1, p + eng::Vec2(10, 0), 1000, GameObj::kKindCore);
    ProbeUnit* core2 = unit(1, p + eng::Vec2(-10, 0), 1000, GameObj::kKindCore);
    ProbeUnit* a = unit(1, p + eng::Vec2(0, 50), 1000);
    ProbeUnit* b = unit(1, p + eng::Vec2(0, -90), 1000);   // outer half: no halving here
    srand48(7);
    world->splashHit(p, 100, 0, false, 20, 30);
    ASSERT_EQ(core1->lost.size(), 1u);
    EXPECT_TRUE(core2->lost.empty());
    for (ProbeUnit* u : {core1, a, b}) {
        ASSERT_EQ(u->lost.size(), 1u);
        EXPECT_GE(u->lost[0], 20);
        EXPECT_LT(u->lost[0], 30);   // the upper value is never drawn
    }
    // The same draws in the same order with the same seed.
    std::vector<int> first{core1->lost[0], a->lost[0], b->lost[0]};
    srand48(7);
    world->splashHit(p, 100, 0, false, 30, 20);   // bounds in either order
    EXPECT_EQ((std::vector<int>{core1->lost[1], a->lost[1], b->lost[1]}), first);
    world->splashHit(p, 100, 0, false, 25, 25);
    EXPECT_EQ(a->lost.back(), 25);
}

TEST_F(GameQueriesTest, UnitUnderAFriendlyShieldTakesNoSplashUntilThePoolIsGone) {
    const eng::Vec2 p(300, 800);
    ProbeUnit* owner = unit(1, p + eng::Vec2(0, 30), 1000, GameObj::kKindFighter);
    ProbeUnit* covered = unit(1, p + eng::Vec2(10, 30), 1000);   // 10 from the owner: inside 0.9 x 50
    auto* shield = new ShieldAttack();
    shield->init(owner, 12, 50);
    world->registerShield(shield);
    world->registerShield(shield);   // listed once
    EXPECT_EQ(world->getShields().size(), 1u);
    EXPECT_TRUE(world->isUnderShield(covered));
    EXPECT_EQ(world->getShieldOnUnit(owner), shield);

    world->splashHit(p, 100, 0, false, 10);   // the shield (reach 150, d 30) takes 10
    EXPECT_EQ(shield->getArmor(), 2);
    EXPECT_TRUE(owner->lost.empty());
    EXPECT_TRUE(covered->lost.empty());

    // Two left: the shield part empties the pool first, so the units take this one.
    world->splashHit(p, 100, 0, false, 10);
    EXPECT_EQ(shield->getArmor(), 0);
    EXPECT_FALSE(world->isUnderShield(covered));
    EXPECT_EQ(covered->lost, (std::vector<int>{10}));
    EXPECT_EQ(owner->lost, (std::vector<int>{10}));
    world->unregisterShield(shield);
    EXPECT_TRUE(world->getShields().empty());
}

namespace {
// A fighter-like owner that unregisters its shield when it breaks, as fighters do.
class ShieldedUnit : public ProbeUnit {
public:
    ShieldedUnit() : ProbeUnit(GameObj::kKindFighter, 1, 1000) {}
    void onShieldBreaked(GameObj*) override {
        ++breaks;
        gGame->unregisterShield(shield);
        shield = nullptr;
    }
    ShieldAttack* shield = nullptr;
    int breaks = 0;
};
} // namespace

TEST_F(GameQueriesTest, ShieldsBrokenDuringASplashLeaveTheListOnlyAfterIt) {
    const eng::Vec2 p(300, 800);
    std::vector<ShieldedUnit*> owners;
    for (int i = 0; i < 3; ++i) {
        auto* owner = new ShieldedUnit();
        owner->autorelease();
        owner->setPosition(p + eng::Vec2(20.0f * i, 0));
        register_(owner);
        owner->shield = new ShieldAttack();
        owner->shield->init(owner, i == 1 ? 100 : 5, 40);   // the first and last break
        world->registerShield(owner->shield);
        owners.push_back(owner);
    }
    ShieldAttack* survivor = owners[1]->shield;
    world->splashHit(p, 100, 0, false, 8);
    EXPECT_EQ(owners[0]->breaks, 1);
    EXPECT_EQ(owners[2]->breaks, 1);   // still hit although the first broke before it
    EXPECT_EQ(survivor->getArmor(), 92);
    ASSERT_EQ(world->getShields().size(), 1u);
    EXPECT_EQ(world->getShields()[0], survivor);
    // Unshielded now, the broken owners take the unit part only when not covered: the
    // survivor still covers its neighbours (20 < 0.9 x 40).
    EXPECT_TRUE(owners[0]->lost.empty());
    EXPECT_TRUE(owners[2]->lost.empty());
}

TEST_F(GameQueriesTest, SplashHealRepairsDamagedUnitsInRangeAndHealAllOnlyTheUntouchedSide) {
    const eng::Vec2 p(300, 800);
    ProbeUnit* hurt = unit(0, p + eng::Vec2(0, 50), 100);
    ProbeUnit* far = unit(0, p + eng::Vec2(0, 150), 100);
    ProbeUnit* enemy = unit(1, p, 100);
    ProbeUnit* core = unit(0, p, 100, GameObj::kKindCore);
    ProbeUnit* turned = unit(1, p, 100);
    turned->setSide(0);
    for (ProbeUnit* u : {hurt, far, enemy, core, turned}) u->setHp(40);

    world->splashHeal(p, 100, 0, false, 25);
    EXPECT_EQ(hurt->getHp(), 65u);
    EXPECT_EQ(far->getHp(), 40u);
    EXPECT_EQ(enemy->getHp(), 40u);
    EXPECT_EQ(core->getHp(), 65u);
    EXPECT_EQ(turned->getHp(), 65u);    // on the own side now
    world->splashHeal(p, 100, 0, true, 25);
    EXPECT_EQ(enemy->getHp(), 65u);
    EXPECT_EQ(hurt->getHp(), 90u);

    world->healAll(0, 10);
    EXPECT_EQ(hurt->getHp(), 100u);
    EXPECT_EQ(far->getHp(), 50u);
    EXPECT_EQ(core->getHp(), 90u);      // cores are left out
    EXPECT_EQ(turned->getHp(), 90u);    // so are units that were the enemy's
    EXPECT_EQ(enemy->getHp(), 65u);
}

TEST_F(GameQueriesTest, CountsByCellAndSideAndTheFirstFighterOfAClass) {
    FighterType* repairer = type("repairer", kFighterRepairer, kFighterCanHeal);
    ProbeUnit* u = unit(0, eng::Vec2(10, 10));
    u->setAnchorCell(eng::Vec2(2, 3));
    EXPECT_EQ(world->findUnitAt(eng::Vec2(2, 3)), u);
    EXPECT_EQ(world->findUnitAt(eng::Vec2(3, 3)), nullptr);
    EXPECT_EQ(world->countUnits(0), 1);
    ProbeFighter* f = ProbeFighter::make(repairer, 1, eng::Vec2(5, 5));
    register_(f);
    EXPECT_EQ(world->anyFighter(kFighterRepairer, 1), f);
    EXPECT_EQ(world->anyFighter(kFighterRepairer, 0), nullptr);
    EXPECT_EQ(world->countMineral(eng::Vec2(2, 3)), 0);
}
