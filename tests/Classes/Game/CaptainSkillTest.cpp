// Captain skills in battle: the skill energy and its events, what launching a slot
// answers, and each behaviour: shots, loot, the beam emitter, heal all, the meteor,
// shields, teleport, the attack boost and rebel.
#include <gtest/gtest.h>

#include <vector>

#include "Components/CaptainSkill.h"
#include "Components/SkillEffect.h"
#include "Game/FighterSlot.h"
#include "RulesFixture.h"
#include "GameObject/FActions/FAction.h"
#include "Weapon/WeaponType.h"
#include "engine/base/Log.h"

using namespace battletest;
using namespace rulestest;

namespace {

// These are passed as the target argument of skillType. With 0 a launch acts at once if it can;
// with 2 onLaunchSkill just marks the skill as pending, and launchSkill later supplies the map
// point.
constexpr int kTargetNone = 0;
constexpr int kTargetPoint = 2;

// A fighter that notes what the shield skill does to it.
class ShieldProbe : public ProbeFighter {
public:
    using ProbeFighter::ProbeFighter;
    // The object is autoreleased, so the caller owns nothing. A test registers it with the world
    // right away and keeps a plain pointer for its checks.
    static ShieldProbe* make(FighterType* type, int side, eng::Vec2 at) {
        auto* f = new ShieldProbe(type, type->getLevel(1), side);
        f->autorelease();
        f->setPosition(at);
        return f;
    }
    // Both overrides just store a number, so 0 means that no shield is open, and any other value
    // is the armor of the last call.
    void openShield(int armor) override { shield = armor; }
    void closeShield() override { shield = 0; }
    int shield = 0;
};

// Fields that have no parameter here, such as armor, weapon, probability or the damage range, are
// set by the test on the returned copy before it goes to skillType.
SkillLevel level(int duration, int value, int count = 0, int range = 0) {
    SkillLevel l;
    l.duration = duration;
    l.value = value;
    l.count = count;
    l.range = range;
    return l;
}

// Fixture for skills in a running world. A test defines skill types, gives a captain their ids and
// a starting energy, launches by slot number and then steps frames. The recorder holds just the
// two energy events, so an exact comparison of events() also proves that neither was sent once too
// often.
class CaptainSkillTest : public RulesTest {
protected:
    // The recorder starts after the base set-up, so nothing sent while the world is being built
    // ends up in its entries.
    void SetUp() override {
        RulesTest::SetUp();
        recorder.listen({kEventSkillEnergyChanged, kEventSkillEnergyFull});
    }
    // Drops the event data and keeps the order, because the tests here care which energy event
    // came and in what sequence.
    std::vector<int> events() const {
        std::vector<int> ids;
        for (const auto& e : recorder.entries) ids.push_back(e.id);
        return ids;
    }
    size_t active() const { return world->getActiveSkills().size(); }
    // Gives null when no skill runs. Tests call it afresh after each step instead of keeping the
    // pointer, since a skill that ends leaves the list.
    CaptainSkill* first() const { return world->getActiveSkills().empty() ? nullptr : world->getActiveSkills()[0]; }
    // Battle time runs at 32 frames a second, and the 0.5 rounds to the nearest frame: 4.9 s gives
    // 156.8, so 157 frames. Times that are not a multiple of 1/32 s are therefore slightly off,
    // and the tests leave a margin around each deadline.
    void seconds(float s) { frames(static_cast<int>(s * 32 + 0.5f)); }

