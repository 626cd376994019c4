// Straight flights in a headless battle: what a bullet hits and what it passes, piercing
// with falling damage, shields taking the hit first, splash at the impact, and the flights
// that must end by themselves.
#include <cmath>

#include "WeaponFixture.h"
#include "engine/base/Log.h"

namespace {

using namespace weapontest;

// Launches a bullet along a line, steps the battle until the weapon is gone, then reads what the
// probes recorded: `lost` for damage taken, `sways` for pushes, `playing()` for running effects.
// The default line runs up the column x = 100 over 500 units, so a unit's y alone sets when it is
// reached. Shots for side 1 pass their own start and end, because the default end lies above the
// start while their angle points down. A test that reads a weapon after its flight holds it in
// `eng::Retained`, as the battle lets go of it at the end.
class WeaponFlightTest : public WeaponTest {
protected:
    // Straight up from (100, 100) to (100, 600) at one length per second, by side.
    Weapon* shoot(WeaponType* type, int side, float power, int splash = 0, int pierce = 0,
                  eng::Vec2 start = eng::Vec2(100, 100), eng::Vec2 end = eng::Vec2(100, 600)) {
        // 0 points up and 180 points down, so the heading fits side 1 only when the caller also
        // passes a start above its end.
        float angle = side == 0 ? 0 : 180;
        // The end goes before the start here, the reverse of the order in which `shoot` takes
        // them. Both are `Vec2`, so a swap would compile and fly the line backwards.
        return factory().launchWeapon(type, side, end, start, &angle, power, splash, pierce);
    }
    // Gives null for no effect and also for several, so one `ASSERT_NE` at the caller proves that
    // exactly one is running.
    VDAnimation* onlyPlaying(const char* name) {
        std::vector<VDAnimation*> plays = playing(name);
        return plays.size() == 1 ? plays[0] : nullptr;
    }
};

TEST_F(WeaponFlightTest, ABulletHitsTheFirstEnemyInItsWayAndExplodesThere) {
    WeaponType* bullet = weaponType({});
    // The friendly unit stands before the enemy on the line, so the bullet must get past it to
    // score at all.
    ProbeUnit* own = unit(0, eng::Vec2(100, 200));
    ProbeUnit* first = unit(1, eng::Vec2(100, 300));
    // Just 10 beyond the first enemy, close enough that a hit dealt to more than one unit would
    // show up here.
    ProbeUnit* behind = unit(1, eng::Vec2(100, 310));
    Weapon* shot = shoot(bullet, 0, 30);
    ASSERT_NE(nullptr, shot);
    EXPECT_EQ(elements(), shot->parent());
    EXPECT_EQ(Game::kWeaponZ, shot->zOrder());
    EXPECT_EQ(scheduler, shot->scheduler()) << "it keeps the battle's time";
    EXPECT_EQ(eng::TextureCache::instance().get("img/Bullet/w3_1.png"), shot->texture());
    EXPECT_EQ(eng::Vec2(0.5f, 0.9f), shot->anchorPoint());
    EXPECT_EQ(std::vector<std::string>{"Sounds/sound_bullet_2.mp3"}, sounds());

    // Must come before the flight: once the weapon leaves its parent, this reference keeps it
    // alive for the checks on `isFinished` and `parent` below.
    eng::Retained<Weapon> keep(shot);
    float t = runUntilGone(shot);
    // The unit is at 300 and the hit comes 20 short of it, at 280. From 100 that is 180 units, and
    // 180 / 500 gives 0.36 s.
    EXPECT_NEAR(0.36f, t, 0.05f) << "20 short of the unit at one length per second";
    EXPECT_EQ(std::vector<int>{30}, first->lost);
    EXPECT_TRUE(behind->lost.empty()) << "only the first unit found";
    EXPECT_TRUE(own->lost.empty()) << "its own side is passed";
    ASSERT_EQ(1u, first->sways.size());
    // cos 30.5° is about 0.86, so a push of length one may lean about 30 degrees to either side of
    // straight up and still pass. The half degree is slack for rounding.
    EXPECT_GE(first->sways[0].y, std::cos(30.5f * static_cast<float>(M_PI) / 180)) << "pushed along its flight";
    EXPECT_TRUE(shot->isFinished());
    EXPECT_EQ(nullptr, shot->parent());
    EXPECT_EQ(0u, flying());

    VDAnimation* blast = onlyPlaying("bullet");
    ASSERT_NE(nullptr, blast);
    EXPECT_EQ(elements(), blast->node->parent());
    EXPECT_EQ(145, blast->node->zOrder());
    EXPECT_FLOAT_EQ(2, blast->node->scaleX());
    // A frame lasts about 0.031 s, in which the bullet covers nearly 16 units at 500 per second.
    // The blast can therefore lie up to one step away from 280.
    EXPECT_NEAR(280, blast->node->position().y, 16);
}

TEST_F(WeaponFlightTest, AMissEndsAtTheEndPoint) {
    WeaponType* bullet = weaponType({});
    Weapon* shot = shoot(bullet, 1, 30, 0, 0, eng::Vec2(100, 600), eng::Vec2(100, 100));
    ASSERT_NE(nullptr, shot);
    EXPECT_EQ(std::vector<std::string>{"Sounds/sound_bullet_1.mp3"}, sounds()) << "the enemy's sound";
    float t = runUntilGone(shot);
    EXPECT_NEAR(1.0f, t, 0.05f);
    VDAnimation* blast = onlyPlaying("bullet");
    ASSERT_NE(nullptr, blast);
    // Compared exactly: the last step has to land on the end point and may not overshoot it by
    // part of a frame's travel.
    EXPECT_EQ(eng::Vec2(100, 100), blast->node->position());
}

TEST_F(WeaponFlightTest, APiercingBulletLosesPowerWithEveryUnitItPasses) {
    // With a pierce count of 3 each hit deals power × pierces left / 3, cut to a whole number and
    // never below 1. Power 10 gives 10, then 6 (from 6.67), then 3 (from 3.33), while power 1
    // stays at 1 throughout.
    const struct {
        float power;
        std::vector<int> dealt;
    } cases[] = {{90, {90, 60, 30}}, {1, {1, 1, 1}}, {10, {10, 6, 3}}};
    WeaponType* piercing = weaponType({"bullet02", kWeaponTypeAttack, kWeaponOrbitP2P, kWeaponSpeedConstant,
                                       kWeaponModeDiscrete, 500, 500, kWeaponFlagPierce});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.power);
        std::vector<ProbeUnit*> row = {unit(1, eng::Vec2(100, 250)), unit(1, eng::Vec2(100, 350)),
                                       unit(1, eng::Vec2(100, 450)), unit(1, eng::Vec2(100, 550))};
        eng::Retained<Weapon> shot(shoot(piercing, 0, c.power, 0, 3));
        ASSERT_TRUE(shot);
        EXPECT_EQ(3, shot->getPierceLeft());

