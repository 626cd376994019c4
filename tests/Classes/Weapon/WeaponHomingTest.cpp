// Homing flights in a headless battle: a missile that follows its target and hits, what it
// does when the target dies or leaves the battle (with and without re-locking), its range,
// the shields in its way, and the heal and conversion shots that home too.
#include <cmath>

#include "WeaponFixture.h"
#include "engine/base/Log.h"

namespace {

using namespace weapontest;

// Fires tracking weapons at probe units and steps the battle while targets move, die or vanish.
// `missileSpec()` gives the common missile and its flags decide what follows the loss of a target:
// with re-lock it searches again, without it the weapon flies on to the target's last place.
// `fire()` launches by side, without a shooter, so nothing here depends on a source staying alive.
// The tests follow the target pointer, end point, search timer and flown distance between steps,
// then check who lost health.
class WeaponHomingTest : public WeaponTest {
protected:
    // Passing 0 drops re-lock, the single difference between `missile` and `rocket` in these
    // tests. The speed starts at 150 and rises towards 500.
    TypeSpec missileSpec(unsigned char flags = kWeaponFlagReLock) {
        TypeSpec spec;
        spec.name = "missile01";
        spec.orbit = kWeaponOrbitTrack;
        spec.speedMode = kWeaponSpeedFadeIn;
        spec.initSpeed = 150;
        spec.maxSpeed = 500;
        spec.flags = flags;
        return spec;
    }
    // Form of the captain skills and giant guns: by side, towards a unit.
    Weapon* fire(WeaponType* type, int side, GameObj* target, eng::Vec2 from, int power, int range = 3000,
                 float angle = 0) {
        return factory().launchWeapon(type, side, target, from, power, 0, &angle, range);
    }
};

TEST_F(WeaponHomingTest, AMissileFollowsItsTargetSpeedingUpAndHits) {
    WeaponType* missile = weaponType(missileSpec());
    ProbeUnit* target = unit(1, eng::Vec2(400, 700));
    // Moves the target left by 60 units per second from inside its own update, so the missile has
    // to keep correcting its course instead of flying to a point fixed at launch.
    target->onUpdate = [target](float dt) { target->setPosition(target->position() + eng::Vec2(-60 * dt, 0)); };
    eng::Retained<Weapon> shot(fire(missile, 0, target, eng::Vec2(100, 100), 25));
    ASSERT_TRUE(shot);
    EXPECT_EQ(std::vector<std::string>{"Sounds/sound_missile_start.mp3"}, sounds());
    EXPECT_FLOAT_EQ(150, shot->getHomingSpeed());
    world->update(kFrame);
    EXPECT_GT(shot->rotation(), 0) << "it turns towards the target";
    run(1);
    // One update before plus the 32 frames of `run(1)` make 33 steps. At 20 per second that adds
    // about 20.6, for a speed near 170.6.
    EXPECT_FLOAT_EQ(150 + 20 * 33 * kFrame, shot->getHomingSpeed()) << "20 more every second";
    runUntilGone(shot.get());
    EXPECT_EQ(std::vector<int>{25}, target->lost);
    // The missile counts as arrived within 20 units of its target. Comparing squares saves the
    // root.
    EXPECT_LE(distSq(shot->position(), target->position()), 20.0f * 20.0f);
    EXPECT_GT(shot->getFlownDistance(), 600);
    EXPECT_EQ("Sounds/sound_missile_explode.mp3", sounds().back());
    EXPECT_EQ(1u, playing("bullet").size());
}

TEST_F(WeaponHomingTest, WithReLockItTakesTheNearestEnemyWhenItsTargetDies) {
    WeaponType* missile = weaponType(missileSpec());
    ProbeUnit* target = unit(1, eng::Vec2(100, 900));
    ProbeUnit* next = unit(1, eng::Vec2(500, 500));
    ProbeUnit* farther = unit(1, eng::Vec2(600, 1500));
    eng::Retained<Weapon> shot(fire(missile, 0, target, eng::Vec2(100, 100), 25));
    run(0.5f);
    // Capture starts just before the kill, so the message found can come only from this loss and
    // not from the first half second of flight.
    eng::LogCapture log;
    target->hpLostBy(1000);
    world->update(kFrame);
    EXPECT_TRUE(log.contains("Weapon::onTargetLost"));
    // The new target must be set within a single frame. From about (100, 177) this enemy is some
    // 515 away, while the other is more than 1400 away.
    EXPECT_EQ(next, shot->getTarget());
    runUntilGone(shot.get());
    EXPECT_EQ(std::vector<int>{25}, next->lost);
    EXPECT_TRUE(farther->lost.empty());
}

TEST_F(WeaponHomingTest, WithReLockAndNoEnemyLeftItHeadsOutOfTheMapAndEndsAtItsRange) {
    WeaponType* missile = weaponType(missileSpec());
    const struct {
        int side;
        eng::Vec2 away;
    } cases[] = {{0, eng::Vec2(320, 3600)}, {1, eng::Vec2(320, -120)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        ProbeUnit* target = unit(1 - c.side, eng::Vec2(300, 1000));
        // The target stands 100 ahead of the missile on either side's heading. Two frames at 150
        // cover under 10 units, so the target dies well before it could be hit.
        eng::Retained<Weapon> shot(fire(missile, c.side, target, eng::Vec2(300, c.side == 0 ? 900 : 1100), 25, 800));
        world->update(kFrame);
        target->hpLostBy(1000);
        world->update(kFrame);
        EXPECT_EQ(nullptr, shot->getTarget());
        EXPECT_EQ(c.away, shot->getEndPoint());
        EXPECT_NEAR(0.2f, shot->getTimer(), 0.001f);
        EXPECT_FALSE(shot->isFinished());

        // Every 0.4 s it looks again: a new enemy is found.
        run(0.3f);
        // The timer stood at 0.2, so a search has already failed and the next is due at 0.6. This
        // enemy arrives at 0.3 and must be found by 0.75. At 200 units ahead it can't be reached
        // in between, as the missile covers only about 70.
        ProbeUnit* late = unit(1 - c.side, shot->position() + eng::Vec2(0, c.side == 0 ? 200 : -200));
        run(0.45f);
        EXPECT_EQ(late, shot->getTarget());
        late->hpLostBy(1000);
        runUntilGone(shot.get(), 20);
        EXPECT_TRUE(shot->isFinished());
        EXPECT_GE(shot->getFlownDistance(), 800) << "it ends once it has flown its range";
        // The single entry is the killing blow dealt by the test itself. A second one would mean
        // the missile had struck a dead unit.
        EXPECT_TRUE(late->lost.size() == 1) << "the dead one is not hit again";
        run(0.5f);
    }
}

TEST_F(WeaponHomingTest, WithoutReLockItFliesToWhereTheTargetWasAndExplodes) {
    WeaponType* rocket = weaponType(missileSpec(0));
    ProbeUnit* target = unit(1, eng::Vec2(100, 500));
    ProbeUnit* other = unit(1, eng::Vec2(150, 520));
    eng::Retained<Weapon> shot(fire(rocket, 0, target, eng::Vec2(100, 100), 25));
    run(0.5f);
    // Moved and killed between two frames, so the end point has to come from where it died, (200,
    // 600), and not from the place seen on the last step, (100, 500).
    target->setPosition(eng::Vec2(200, 600));
    target->hpLostBy(1000);
    world->update(kFrame);
    EXPECT_EQ(eng::Vec2(200, 600), shot->getEndPoint());
    EXPECT_EQ(nullptr, shot->getTarget());
    runUntilGone(shot.get());
    EXPECT_LE(distSq(shot->position(), eng::Vec2(200, 600)), 20.0f * 20.0f);
    EXPECT_TRUE(other->lost.empty()) << "a homing weapon hits only its target";
    EXPECT_EQ(1u, playing("bullet").size());
}

TEST_F(WeaponHomingTest, ATargetSweptFromTheBattleCountsAsLost) {
    WeaponType* rocket = weaponType(missileSpec(0));
    ProbeUnit* target = unit(1, eng::Vec2(100, 1500));
    eng::Vec2 lastSeen;
    eng::Retained<Weapon> shot(fire(rocket, 0, target, eng::Vec2(100, 100), 25));
    world->update(kFrame);
    // Saved now because the target is removed and the pool drained below, after which the test
    // must not read it through this pointer.
    lastSeen = target->position();
    // Dead and removed in the same breath, as a purge does: the weapon is not told.
    target->setHp(0);
    world->getAllUnits().removeFast(target);
    world->getEnemyUnits().removeFast(target);
    eng::AutoreleasePool::instance().drain();
    world->update(kFrame);
    EXPECT_EQ(nullptr, shot->getTarget());
    // The weapon has to fall back on the position it noted in its own last step, as the unit can
    // no longer be asked.
    EXPECT_EQ(lastSeen, shot->getEndPoint());
    runUntilGone(shot.get());
    EXPECT_TRUE(shot->isFinished());
}

TEST_F(WeaponHomingTest, LaunchedWithoutATargetItFliesAheadAndLooksForOne) {
    WeaponType* missile = weaponType(missileSpec());
    eng::Retained<Weapon> shot(fire(missile, 0, nullptr, eng::Vec2(100, 100), 25, 1000, 90));
    // A heading of 90 points right, so the end is 100 + 1000 along x and y stays the same. The
    // tolerance covers the rounding of sine and cosine.
    EXPECT_NEAR(1100, shot->getEndPoint().x, 0.01f) << "its range along its heading";
    EXPECT_NEAR(100, shot->getEndPoint().y, 0.01f);
    EXPECT_GE(shot->getTimer(), 0.06f);
    EXPECT_LT(shot->getTimer(), 0.1f);
    // Added after the launch, so the missile can find it only through its timed search. The timer
    // is below 0.1 s, and the following run is long enough for it to expire.
    ProbeUnit* enemy = unit(1, eng::Vec2(400, 400));
    run(0.1f);
    EXPECT_EQ(enemy, shot->getTarget());
    runUntilGone(shot.get());
    EXPECT_EQ(std::vector<int>{25}, enemy->lost);

    // Without re-lock it only flies its line.
    WeaponType* rocket = weaponType(missileSpec(0));
    eng::Retained<Weapon> blind(fire(rocket, 0, nullptr, eng::Vec2(100, 100), 25, 300, 0));
    ProbeUnit* bystander = unit(1, eng::Vec2(100, 250));
    runUntilGone(blind.get());
    EXPECT_TRUE(bystander->lost.empty());
    // The range of 300 from y = 100 ends at 400, and the flight may stop up to 20 short of that.
    // The unit at 250 lies right on this line and is still passed.
    EXPECT_NEAR(400, blind->position().y, 21);
}

TEST_F(WeaponHomingTest, AShieldOnTheWayTakesTheMissile) {
    TypeSpec spec = missileSpec();
    spec.flags |= kWeaponFlagSplash;
    WeaponType* missile = weaponType(spec);
    ProbeUnit* target = unit(1, eng::Vec2(100, 600));
    ProbeUnit* guard = unit(1, eng::Vec2(100, 500));
    ShieldAttack* shield = shieldOn(guard, 500, 60);
    ProbeUnit* aside = unit(1, eng::Vec2(180, 440));
    float angle = 0;
    // Calls the factory directly because `fire` always passes a splash radius of 0, and this test
    // needs 90.
    eng::Retained<Weapon> shot(factory().launchWeapon(missile, 0, target, eng::Vec2(100, 100), 40, 90, &angle, 3000));
    runUntilGone(shot.get());
    EXPECT_EQ(500 - 40 - 40, shield->getArmor()) << "the hit, then the splash's shield part";
    // The shield of radius 60 stops the missile near y = 440. The target is 160 from there,
    // outside the splash of 90, so any damage to it would mean that the missile got through.
    EXPECT_TRUE(target->lost.empty());
    EXPECT_TRUE(guard->lost.empty());
    // 80 from the impact is beyond half the radius (45) but within 90, so it takes half of 40. The
    // guard is only 60 away and takes nothing, as its shield pays for it.
    EXPECT_EQ(std::vector<int>{20}, aside->lost) << "the splash goes on around the shield";
}

TEST_F(WeaponHomingTest, AHealShotRepairsItsAllyAndShowsTheGlow) {
    TypeSpec spec = missileSpec(kWeaponFlagReLock);
    spec.name = "heal05";
    spec.code = kWeaponTypeHeal;
    WeaponType* balm = weaponType(spec);
    ProbeUnit* hurt = unit(0, eng::Vec2(100, 400));
    hurt->setHp(40);
    eng::Retained<Weapon> shot(fire(balm, 0, hurt, eng::Vec2(100, 100), 30));
    runUntilGone(shot.get());
    EXPECT_EQ(70u, hurt->getHp());
    std::vector<VDAnimation*> glows = playing("heal");
    ASSERT_EQ(1u, glows.size());
    EXPECT_EQ(hurt, glows[0]->node->parent());
    EXPECT_EQ(46, glows[0]->node->zOrder());
    EXPECT_FLOAT_EQ(1.6f, glows[0]->node->scaleX());
    // The glow hangs on the healed unit, and its id is recorded there too, so the effect belongs
    // to that unit and not to the battle layer.
    EXPECT_EQ(std::vector<int>{glows[0]->id}, hurt->registeredAnimations());

    // An ally that dies on the way: heal shots have no search, so re-lock changes
    // nothing; the shot ends where the ally was.
    ProbeUnit* doomed = unit(0, eng::Vec2(300, 600));
    doomed->setHp(10);
    ProbeUnit* other = unit(0, eng::Vec2(320, 620));
    other->setHp(10);
    eng::Retained<Weapon> late(fire(balm, 0, doomed, eng::Vec2(300, 100), 30));
    run(0.3f);
    // Exactly the health it has left, so this kills it without any excess.
    doomed->hpLostBy(10);
    world->update(kFrame);
    EXPECT_EQ(nullptr, late->getTarget());
    // About 500 units at 150 and rising take under 3 s, whereas flying out the range of 3000 would
    // take over 11 s. The limit of 5 tells the two endings apart.
    EXPECT_LT(runUntilGone(late.get()), 5);
    EXPECT_EQ(10u, other->getHp());
}

TEST_F(WeaponHomingTest, AConversionShotTurnsAFighterByItsChance) {
    TypeSpec spec = missileSpec();
    spec.name = "mi04";
    spec.code = kWeaponTypeBetray;
    WeaponType* allure = weaponType(spec);
    FighterType* raider = type("raider", kFighterBloodA, kFighterCanAttack);
    const struct {
        // For a conversion shot the power is the chance in percent. At 50 about 20 of 40 should
        // turn, with a standard deviation near 3.2, so 10 to 30 leaves about three deviations on
        // either side. At 0 and 100 no spread is allowed.
        int power;
        int least, most;   // of 40 shots
    } cases[] = {{100, 40, 40}, {0, 0, 0}, {50, 10, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.power);
        int turned = 0;
        for (int i = 0; i < 40; ++i) {
            ProbeFighter* enemy = fighter(raider, 1, eng::Vec2(200, 300));
            eng::Retained<Weapon> shot(fire(allure, 0, enemy, eng::Vec2(200, 100), c.power));
            runUntilGone(shot.get());
            if (enemy->getSide() == 0) ++turned;
            // Removes the fighter whether it turned or not, and the short run lets it be swept, so
            // that each shot meets a single fresh enemy.
            enemy->hpLostBy(100000);
            run(0.25f);
        }
        EXPECT_GE(turned, c.least);
        EXPECT_LE(turned, c.most);
    }
}

TEST_F(WeaponHomingTest, AConversionShotSeeksOnlyFightersThatCanBeTurned) {
    TypeSpec spec = missileSpec();
    spec.name = "mi04";
    spec.code = kWeaponTypeBetray;
    WeaponType* allure = weaponType(spec);
    FighterType* raider = type("raider", kFighterBloodA, kFighterCanAttack);
    FighterType* boss = type("boss", kFighterBloodA, kFighterCanAttack | kFighterIsBoss);
    unit(1, eng::Vec2(200, 200));                      // not a fighter
    fighter(boss, 1, eng::Vec2(200, 250));             // never turned
    ProbeFighter* prey = fighter(raider, 1, eng::Vec2(300, 900));
    eng::Retained<Weapon> shot(fire(allure, 0, nullptr, eng::Vec2(200, 100), 100, 3000));
    run(0.15f);
    // The two units that cannot be turned are 100 and 150 away and this one about 800. A search
    // that went by distance alone would have chosen one of them. The first search comes within 0.1
    // s, before the 0.15 s are over.
    EXPECT_EQ(prey, shot->getTarget());
}

} // namespace