    EventRecorder recorder;
};

TEST_F(CaptainSkillTest, LaunchingSpendsAllTheEnergyAndRechargingStopsAtAHundred) {
    skillType(2, kSkillKindLoot, kTargetNone, true, level(10, 0, 20));
    // Slot 1 holds skill 2, and the energy starts at 37, well below full, to show that a launch
    // takes whatever is there.
    Captain* c = captain({2}, 37);
    EXPECT_EQ(world->onLaunchSkill(1), 1);
    EXPECT_EQ(c->getSkillEnergy(), 0);
    EXPECT_EQ(events(), (std::vector<int>{kEventSkillEnergyChanged}));

    recorder.entries.clear();
    world->getActiveSkills();
    EXPECT_EQ(world->onLaunchSkill(1), 1) << "the panel decides when there is enough";
    EXPECT_TRUE(events().empty()) << "nothing to spend";

    // The setter itself sends no event. 90 + 15 would be 105, so the recharge stops at 100 and
    // reports the change first, then that the energy is full.
    c->setSkillEnergy(90);
    world->rechargeSkillEnergy(15);
    EXPECT_EQ(c->getSkillEnergy(), 100);
    EXPECT_EQ(events(), (std::vector<int>{kEventSkillEnergyChanged, kEventSkillEnergyFull}));
    recorder.entries.clear();
    // At 100 a further recharge changes nothing and is silent. The calls with 0 are silent too,
    // both at full energy and at 10.
    world->rechargeSkillEnergy(15);
    world->rechargeSkillEnergy(0);
    c->setSkillEnergy(10);
    world->rechargeSkillEnergy(0);
    world->useSkillEnergy(0);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(c->getSkillEnergy(), 10);
}

// The answers are 0 for refused, 1 for launched, 2 for waiting for a point, 3 for cancelled and 4
// for no target. Energy is spent with answer 1, not with 2, 3 or 4.
TEST_F(CaptainSkillTest, WhatLaunchingASlotAnswers) {
    skillType(5, kSkillKindAttack, kTargetPoint, false, level(0, 0));
    skillType(9, kSkillKindRebel, kTargetNone, false, level(0, 30, 3));
    skillType(4, kSkillKindHeal, kTargetNone, true, level(10, 5));
    Captain* c = captain({5, 9, 4}, 100);

    world->setState(kGsPaused);
    EXPECT_EQ(world->onLaunchSkill(1), 0) << "only a running battle";
    world->setState(kGsPlay);
    // Slots count from 1, so with three skills both 0 and 4 are out of range.
    EXPECT_EQ(world->onLaunchSkill(0), 0);
    EXPECT_EQ(world->onLaunchSkill(4), 0);

    EXPECT_EQ(world->onLaunchSkill(1), 2) << "waits for a point";
    EXPECT_EQ(world->getPendingSkill(), c->getSkill(1));
    EXPECT_EQ(world->onLaunchSkill(1), 3) << "the same slot again cancels it";
    EXPECT_EQ(world->getPendingSkill(), nullptr);
    EXPECT_EQ(c->getSkillEnergy(), 100);
    EXPECT_EQ(active(), 0u);

    EXPECT_EQ(world->onLaunchSkill(2), 4) << "nobody to turn";
    EXPECT_EQ(c->getSkillEnergy(), 100);
    // The rebel skill needs an enemy fighter that can attack. Once one is registered, the same
    // launch that answered 4 goes through and empties the energy.
    FighterType* attacker = type("enemy", kFighterBloodA, kFighterCanAttack);
    register_(ProbeFighter::make(attacker, 1, eng::Vec2(300, 1500)));
    EXPECT_EQ(world->onLaunchSkill(2), 1);
    EXPECT_EQ(c->getSkillEnergy(), 0);

    // A waiting point skill is dropped when another slot launches.
    c->setSkillEnergy(100);
    EXPECT_EQ(world->onLaunchSkill(1), 2);
    EXPECT_EQ(world->onLaunchSkill(3), 1);
    EXPECT_EQ(world->getPendingSkill(), nullptr);

    // The point is given by a tap on the map.
    EXPECT_EQ(world->onLaunchSkill(1), 2);
    // Rebel and heal may still be running from the steps above, so the check compares with this
    // count instead of a fixed number.
    size_t before = active();
    world->launchSkill(eng::Vec2(300, 600));
    EXPECT_EQ(active(), before + 1);
    EXPECT_EQ(world->getPendingSkill(), nullptr);
    world->launchSkill(eng::Vec2(300, 600));
    EXPECT_EQ(active(), before + 1) << "nothing waits any more";
}

// Both a pending point skill and a selected guardian slot wait for a tap on the map. If both could
// be set, one tap would have two meanings, so choosing either clears the other.
TEST_F(CaptainSkillTest, APointSkillDropsTheGuardianSelectionAndTheOtherWayRound) {
    skillType(5, kSkillKindAttack, kTargetPoint, false, level(0, 0));
    captain({5}, 100);
    FighterType* guardian = type("guard", kFighterGuardian, 0);
    auto* slot = new FighterSlot();
    slot->setType(guardian, 1, world);
    GameTestAccess::slots(*world).push_back(slot);
    world->onSelectSlot(slot);
    ASSERT_EQ(world->getSelectedSlot(), slot);
    EXPECT_EQ(world->onLaunchSkill(1), 2);
    EXPECT_EQ(world->getSelectedSlot(), nullptr);
    // The reverse direction: the skill launched above is still pending here, and selecting the
    // slot has to clear it.
    world->onSelectSlot(slot);
    EXPECT_EQ(world->getPendingSkill(), nullptr);
    EXPECT_EQ(world->getSelectedSlot(), slot);
}

// A second launch finds the running skill and resets its time. After 4 of 10 s there are 6 left,
// and the relaunch makes it 10 again. It is still running 9 s later, though 13 s have passed since
// the first launch, and ends just after 10.
TEST_F(CaptainSkillTest, AContinuousSkillLaunchedAgainRestartsInsteadOfDoublingUp) {
    skillType(2, kSkillKindLoot, kTargetNone, true, level(10, 0, 20));
    captain({2}, 100);
    world->onLaunchSkill(1);
    ASSERT_EQ(active(), 1u);
    seconds(4);
    EXPECT_FLOAT_EQ(first()->getRemaining(), 6);
    world->onLaunchSkill(1);
    EXPECT_EQ(active(), 1u);
    EXPECT_FLOAT_EQ(first()->getRemaining(), 10);
    seconds(9);
    EXPECT_EQ(active(), 1u);
    seconds(1.1f);
    EXPECT_EQ(active(), 0u) << "over after its duration";
}

TEST_F(CaptainSkillTest, ShotsFireOncePerSecondUntilTheCount) {
    // The level refers to its weapon by name, so a weapon type of that name has to be in the
    // registry before the first shot.
    auto weapon = std::make_unique<AttackWeaponType>();
    weapon->name = "shot";
    gFighterManager.addWeaponType(std::move(weapon));
    // Duration 0, value 40, count 3 and range 50: this skill ends by its number of shots, not by
    // time.
    SkillLevel values = level(0, 40, 3, 50);
    values.weapon = "shot";
    SkillType* shots = skillType(1, kSkillKindAttack, kTargetNone, false, values);
    Captain* c = captain({1}, 100);
    ProbeUnit* enemy = unit(1, eng::Vec2(320, 900));

    world->onLaunchSkill(1);
    ASSERT_EQ(active(), 1u);
    EXPECT_EQ(first()->getShots(), 1) << "the launch shot";
    seconds(1);
    EXPECT_EQ(first()->getShots(), 2);
    // Without a target the shot waits.
    enemy->setTargetable(false);
    seconds(2);
    ASSERT_EQ(active(), 1u);
    EXPECT_EQ(first()->getShots(), 2);
    enemy->setTargetable(true);
    frames(1);
    EXPECT_EQ(active(), 0u) << "the third shot ends it";

    // A count of one is done with the launch shot.
    shots->getLevel(1)->count = 1;
    c->setSkillEnergy(100);
    world->onLaunchSkill(1);
    ASSERT_EQ(active(), 1u);
    // A finished skill turns inactive at once but stays in the world's list until the next frame
    // removes it. Code that walks the list can therefore meet inactive skills.
    EXPECT_FALSE(first()->isActive());
    frames(1);
    EXPECT_EQ(active(), 0u);
}

// Unlike the plain shots, rebel fires nothing at launch. 1.2 s is 38.4 frames, so the 38th frame
// is too early and the 39th fires. After 78 frames, 2.4375 s, the second shot has been made too,
// and the count of 2 ends the skill.
TEST_F(CaptainSkillTest, RebelShootsEveryOnePointTwoSeconds) {
    skillType(9, kSkillKindRebel, kTargetNone, false, level(0, 30, 2));
    captain({9}, 100);
    FighterType* attacker = type("enemy", kFighterBloodA, kFighterCanAttack);
    register_(ProbeFighter::make(attacker, 1, eng::Vec2(300, 1500)));
    ASSERT_EQ(world->onLaunchSkill(1), 1);
    ASSERT_EQ(active(), 1u);
    EXPECT_EQ(first()->getShots(), 0);
    frames(38);   // 1.1875 s
    EXPECT_EQ(first()->getShots(), 0);
    frames(1);
    EXPECT_EQ(first()->getShots(), 1);
    frames(39);
    EXPECT_EQ(active(), 0u);
}

// With a duration of 10 s the heals fall at 5 and 10 s, so 50 becomes 57 and then 64. The second
// heal coincides with the end of the skill and must still be given before the skill is removed.
TEST_F(CaptainSkillTest, HealAllEveryFiveSecondsForItsDuration) {
    skillType(4, kSkillKindHeal, kTargetNone, true, level(10, 7));
    captain({4}, 100);
    ProbeUnit* own = unit(0, eng::Vec2(100, 100), 100);
    ProbeUnit* enemy = unit(1, eng::Vec2(100, 1900), 100);
    own->setHp(50);
    enemy->setHp(50);
    world->onLaunchSkill(1);
    // This is 157 frames, 4.906 s, just before the first heal. The next step adds 6 frames and
    // reaches 5.094 s.
    seconds(4.9f);
    EXPECT_EQ(own->getHp(), 50u);
    seconds(0.2f);
    EXPECT_EQ(own->getHp(), 57u);
    EXPECT_EQ(enemy->getHp(), 50u);
    seconds(5);
    EXPECT_EQ(own->getHp(), 64u);
    EXPECT_EQ(active(), 0u);
}

TEST_F(CaptainSkillTest, TheBeamEmitterFliesToItsPointThenHitsEverySecond) {
    // Duration 3, value 25 and range 150. The duration counts from arrival, not from launch, so
    // the emitter stays for about four seconds in all and hits three times.
    skillType(3, kSkillKindAttack, kTargetPoint, true, level(3, 25, 0, 150));
    captain({3}, 100);
    // From the target point (320, 380) this unit is 100 away and the next one 180, on either side
    // of the range of 150. The own unit is only 20 away, so its side is the one thing that spares
    // it.
    ProbeUnit* inside = unit(1, eng::Vec2(320, 480), 1000);
    ProbeUnit* outside = unit(1, eng::Vec2(320, 560), 1000);
    ProbeUnit* own = unit(0, eng::Vec2(300, 380), 1000);
    ASSERT_EQ(world->onLaunchSkill(1), 2);
    world->launchSkill(eng::Vec2(320, 380));   // 400 from the start at (320, -20)
    ASSERT_EQ(active(), 1u);
    SkillEffect* effect = first()->getEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->parent(), layer->getElementLayer());
    EXPECT_EQ(effect->zOrder(), 44);
    EXPECT_EQ(effect->position(), eng::Vec2(320, -20));
    ASSERT_NE(first()->getMarker(), nullptr);