        // Through the first: a spark, a short stop, and a little smaller.
        while (row[0]->lost.empty()) world->update(kFrame);
        EXPECT_EQ(2, shot->getPierceLeft());
        EXPECT_FLOAT_EQ(0.95f, shot->scale());
        std::vector<VDAnimation*> sparks = playing("bullet");
        // Exactly one spark also relies on the previous case's effects being over, which the pause
        // at the end of the loop body allows for.
        ASSERT_EQ(1u, sparks.size());
        EXPECT_EQ(46, sparks[0]->node->zOrder());
        EXPECT_FLOAT_EQ(2.2f, sparks[0]->node->scaleX());
        EXPECT_EQ(180, sparks[0]->node->opacity());
        eng::Vec2 stopped = shot->position();
        world->update(kFrame);
        EXPECT_EQ(stopped, shot->position()) << "it pauses after passing through";

        runUntilGone(shot.get());
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(std::vector<int>{c.dealt[i]}, row[i]->lost) << i;
        EXPECT_TRUE(row[3]->lost.empty()) << "it exploded on the third";
        // Two factors for three hits: the bullet shrinks on passing the first and second unit, but
        // the third hit ends it without another step down in scale.
        EXPECT_FLOAT_EQ(0.95f * 0.95f, shot->scale());
        // Clears the column for the next case, including the fourth unit that was never hit. The
        // run that follows gives the battle time to sweep the dead and finish the effects.
        for (ProbeUnit* u : row) u->hpLostBy(1000);
        run(0.5f);
    }
}

