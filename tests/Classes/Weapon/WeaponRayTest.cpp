// Rays held between shooter and target and tools that work at the shooter, in a headless
// battle: the instant ray, the held ray that acts every second, the beam, the heal ray, and
// the gathering tool, each ending when its time is up or its ends are gone.
#include "WeaponFixture.h"
#include "Components/BeamEffect.h"
#include "engine/sprite/Sprite.h"

namespace {

using namespace weapontest;

// Builds the specs and launches shared by the ray tests. The tests wrap a launched weapon in
// Retained, because the world lets go of a finished one and they still ask it about its state
// afterwards.
class WeaponRayTest : public WeaponTest {
protected:
    // The speed mode decides when the ray acts: instant at the launch, constant once a second.
    // Speeds are zero because a ray does not travel, and a null body means that it shows no
    // animation.
    TypeSpec raySpec(const char* name, int speedMode, const char* body = nullptr) {
        TypeSpec spec;
        spec.name = name;
        spec.orbit = kWeaponOrbitLinear;
        spec.speedMode = speedMode;
        spec.mode = kWeaponModeContinous;
        spec.initSpeed = spec.maxSpeed = 0;
        spec.flags = kWeaponFlagAttachSource;
        spec.body = body;
        return spec;
    }
    // Launches from the shooter's present position through the overload that takes an explicit
    // angle. The angle is a local variable, so its address is good only during this call.
    Weapon* ray(WeaponType* type, GameObj* shooter, GameObj* target, float power) {
        float angle = 0;
        return factory().launchWeapon(type, shooter, target, shooter->position(), &angle, power, 0, 600);
    }
};

TEST_F(WeaponRayTest, AnInstantRayHurtsAtOnceAndGoesAfterAMoment) {
    WeaponType* beam = weaponType(raySpec("beam01", kWeaponSpeedInstant));
    ProbeUnit* shooter = unit(0, eng::Vec2(100, 100));
    ProbeUnit* target = unit(1, eng::Vec2(100, 300));
    // The damage is dealt inside the launch call, before any update of the world, so it can be
    // checked right away.
    eng::Retained<Weapon> shot(ray(beam, shooter, target, 12));
    EXPECT_EQ(std::vector<int>{12}, target->lost) << "at the launch";
    EXPECT_EQ(std::vector<std::string>{"Sounds/sound_bullet_laser.mp3"}, sounds());
    EXPECT_EQ(shooter, shot->getSource());
    float t = runUntilGone(shot.get());
    // Time passes in whole frames, so the end may be seen up to one frame away from 0.4 s; the
    // extra 0.001 absorbs float rounding.
    EXPECT_NEAR(0.4f, t, kFrame + 0.001f);
    EXPECT_EQ(std::vector<int>{12}, target->lost) << "once";

    // The enemy's ray, at a unit under its own side's shield.
    ProbeUnit* enemy = unit(1, eng::Vec2(300, 900));
    ProbeUnit* guarded = unit(0, eng::Vec2(300, 700));
    ShieldAttack* shield = shieldOn(guarded, 50, 40);
    // Forgets the first shot's sound, so that the list below holds only the one made by the hit on
    // the shield.
    eng::AudioEngine::instance().clearRecord();
    eng::Retained<Weapon> back(ray(beam, enemy, guarded, 12));
    // The shield takes the whole hit, 50 - 12 = 38, and the unit behind it loses nothing.
    EXPECT_EQ(38, shield->getArmor());
    EXPECT_TRUE(guarded->lost.empty());
    EXPECT_EQ(std::vector<std::string>{"Sounds/sound_bullet_light.mp3"}, sounds());

    // A target that dies ends a continuous ray at once.
    target->hpLostBy(1000);
    run(0.3f);
    // A new target is needed because the first one has just been killed. It stands in the same
    // place.
    eng::Retained<Weapon> late(ray(beam, shooter, unit(1, eng::Vec2(100, 300)), 12));
    late->getTarget()->hpLostBy(1000);
    // One frame is far less than the 0.4 s an untouched ray lasts, so only the target's death can
    // have ended it.
    world->update(kFrame);
    EXPECT_TRUE(late->isFinished());
}

TEST_F(WeaponRayTest, AHeldRayActsEverySecondAndFollowsBothEnds) {
    WeaponType* held = weaponType(raySpec("beam05", kWeaponSpeedConstant, "magnetic"));
    ProbeUnit* shooter = unit(0, eng::Vec2(100, 100));
    ProbeUnit* target = unit(1, eng::Vec2(100, 300));
    eng::Retained<Weapon> shot(ray(held, shooter, target, 5));
    EXPECT_TRUE(target->lost.empty()) << "nothing at the launch";
    EXPECT_EQ(kAnimSpriteFrames, shot->getBodyKind());

    // The ray takes its place and angle during an update, so one frame has to pass before either
    // is read.
    world->update(kFrame);
    EXPECT_EQ(eng::Vec2(100, 100), shot->position()) << "it starts at the shooter";
    // Zero degrees points straight up, from (100, 100) to (100, 300). With the target moved to
    // (300, 100) the ray points right, which is 90, so angles grow clockwise.
    EXPECT_FLOAT_EQ(0, shot->rotation());
    target->setPosition(eng::Vec2(300, 100));
    world->update(kFrame);
    EXPECT_FLOAT_EQ(90, shot->rotation()) << "it turns with its target";

    // Two frames have already passed, and with 0.9 s more the ray is still short of its first
    // second. The next two frames carry it over.
    run(0.9f);
    EXPECT_TRUE(target->lost.empty());
    run(2 * kFrame);
    EXPECT_EQ(std::vector<int>{5}, target->lost) << "after one whole second";
    run(2);
    // About three seconds in total give three hits of 5, the first of them included.
    EXPECT_EQ((std::vector<int>{5, 5, 5}), target->lost);
    EXPECT_FALSE(shot->isFinished()) << "a held ray stays while both ends do";

    // The shooter goes: the ray goes with it.
    shooter->hpLostBy(1000);
    // The ray notices that an end is gone in its own update, so it is finished one frame after the
    // death, and it drops its pointer to the shooter.
    world->update(kFrame);
    EXPECT_TRUE(shot->isFinished());
    EXPECT_EQ(nullptr, shot->getSource());
    EXPECT_EQ(0u, flying());

    // Fired with the "instant" mode it also acts at the launch, and its frames play on it.
    WeaponType* instant = weaponType(raySpec("beam07", kWeaponSpeedInstant, "magnetic"));
    ProbeUnit* second = unit(0, eng::Vec2(400, 100));
    eng::Retained<Weapon> quick(ray(instant, second, target, 5));
    // The fourth 5 comes from the new ray's launch; the first ray is already gone and adds
    // nothing.
    EXPECT_EQ((std::vector<int>{5, 5, 5, 5}), target->lost);
    // The anchor is the middle of the lower edge, so stretching the picture lengthens it away from
    // the shooter and not in both directions.
    EXPECT_EQ(eng::Vec2(0.5f, 0), quick->anchorPoint());
    const float height = quick->contentSize().height;
    ASSERT_GT(height, 0) << "it shows the first frame";
    // The target was moved to (300, 100) earlier and the second shooter stands at (400, 100), so
    // the distance is 100. A frame 50 high, for example, would be scaled by 2.
    EXPECT_FLOAT_EQ(100 / height, quick->scaleY()) << "stretched from shooter to target";
    std::vector<VDAnimation*> body = playing("magnetic");
    // Exactly one is playing, which also shows that the first ray's animation ended with it.
    ASSERT_EQ(1u, body.size());
    EXPECT_EQ(quick.get(), body[0]->node.get());
    EXPECT_EQ(body[0]->id, quick->getBodyAnimationId());
    target->hpLostBy(1000);
    world->update(kFrame);
    EXPECT_TRUE(quick->isFinished());
    EXPECT_TRUE(playing("magnetic").empty()) << "its frames stop with it";
}

TEST_F(WeaponRayTest, ABeamShinesForItsLifetimeInTheShootersColour) {
    std::string entry = "<animations><ray type=\"beam\" file=\"img/anim/ring.png\" light=\"ring_01.png\" density=\"6\" "
                        "blend_func=\"770,1\" color=\"0,255,255\" ttl=\"0.5\" time_diff=\"0.02\"/></animations>";
    // The model must be registered before a weapon type can use the name "ray" as its body. The
    // call returns how many entries it read.
    ASSERT_EQ(1, gAnimManager->parseFromXml(entry.data(), entry.size(), nullptr));
    WeaponType* beam = weaponType(raySpec("beam06", kWeaponSpeedInstant, "ray"));
    FighterType* guardian = type("guardian", kFighterGuardian, kFighterCanAttack);
    // The colour belongs to the fighter's level, so it has to be set before the launch that reads
    // it.
    guardian->getLevel(1)->weaponColor = eng::Color3B(250, 10, 20);
    ProbeFighter* shooter = fighter(guardian, 0, eng::Vec2(100, 100));
    ProbeUnit* target = unit(1, eng::Vec2(100, 400));

    // This shorter overload takes no angle, and the beam it makes wears the shooter's weapon
    // colour.
    eng::Retained<Weapon> coloured(factory().launchWeapon(beam, shooter, target, shooter->position(), 8.0f));
    ASSERT_TRUE(coloured);
    EXPECT_EQ(kAnimBeam, coloured->getBodyKind());
    BeamEffect* effect = coloured->getBeam();
    ASSERT_NE(nullptr, effect);
    EXPECT_EQ(coloured.get(), effect->parent());
    EXPECT_TRUE(effect->isRunning());
    ASSERT_GT(effect->spriteCount(), 0u);
    // Sprite positions are relative to the weapon, and the two ends are 300 apart. The last sprite
    // must lie short of 300, while more than 42 sprites (300 / 7 in whole numbers) show that the
    // beam is filled at about the model's density of 6.
    EXPECT_LT(effect->sprites()[effect->spriteCount() - 1]->position().y, 300) << "as long as shooter to target";
    EXPECT_GT(effect->spriteCount(), 300u / 7);
    EXPECT_EQ(eng::Color3B(250, 10, 20), effect->sprites()[0]->color());
    EXPECT_EQ(std::vector<int>{8}, target->lost);
    // The model's ttl of 0.5 s replaces the 0.4 s that a ray without a body lasts.
    EXPECT_NEAR(0.5f, runUntilGone(coloured.get()), kFrame + 0.001f);

    // The shooter is the same, but the overload with an explicit angle leaves its colour out, so
    // the beam keeps the one from the animation entry.
    eng::Retained<Weapon> plain(ray(beam, shooter, target, 8));
    ASSERT_NE(nullptr, plain->getBeam());
    EXPECT_EQ(eng::Color3B(0, 255, 255), plain->getBeam()->sprites()[0]->color()) << "the model's colour";
}

TEST_F(WeaponRayTest, AHealRayRepairsItsAllyWithTheGlow) {
    TypeSpec spec = raySpec("heal01", kWeaponSpeedInstant);
    spec.code = kWeaponTypeHeal;
    WeaponType* heal = weaponType(spec);
    ProbeUnit* repairer = unit(0, eng::Vec2(100, 100));
    // Both units are on side 0: a heal ray is aimed at an ally.
    ProbeUnit* hurt = unit(0, eng::Vec2(100, 250));
    hurt->setHp(50);
    eng::Retained<Weapon> shot(ray(heal, repairer, hurt, 20));
    // The repair happens at the launch, 50 + 20 = 70, and the check after the ray has gone shows
    // that it is not repeated.
    EXPECT_EQ(70u, hurt->getHp());
    std::vector<VDAnimation*> glows = playing("heal");
    ASSERT_EQ(1u, glows.size());
    // The glow hangs on the repaired unit, not on the ray.
    EXPECT_EQ(hurt, glows[0]->node->parent());
    EXPECT_FLOAT_EQ(1.6f, glows[0]->node->scaleX());
    EXPECT_NEAR(0.4f, runUntilGone(shot.get()), kFrame + 0.001f);
    EXPECT_EQ(70u, hurt->getHp());

    // Held, it repairs every second.
    TypeSpec heldSpec = raySpec("heal02", kWeaponSpeedConstant, "magnetic");
    heldSpec.code = kWeaponTypeHeal;
    eng::Retained<Weapon> held(ray(weaponType(heldSpec), repairer, hurt, 10));
    EXPECT_EQ(70u, hurt->getHp());
    // The extra 0.01 s makes sure the second whole second is reached in spite of frame rounding.
    // Two repairs of 10 take 70 to 90.
    run(2.01f);
    EXPECT_EQ(90u, hurt->getHp());
}

TEST_F(WeaponRayTest, AGatheringToolEndsWithItsDepositOrItsCollector) {
    TypeSpec spec;
    spec.name = "gather01";
    spec.code = kWeaponTypeGather;
    spec.orbit = kWeaponOrbitZero;
    spec.speedMode = kWeaponSpeedInstant;
    spec.mode = kWeaponModeContinous;
    WeaponType* tool = weaponType(spec);
    FighterType* collector = type("collector", kFighterGatherer, kFighterCanGather | kFighterCanMove);
    ProbeFighter* worker = fighter(collector, 0, eng::Vec2(100, 100));
    // Held here, not by the world: only the tool's rules are under test.
    eng::Retained<ProbeMineral> deposit(ProbeMineral::make(30, eng::Vec2(120, 130)));

    eng::Retained<Weapon> first(factory().launchWeapon(tool, worker, deposit.get(), worker->position(), nullptr, 10, 0, 0));
    ASSERT_TRUE(first);
    EXPECT_TRUE(sounds().empty()) << "a tool makes no sound";
    // The tool has the instant speed mode as well, but 1.5 s is well past the 0.4 s of an instant
    // ray: it has no lifetime of its own here.
    run(1.5f);
    EXPECT_FALSE(first->isFinished());
    deposit->setAlive(false);   // ran out
    world->update(kFrame);
    EXPECT_TRUE(first->isFinished());
    // The tool lets go of the deposit when it ends, so nothing reaches a used-up deposit through
    // it.
    EXPECT_EQ(nullptr, first->getTarget());

    eng::Retained<ProbeMineral> another(ProbeMineral::make(30, eng::Vec2(80, 130)));
    eng::Retained<Weapon> second(factory().launchWeapon(tool, worker, another.get(), worker->position(), nullptr, 10, 0, 0));
    // One frame with both ends alive comes first, so that the ending below is due to the
    // collector's death.
    world->update(kFrame);
    worker->hpLostBy(100000);
    world->update(kFrame);
    EXPECT_TRUE(second->isFinished()) << "no collector, no tool";
    EXPECT_EQ(0u, flying());
}

TEST_F(WeaponRayTest, AGatheringToolHandsOreOverEverySecondUnlessInterrupted) {
    TypeSpec spec;
    spec.name = "gather01";
    spec.code = kWeaponTypeGather;
    spec.orbit = kWeaponOrbitZero;
    spec.speedMode = kWeaponSpeedInstant;
    spec.mode = kWeaponModeContinous;
    WeaponType* tool = weaponType(spec);
    FighterType* collector = type("collector", kFighterGatherer, kFighterCanGather | kFighterCanMove);
    // The capacity of 100 is well above the 45 in the deposit, so the deposit, not the collector's
    // room, sets the limit.
    collector->getLevel(1)->capacity = 100;
    ProbeFighter* worker = fighter(collector, 0, eng::Vec2(100, 100));
    eng::Retained<ProbeMineral> deposit(ProbeMineral::make(45, eng::Vec2(120, 130)));
    eng::Retained<Weapon> gatherer(factory().launchWeapon(tool, worker, deposit.get(), worker->position(), nullptr, 10, 0, 0));
    run(2.01f);
    // Two whole seconds at a power of 10 move 20 ore, which leaves 45 - 20 = 25 in the ground.
    EXPECT_EQ(20, worker->getCarriedOre());
    EXPECT_EQ(25, deposit->getAmount());
    // An interruption pauses the tool without ending it. The three seconds that follow are not
    // made up later: after resuming, about one second brings just one more load of 10.
    gatherer->onInterrupted();
    run(3);
    EXPECT_EQ(20, worker->getCarriedOre()) << "nothing while interrupted";
    gatherer->onResume();
    run(1.01f);
    EXPECT_EQ(30, worker->getCarriedOre());
    // The deposit holds 15 by now, so the first second brings 10 and the next only the remaining
    // 5.
    run(2);
    EXPECT_EQ(45, worker->getCarriedOre()) << "the last 5 and no more";
    EXPECT_TRUE(gatherer->isFinished()) << "the deposit ran out";
}

} // namespace