    // 30 frames, 0.9375 s, leave the emitter just short of its point. The 3 frames that follow
    // bring it to 1.03 s, past the flight time of one second for 400 units.
    seconds(0.95f);
    EXPECT_FALSE(first()->isTicking());
    seconds(0.1f);
    EXPECT_TRUE(first()->isTicking()) << "arrived after a second";
    EXPECT_NEAR(effect->position().y, 380, 0.01);
    EXPECT_EQ(first()->getMarker(), nullptr) << "the marker goes on arrival";
    ASSERT_NE(effect->getChildByTag(SkillEffect::kRingTag), nullptr);
    // Arriving does no damage by itself; the first hit comes a full second later.
    EXPECT_TRUE(inside->lost.empty());
    seconds(1);
    EXPECT_EQ(inside->lost, (std::vector<int>{25}));
    seconds(2);
    EXPECT_EQ(inside->lost, (std::vector<int>{25, 25, 25}));
    EXPECT_TRUE(outside->lost.empty());
    EXPECT_TRUE(own->lost.empty());
    EXPECT_EQ(active(), 0u);
    EXPECT_EQ(effect->parent(), nullptr) << "the emitter leaves with its skill";
}

// The blast comes when the meteor lands, not at launch, and hits enemies near the point once. The
// crater marker is placed at launch, and it outlives the skill.
TEST_F(CaptainSkillTest, TheMeteorFallsFromTheRightAndBlastsTheArea) {
    SkillLevel values = level(0, 0);
    values.damageMin = 100;
    values.damageMax = 120;
    skillType(5, kSkillKindAttack, kTargetPoint, false, values);
    captain({5}, 100);
    // With the map offset at zero, map and window coordinates agree, so the entry position below
    // can be given as plain numbers.
    layer->setMapOffset(eng::Vec2(0, 0));
    // This unit is about 54 from the blast point (100, 400) and the far one 350. The two cores are
    // both 40 away, one on each side, so distance cannot explain why just one of them is hit.
    ProbeUnit* near = unit(1, eng::Vec2(120, 450), 1000);
    ProbeUnit* far = unit(1, eng::Vec2(100, 750), 1000);
    ProbeUnit* coreA = unit(1, eng::Vec2(60, 400), 1000, GameObj::kKindCore);
    ProbeUnit* coreB = unit(1, eng::Vec2(140, 400), 1000, GameObj::kKindCore);
    ASSERT_EQ(world->onLaunchSkill(1), 2);
    world->launchSkill(eng::Vec2(100, 400));
    SkillEffect* effect = first()->getEffect();
    ASSERT_NE(effect, nullptr);
    // y = 400 + 635 x tan 60, above the window, so it enters just above the top edge.
    EXPECT_EQ(effect->position(), eng::Vec2(735, 990));
    EXPECT_EQ(effect->zOrder(), 46);
    EXPECT_FLOAT_EQ(effect->scale(), 4);
    eng::Node* crater = first()->getMarker();
    ASSERT_NE(crater, nullptr);
    EXPECT_EQ(crater->zOrder(), 44);

    // 80 frames, 2.5 s, are still before the impact, and 6 more frames are after it.
    seconds(2.5f);
    ASSERT_EQ(active(), 1u);
    EXPECT_TRUE(near->lost.empty());
    seconds(0.2f);
    EXPECT_EQ(active(), 0u);
    ASSERT_EQ(near->lost.size(), 1u);
    // The damage is drawn from a half-open range: 100 can occur and 120 cannot.
    EXPECT_GE(near->lost[0], 100);
    EXPECT_LT(near->lost[0], 120);
    EXPECT_TRUE(far->lost.empty());
    // The sum leaves open which of the two cores takes the hit.
    EXPECT_EQ(coreA->lost.size() + coreB->lost.size(), 1u) << "one core of a side per blast";
    EXPECT_EQ(effect->parent(), nullptr);
    // The crater fades away on its own.
    eng::Retained<eng::Node> keep(crater);
    seconds(4);
    EXPECT_EQ(crater->parent(), nullptr);
}