TEST_F(WeaponFlightTest, AnOpenShieldOfTheOtherSideTakesTheHitFirst) {
    WeaponType* bullet = weaponType({});
    // Created first so that it heads the unit list. The chain weapon at the end of the test picks
    // its victim by list order, so moving this line changes who is hit.
    ProbeUnit* bystander = unit(0, eng::Vec2(200, 400));
    ProbeUnit* guarded = unit(0, eng::Vec2(100, 300));
    ShieldAttack* shield = shieldOn(guarded, 100, 50);
    ProbeUnit* friendOfTheShooter = unit(1, eng::Vec2(90, 420));
    // This circle of radius 80 around (90, 420) covers the flight line from about y = 341 to 499.
    // The shot crosses it before it reaches the enemy shield and must not be stopped, since both
    // are on side 1.
    ShieldAttack* sameSide = shieldOn(friendOfTheShooter, 100, 80);
    ProbeUnit* spent = unit(0, eng::Vec2(300, 500));
    // With radius 500 this shield covers the whole flight, start point included. Only its armor of
    // 0 keeps it from catching the shot.
    ShieldAttack* empty = shieldOn(spent, 0, 500);

    Weapon* shot = shoot(bullet, 1, 30, 0, 0, eng::Vec2(100, 600), eng::Vec2(100, 100));
    eng::Retained<Weapon> keep(shot);
    runUntilGone(shot);
    EXPECT_EQ(70, shield->getArmor());
    EXPECT_TRUE(guarded->lost.empty()) << "the unit under it is untouched";
    EXPECT_EQ(100, sameSide->getArmor());
    EXPECT_EQ(0, empty->getArmor());
    // The shield has radius 50 around y = 300, so a shot from above meets it at 350, give or take
    // one frame's travel.
    EXPECT_NEAR(350, shot->position().y, 16) << "it stopped at the shield's edge";

    // A chain weapon leaves the shield alone and jumps from where it hit, to the first
    // entries of the unit list only.
    WeaponType* arc = weaponType({"bullet09", kWeaponTypeAttack, kWeaponOrbitP2P, kWeaponSpeedConstant,
                                  kWeaponModeDiscrete, 500, 500, 0, nullptr, nullptr, nullptr, "arc"});
    eng::Retained<Weapon> zap(shoot(arc, 1, 30, 0, 0, eng::Vec2(100, 600), eng::Vec2(100, 100)));
    runUntilGone(zap.get());
    EXPECT_EQ(70, shield->getArmor());
    EXPECT_TRUE(guarded->lost.empty());
    // 70 % of the shot's power of 30 is 21.
    EXPECT_EQ(std::vector<int>{21}, bystander->lost) << "the first listed unit takes a link of 70 %";
    EXPECT_TRUE(spent->lost.empty()) << "later entries are not examined";
}

TEST_F(WeaponFlightTest, ASplashHitsAroundWhereItExploded) {
    WeaponType* shell = weaponType({"bullet03", kWeaponTypeAttack, kWeaponOrbitP2P, kWeaponSpeedConstant,
                                    kWeaponModeDiscrete, 500, 500, kWeaponFlagSplash});
    ProbeUnit* hit = unit(1, eng::Vec2(100, 300));
    ProbeUnit* near = unit(1, eng::Vec2(160, 300));
    ProbeUnit* far = unit(1, eng::Vec2(300, 300));
    ProbeUnit* own = unit(0, eng::Vec2(110, 290));
    eng::Retained<Weapon> shot(shoot(shell, 0, 40, 100));
    ASSERT_TRUE(shot);
    EXPECT_EQ(100, shot->getSplashRadius());
    runUntilGone(shot.get());
    EXPECT_EQ(std::vector<int>{40}, hit->lost);
    // The blast is near (100, 280), about 63 from this unit. That is within the radius of 100 but
    // beyond its half, so 40 drops to 20. The unit hit directly shows a single entry of 40, so it
    // isn't charged again for the splash.
    EXPECT_EQ(std::vector<int>{20}, near->lost) << "the outer half takes half";
    EXPECT_TRUE(far->lost.empty());
    EXPECT_TRUE(own->lost.empty());
    EXPECT_EQ(1u, near->sways.size()) << "pushed away from the blast";

    VDAnimation* blast = onlyPlaying("missileEx02");
    ASSERT_NE(nullptr, blast);
    auto* sprite = static_cast<eng::Sprite*>(blast->node.get());
    EXPECT_EQ(eng::BlendFunc::additive(), sprite->blendFunc());
    eng::Size size = sprite->contentSize();
    // The sprite is scaled so that its longer side spans the splash diameter of 200, less 0.01 on
    // the scale. The picture then shows the area that takes damage.
    EXPECT_FLOAT_EQ(2.0f * 100 / std::max(size.width, size.height) - 0.01f, sprite->scaleX());
    EXPECT_GE(sprite->rotation(), 0);
    EXPECT_LT(sprite->rotation(), 360);
    EXPECT_TRUE(playing("bullet").empty());

    // The enemy's splash shows the other blast.
    eng::Retained<Weapon> back(shoot(shell, 1, 40, 100, 0, eng::Vec2(300, 600), eng::Vec2(300, 100)));
    // The only unit in this column, `far`, is on the shooter's own side. The shot flies to its end
    // point, so a splash weapon shows its blast after a miss too.
    runUntilGone(back.get());
    EXPECT_EQ(1u, playing("missileEx01").size());
}

TEST_F(WeaponFlightTest, FlightsThatCannotHitStillEnd) {
    // A heal shot flies its line and ends without touching anyone.
    WeaponType* balm = weaponType({"heal09", kWeaponTypeHeal});
    ProbeUnit* hurt = unit(0, eng::Vec2(100, 300));
    hurt->setHp(50);
    eng::Retained<Weapon> heal(shoot(balm, 0, 30));
    // The full 500 units at 500 per second take one second, so the wounded ally at y = 300 did not
    // cut the flight short.
    EXPECT_NEAR(1.0f, runUntilGone(heal.get()), 0.05f);
    EXPECT_EQ(50u, hurt->getHp());
    EXPECT_EQ(0u, flying());

    // One with no speed to fly ends on its first step.
    WeaponType* still = weaponType({"bullet08", kWeaponTypeAttack, kWeaponOrbitP2P, kWeaponSpeedInstant});
    eng::Retained<Weapon> stuck(shoot(still, 0, 30));
    world->update(kFrame);
    EXPECT_TRUE(stuck->isFinished());
    EXPECT_EQ(eng::Vec2(100, 100), stuck->position());
    EXPECT_EQ(0u, flying());

    // A flight of no length ends where it starts.
    eng::LogCapture log;
    WeaponType* bullet = weaponType({});
    eng::Retained<Weapon> nowhere(shoot(bullet, 0, 30, 0, 0, eng::Vec2(50, 50), eng::Vec2(50, 50)));
    // The message is written during the launch, which is why the log capture has to be set up
    // before `shoot` is called.
    EXPECT_TRUE(log.contains("Weapon Flight Without Length"));
    world->update(kFrame);
    EXPECT_TRUE(nowhere->isFinished());
    // Start and end are the same, so a direction found by dividing by the length would be 0 / 0. A
    // NaN position would compare false with everything and the flight could not end by distance.
    EXPECT_FALSE(std::isnan(nowhere->position().x));
    EXPECT_EQ(1u, playing("bullet").size());
}

} // namespace