// The shield is opened at launch for the fighters already there and on registration for later
// ones, then closed for all of them when the skill ends. Guardians have to be left out of both
// steps, or the closing would take away a shield the skill never gave.
TEST_F(CaptainSkillTest, ShieldsForOwnFightersButNotGuardiansWhileTheSkillLasts) {
    SkillLevel values = level(5, 0);
    values.armor = 40;
    skillType(6, kSkillKindArmor, kTargetNone, true, values);
    captain({6}, 100);
    FighterType* attacker = type("a", kFighterBloodA, kFighterCanAttack);
    FighterType* guardian = type("g", kFighterGuardian, kFighterCanAttack);
    ShieldProbe* own = ShieldProbe::make(attacker, 0, eng::Vec2(100, 100));
    ShieldProbe* guard = ShieldProbe::make(guardian, 0, eng::Vec2(200, 100));
    ShieldProbe* enemy = ShieldProbe::make(attacker, 1, eng::Vec2(300, 1500));
    for (ShieldProbe* f : {own, guard, enemy}) register_(f);
    world->onLaunchSkill(1);
    EXPECT_EQ(own->shield, 40);
    EXPECT_EQ(guard->shield, 0);
    EXPECT_EQ(enemy->shield, 0);

    ShieldProbe* late = ShieldProbe::make(attacker, 0, eng::Vec2(150, 100));
    // Registration is where the world looks for a running shield skill, so a fighter that joins
    // late needs no second launch.
    world->registerGameObj(late);
    EXPECT_EQ(late->shield, 40) << "a fighter that joins while it lasts";
    guard->shield = 7;   // its own guardian shield
    seconds(5.1f);
    EXPECT_EQ(active(), 0u);
    EXPECT_EQ(own->shield, 0);
    EXPECT_EQ(late->shield, 0);
    EXPECT_EQ(guard->shield, 7) << "a guardian keeps its own";
}

// The collector's type has no attack flag and so gets no bonus. For the attacker just the sign is
// checked, so the boost formula can change without breaking this test.
TEST_F(CaptainSkillTest, TheAttackBoostGoesToOwnAttackersForItsDuration) {
    SkillLevel values = level(3, 0);
    values.probability = 50;
    skillType(8, kSkillKindEnhance, kTargetNone, true, values);
    captain({8}, 100);
    ProbeFighter* own = ProbeFighter::make(type("a", kFighterBloodA, kFighterCanAttack, 100, 40), 0, eng::Vec2(100, 100));
    ProbeFighter* collector = ProbeFighter::make(type("c", kFighterGatherer, 0), 0, eng::Vec2(200, 100));
    register_(own);
    register_(collector);
    world->onLaunchSkill(1);
    EXPECT_GT(own->getBerserkBonus(), 0);
    EXPECT_EQ(collector->getBerserkBonus(), 0);
    seconds(3.1f);
    EXPECT_EQ(own->getBerserkBonus(), 0);
}

// No event or fighter is involved: the permission for side 0 is there exactly while the skill
// runs, and is gone once its 2 s are over.
TEST_F(CaptainSkillTest, TeleportIsAllowedWhileTheSkillIsActive) {
    skillType(7, kSkillKindTransport, kTargetNone, true, level(2, 0));
    captain({7}, 100);
    EXPECT_FALSE(world->canTeleport(0));
    world->onLaunchSkill(1);
    EXPECT_TRUE(world->canTeleport(0));
    seconds(2.1f);
    EXPECT_FALSE(world->canTeleport(0));
}

// Skill 42 has no behaviour that could finish it, so even a duration of 0 does not remove it and
// five seconds change nothing. The purge is what clears it.
TEST_F(CaptainSkillTest, AnUnknownIdStaysUntilThePurgeAndAMissingLevelMakesNothing) {
    skillType(42, kSkillKindAttack, kTargetNone, false, level(0, 0));
    SkillType* noLevel = skillType(2, kSkillKindLoot, kTargetNone, true, level(3, 0));
    Captain* c = captain({42, 2}, 100);
    // The skill type was given a single level, so level 5 finds no data. The launch then creates
    // no running skill, and querySkill answers null.
    c->getSkill(2)->setLevel(5);
    world->onLaunchSkill(1);
    seconds(5);
    EXPECT_EQ(active(), 1u);
    world->onLaunchSkill(2);
    EXPECT_EQ(world->querySkill(noLevel->getCode()), nullptr);
    world->purgeGame();
    EXPECT_EQ(active(), 0u);
    EXPECT_EQ(c->getSkillEnergy(), 0);
}

} // namespace
