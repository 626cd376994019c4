// Attack and heal actions: choosing and re-examining targets, closing in and holding in
// range, facing, bursts of exactly `repeat` shots, guardians on their cells, repairers'
// choices; and, once weapons fly, the shots themselves, a kill, and a betrayal with
// missiles in flight.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../FighterFixture.h"
#include "Components/Move.h"
#include "GameObject/FActions/FActionAttack.h"
#include "GameObject/FActions/FActionFollow.h"
#include "GameObject/FActions/FActionHeal.h"
#include "GameObject/FighterLevel.h"
#include "Weapon/Weapon.h"
#include "engine/render/Texture.h"

using namespace fightertest;

namespace {

float distance(eng::Vec2 a, eng::Vec2 b) { return std::sqrt(distSq(a, b)); }

// The smaller angle between two headings, from 0 to 180 degrees, whichever way round they are
// written. For 350 and -5 the difference is 355, and 360 - 355 gives 5.
float angleGap(float a, float b) {
    float d = std::fabs(std::fmod(a - b, 360.0f));
    return std::min(d, 360 - d);
}

// Reaches the review of a damaged target without waiting for its countdown.
class ReviewingHeal : public FActionHeal {
public:
    using FActionHeal::review;
};

// The type code is tested before the cast, so the result is null both for a fighter without an
// action and for one doing something else. The pointer belongs to the current action and should be
// fetched again when that may have changed.
FActionAttack* attackOf(Fighter* f) {
    FAction* a = f->getCurrentAction();
    return a && a->getTypeCode() == kFActionAttack ? static_cast<FActionAttack*>(a) : nullptr;
}

// Accepts null and passes it on, so it can be given the result of another lookup directly.
FActionFollow* followOf(FAction* a) {
    FAction* sub = a ? a->firstSubAction() : nullptr;
    return sub && sub->getTypeCode() == kFActionFollow ? static_cast<FActionFollow*>(sub) : nullptr;
}

} // namespace

class AttackHealActionsTest : public FighterTest {
protected:
    // Hit points are whole numbers, so the share is rounded to the nearest one and may differ
    // slightly from what was asked.
    void setShare(GameObj* u, float share) { u->setHp(static_cast<unsigned>(std::lround(u->getFullHp() * share))); }
};

// --- Attack ---

TEST_F(AttackHealActionsTest, AnAttackerFindsItsEnemyClosesInHoldsInRangeAndFacesIt) {
    Fighter* me = fighter(packaged("pf21"), 0, eng::Vec2(320, 300), 1, 0);   // range 220
    // About 707 away (100 across, 700 up), far beyond the range, so the attacker has to travel
    // before it can hold.
    ProbeUnit* enemy = unit(1, eng::Vec2(420, 1000));
    frames(1);
    FActionAttack* attack = attackOf(me);
    ASSERT_NE(nullptr, attack);
    EXPECT_EQ(enemy, attack->getTarget());
    FActionFollow* follow = followOf(attack);
    ASSERT_NE(nullptr, follow);
    EXPECT_EQ(110, follow->getKeepDistance()) << "half the range";

    float range = static_cast<float>(me->getTotalAttackRange());
    float top = 0;
    // Twenty seconds at 32 frames a second is the limit, so an attacker that never arrives fails
    // the next assertion instead of hanging the test. The top speed is noted on the way because it
    // is back to zero once the fighter holds.
    for (int i = 0; i < 32 * 20 && !follow->isHold(); ++i) {
        frames(1);
        top = std::max(top, me->getSpeed());
    }
    ASSERT_TRUE(follow->isHold()) << "reached its range";
    EXPECT_LE(distance(me->position(), enemy->position()), range);
    EXPECT_GT(top, 0.5f * me->getMaxSpeed());
    // Holding starts while the fighter is still moving; these three seconds let it brake and
    // finish its turn.
    frames(32 * 3);
    EXPECT_FLOAT_EQ(0, me->getSpeed()) << "held, it brakes to a stop";
    EXPECT_LE(distance(me->position(), enemy->position()), range);
    EXPECT_LT(angleGap(Move::signedAngleFromUp(enemy->position() - me->position()), me->rotation()), 5.0f);
    EXPECT_EQ(enemy, attack->getTarget());
}

TEST_F(AttackHealActionsTest, ReExaminationPrefersNearFightersToCoresAndIgnoresSmallGains) {
    Fighter* me = fighter(packaged("pf21"), 0, eng::Vec2(320, 300), 1, 0);
    float range = static_cast<float>(me->getTotalAttackRange());
    struct Case {
        bool fromCore;
        float targetAt, candidateAt;   // straight ahead of the attacker
        bool switches;
    };
    // With a range of 220 the limit for leaving a core is 440, so a fighter at 330 wins and one at
    // 550 does not. Between two units that are not cores, the nearer one must be nearer by more
    // than a small margin, which lies between 15 and 21.
    const Case cases[] = {
        {true, 100, 1.5f * range, true},    // a fighter within twice the range beats a core
        {true, 100, 2.5f * range, false},
        {false, 100, 85, false},            // 15 nearer: not worth a switch
        {false, 100, 79, true},             // 21 nearer
        {false, 100, 130, false},           // farther is never the nearest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromCore << " " << c.targetAt << " " << c.candidateAt);
        ProbeUnit* target = unit(1, eng::Vec2(320, 300 + c.targetAt), 100,
                                 c.fromCore ? GameObj::kKindCore : GameObj::kKindTransporter);
        ProbeUnit* candidate = unit(1, eng::Vec2(320 + 1, 300 + c.candidateAt));
        // The action is started by hand on a chosen target and no frame runs, so the decision
        // rests on researchTarget() alone.
        auto* attack = make<FActionAttack>(kFActionAttack);
        attack->start(me, target);
        EXPECT_EQ(c.switches, attack->researchTarget());
        EXPECT_EQ(c.switches ? static_cast<GameObj*>(candidate) : target, attack->getTarget());
        world->recycleFAction(attack);
        // Both units lose their hit points so that they are no candidates in the next case, which
        // places new ones around the same attacker.
        target->setHp(0);
        candidate->setHp(0);
    }
}

TEST_F(AttackHealActionsTest, ABurstFiresExactlyRepeatShotsThenWaitsTheAttackInterval) {
    FighterType* t = packaged("pf21");
    FighterLevel* level = t->getLevel(1);
    // The intervals are in milliseconds: at 32 frames a second, 1000 is 32 frames and 100 is 3.2,
    // hence the 3 or 4 frames allowed between shots. The level is changed before the fighter is
    // made from its type.
    level->actionRepeat = 3;
    level->attackInterval = 1000;
    level->actionInterval = 100;
    Fighter* me = fighter(t, 0, eng::Vec2(320, 300), 1, 0);
    unit(1, eng::Vec2(320, 400));   // in range, straight ahead: no turning, no moving
    frames(1);
    FActionAttack* attack = attackOf(me);
    ASSERT_NE(nullptr, attack);

    // A shot shows as the start of a burst, a step of its index, or its end.
    std::vector<int> shots;
    bool wasBursting = false;
    int lastIndex = 0;
    for (int frame = 1; frame <= 32 * 5; ++frame) {
        frames(1);
        bool bursting = attack->isBursting();
        int index = attack->getBurstIndex();
        // For a burst of three, the first shot shows as bursting turning on, the second as the
        // index going up and the third as bursting turning off. Watching the index alone would
        // miss the first and the last.
        if ((bursting && !wasBursting) || (bursting && index > lastIndex) || (!bursting && wasBursting))
            shots.push_back(frame);
        wasBursting = bursting;
        lastIndex = index;
    }
    // A round takes about 38 frames (3.2 + 3.2 + 32), so 160 frames hold more than the three
    // bursts examined below.
    ASSERT_GE(shots.size(), 9u);
    // Starts at entries 0, 3 and 6, one per burst. A wrong number of shots in a burst would shift
    // the later groups and break their gaps.
    for (size_t burst = 0; burst + 2 < 9; burst += 3) {
        SCOPED_TRACE(burst);
        int within1 = shots[burst + 1] - shots[burst], within2 = shots[burst + 2] - shots[burst + 1];
        EXPECT_GE(within1, 3);   // 0.1 s at 1/32 s a frame
        EXPECT_LE(within1, 4);
        EXPECT_GE(within2, 3);
        EXPECT_LE(within2, 4);
        // The wait after a burst can be measured only if the next burst has begun.
        if (burst + 3 < shots.size()) {
            int between = shots[burst + 3] - shots[burst + 2];
            EXPECT_GE(between, 32);   // the whole attack interval after the last shot
            EXPECT_LE(between, 33);
        }
    }
}

TEST_F(AttackHealActionsTest, ARepeatOfZeroInTheFileFiresSingleShots) {
    FighterType* t = packaged("pf21");
    // Zero has to act as one shot, and a single shot is not a burst, so the bursting flag must
    // stay off throughout.
    t->getLevel(1)->actionRepeat = 0;
    Fighter* me = fighter(t, 0, eng::Vec2(320, 300), 1, 0);
    unit(1, eng::Vec2(320, 400));
    for (int i = 0; i < 32 * 4; ++i) {
        frames(1);
        ASSERT_NE(nullptr, attackOf(me));
        EXPECT_FALSE(attackOf(me)->isBursting());
    }
}

TEST_F(AttackHealActionsTest, TargetsThatDieHideOrChangeSidesAreDroppedForTheNext) {
    Fighter* me = fighter(packaged("pf21"), 0, eng::Vec2(320, 300), 1, 0);
    // The four stand at 100, 150, 180 and 220 from the attacker, all within its range, so the
    // expected choice is the nearest one left at each stage.
    ProbeUnit* first = unit(1, eng::Vec2(320, 400));
    ProbeUnit* second = unit(1, eng::Vec2(320, 450));
    ProbeFighter* third = ProbeFighter::make(packaged("ef100"), 1, eng::Vec2(320, 480));
    register_(third);
    ProbeUnit* last = unit(1, eng::Vec2(320, 520));
    frames(1);
    FActionAttack* attack = attackOf(me);
    ASSERT_EQ(first, attack->getTarget());

    first->hpLostBy(1000);
    frames(1);
    // A dead target is let go within a frame, but the replacement comes only with the next search.
    // 0.15 s is 4.8 frames, so the eight below are enough.
    EXPECT_EQ(nullptr, attack->getTarget());
    frames(8);   // the next search within 0.15 s
    EXPECT_EQ(second, attack->getTarget());

    second->setTargetable(false);
    // One frame to drop the hidden target and eight for the search.
    frames(9);
    EXPECT_EQ(third, attack->getTarget());

    // It joins the attacker's own side, so it stops being an enemy while still alive and in range.
    third->betrayTo(0);
    frames(9);
    EXPECT_EQ(last, attack->getTarget());
}

TEST_F(AttackHealActionsTest, AGuardianFightsOnlyInRangeThenPausesAndTurnsAtItsRate) {
    FighterType* t = packaged("pf81");   // range 260, turns 30 degrees a second when idle
    Fighter* g = fighter(t, 0, eng::Vec2(320, 700), 1, 0);
    ProbeUnit* far = unit(1, eng::Vec2(320, 970));   // 270 away
    frames(2);
    FActionAttack* attack = attackOf(g);
    ASSERT_NE(nullptr, attack);
    EXPECT_EQ(nullptr, attack->getTarget()) << "beyond its range";
    EXPECT_EQ(nullptr, attack->firstSubAction()) << "a guardian does not follow";

    // Now 200 away, inside the range of 260.
    far->setPosition(eng::Vec2(320, 900));
    frames(8);
    ASSERT_EQ(far, attack->getTarget());
    frames(20);
    // Having a target must not move a guardian off its place.
    EXPECT_EQ(eng::Vec2(320, 700), g->position());

    // 300 away, out of range again. Unlike other attackers, a guardian drops such a target instead
    // of closing in.
    far->setPosition(eng::Vec2(320, 1000));
    frames(1);
    EXPECT_EQ(nullptr, attack->getTarget()) << "given up once out of range";
    int pause = g->getGuardianPause();
    EXPECT_GE(pause, 59);   // one update of the pause has passed already
    EXPECT_LT(pause, 80);
    float rotation = g->rotation();
    int still = 0;
    // Counts the frames until the rotation first changes; the bound of 200 ends the loop if it
    // never does.
    while (g->rotation() == rotation && still < 200) {
        frames(1);
        ++still;
    }
    // The guardian stays still for each remaining update of its pause, and the frame after those
    // is the first to turn it.
    EXPECT_EQ(pause + 1, still);
    float before = g->rotation();
    // 32 frames are one second, so the turn must equal the rate itself.
    frames(32);
    EXPECT_NEAR(30, g->rotation() - before, 0.01) << "degrees per second";
}

// --- Heal ---

TEST_F(AttackHealActionsTest, ARepairerSwitchesOnlyForAClearlyWorseShareOfTheSamePriority) {
    Fighter* me = fighter(packaged("pf61"), 0, eng::Vec2(320, 300), 1, 0);   // range 180
    Fighter* guardian = fighter(packaged("pf81"), 0, eng::Vec2(320, 420));
    Fighter* attacker = fighter(packaged("pf21"), 0, eng::Vec2(360, 420));
    setShare(guardian, 0.6f);
    setShare(attacker, 0.55f);
    // The subclass makes review() callable, so the choice can be tested at an exact moment without
    // running frames.
    auto* heal = new ReviewingHeal();
    heal->start(me, guardian);
    me->runAction(heal);
    heal->review();
    EXPECT_EQ(guardian, heal->getTarget()) << "5 points lower is not enough";
    // Now nine points below the guardian, which is enough. The margin for a switch lies between
    // five and nine points.
    setShare(attacker, 0.51f);
    heal->review();
    EXPECT_EQ(attacker, heal->getTarget());
}

TEST_F(AttackHealActionsTest, ARepairerOnABetterPriorityTargetDoesNotLeaveIt) {
    Fighter* me = fighter(packaged("pf61"), 0, eng::Vec2(320, 300), 1, 0);
    Fighter* guardian = fighter(packaged("pf81"), 0, eng::Vec2(320, 420));
    Fighter* collector = fighter(packaged("pf1"), 0, eng::Vec2(300, 330));
    setShare(guardian, 0.4f);
    // The collector is 30 points worse off, far beyond the margin, so only the guardian's better
    // priority can keep the repairer where it is.
    setShare(collector, 0.1f);
    auto* heal = new ReviewingHeal();
    heal->start(me, guardian);
    me->runAction(heal);
    // Repeated because one review that stays put would not show that later ones do too.
    for (int i = 0; i < 5; ++i) heal->review();
    EXPECT_EQ(guardian, heal->getTarget());
}

TEST_F(AttackHealActionsTest, ARepairerPicksTheNeediestAllyFollowsItAndFacesItInRange) {
    Fighter* me = fighter(packaged("pf61"), 0, eng::Vec2(320, 300), 1, 0);
    // About 639 away, so the patient must be found and followed well beyond the repair range of
    // 180.
    Fighter* hurt = fighter(packaged("pf21"), 0, eng::Vec2(100, 900), 1, 0);
    setShare(hurt, 0.3f);
    // The attacker would wander off to fight; with no enemies it stays put.
    frames(1);
    FAction* action = me->getCurrentAction();
    ASSERT_NE(nullptr, action);
    ASSERT_EQ(kFActionHeal, action->getTypeCode());
    auto* heal = static_cast<FActionHeal*>(action);
    frames(12);   // the first review comes at once, then every 8 to 11 updates
    ASSERT_EQ(hurt, heal->getTarget());
    FActionFollow* follow = followOf(heal);
    ASSERT_NE(nullptr, follow);
    // 180 * 0.6 = 108, closer in than the edge of the range, so the patient can drift a little
    // without being lost.
    EXPECT_EQ(108, follow->getKeepDistance()) << "six tenths of the range";
    for (int i = 0; i < 32 * 20 && !follow->isHold(); ++i) frames(1);
    ASSERT_TRUE(follow->isHold());
    // Time to brake and turn before distance and heading are measured.
    frames(32 * 2);
    EXPECT_LE(distance(me->position(), hurt->position()), 180);
    EXPECT_LT(angleGap(Move::signedAngleFromUp(hurt->position() - me->position()), me->rotation()), 5.0f);
}

TEST_F(AttackHealActionsTest, ARepairerWithNobodyToHealOrEscortFallsBackToItsRestingPoint) {
    Fighter* me = fighter(packaged("pf61"), 0, eng::Vec2(320, 300), 1, 0);
    Fighter* patient = fighter(packaged("pf1"), 0, eng::Vec2(330, 500));
    setShare(patient, 0.5f);
    frames(12);
    auto* heal = static_cast<FActionHeal*>(me->getCurrentAction());
    ASSERT_EQ(patient, heal->getTarget());
    // This one follow action is read to the end of the test: the heal action gives it new targets
    // and points as the situation changes.
    FActionFollow* follow = followOf(heal);
    ASSERT_NE(nullptr, follow);

    patient->hpLostBy(100000);
    frames(1);
    EXPECT_EQ(nullptr, heal->getTarget());
    // Reviews are at most 11 updates apart, so twelve frames are sure to include one. The later
    // waits of twelve rely on the same.
    frames(12);
    EXPECT_EQ(eng::Vec2(100, 100), follow->getLastPosition()) << "no pioneer, no friend";

    // A friend that cannot move is escorted; one that can is waited for below it.
    Fighter* turret = fighter(packaged("pf81"), 0, eng::Vec2(500, 800));
    frames(12);
    EXPECT_EQ(turret, follow->getTarget());
    turret->hpLostBy(100000);
    // Added only once the turret has lost its hit points, so the repairer has a single friend to
    // choose.
    Fighter* collector = fighter(packaged("pf1"), 0, eng::Vec2(200, 700));
    frames(12);
    // The waiting point is one repair range, 180, straight below the friend: 700 - 180 = 520.
    EXPECT_EQ(eng::Vec2(200, 700 - 180), follow->getLastPosition());
    (void)collector;
}

// --- With the weapons in flight ---

TEST_F(AttackHealActionsTest, ShotsCarryTheSharedPowerAndReachTheirRange) {
    struct Case {
        int attack, muzzles, repeat, power;
    };
    // The attack is divided among the muzzles and the shots of a burst, with a least power of 1: 7
    // / (2 * 3) gives 1, 1 / 2 is raised to 1, and 100 / 2 gives 50.
    const Case cases[] = {{7, 2, 3, 1}, {1, 2, 1, 1}, {100, 2, 1, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attack);
        // Weapons of the previous case would otherwise be counted and measured with the new ones.
        world->getWeaponFactory()->removeAllWeapons();
        FighterType* t = packaged("pf21");
        FighterLevel* level = t->getLevel(1);
        level->attack = c.attack;
        level->actionRepeat = static_cast<uint16_t>(c.repeat);
        level->attackRange = 200;
        // Three numbers per muzzle, so six make two muzzles.
        level->muzzles = std::vector<float>{20, 30, 0, 36, 30, 0};
        Fighter* me = fighter(t, 0, eng::Vec2(320, 300), 1, 0);
        ProbeUnit* enemy = unit(1, eng::Vec2(320, 400));
        auto* attack = make<FActionAttack>(kFActionAttack);
        attack->start(me, enemy);
        attack->doAttack();
        world->recycleFAction(attack);
        const auto& weapons = world->getWeaponFactory()->getWeapons();
        // One direct call fires one shot from each muzzle even where repeat is 3; the rest of a
        // burst would need frames to pass.
        ASSERT_EQ(2u, weapons.size());
        for (Weapon* w : weapons) {
            EXPECT_EQ(c.power, w->getPower());
            // 200 + 10 = 210, measured from the muzzle's position, so the shot flies on past the
            // enemy at 100.
            EXPECT_NEAR(210, distance(w->getEndPoint(), w->position()), 0.5) << "range + 10 for a straight shot";
        }
        // Clears the field so that neither unit takes part in the next case.
        me->selfTerminate();
        enemy->setHp(0);
    }
}

TEST_F(AttackHealActionsTest, AnAttackerShootsItsTargetDown) {
    FighterType* t = packaged("pf21");
    // A muzzle on the nose, in the body texture's pixels from its top left: the shots fly
    // along the fighter's centre line.
    float width = eng::TextureCache::instance().addImage("Fighters/f_21_1.png")->contentSize().width;
    t->getLevel(1)->muzzles = std::vector<float>{width / 2, 0, 0};
    Fighter* me = fighter(t, 0, eng::Vec2(320, 300), 1, 0);
    ProbeFighter* enemy = ProbeFighter::make(packaged("ef100"), 1, eng::Vec2(400, 900));
    register_(enemy);
    // The reference turns null once the unit is gone, so the later check does not have to touch a
    // pointer that may be dangling.
    UnitRef<> ref(enemy);
    int n = 0;
    while (enemy->getHp() > 0 && n++ < 32 * 60) frames(1);
    // The loop stops in the frame in which the hit points reach zero, while the unit still exists.
    // After the ten frames below, only `ref` may be used.
    EXPECT_EQ(0u, enemy->getHp());
    EXPECT_LT(n, 32 * 20) << "a 20-a-shot gun against 120 hp";
    frames(10);
    EXPECT_EQ(nullptr, ref.get());
    ASSERT_NE(nullptr, attackOf(me));
    // The attacker itself lives on with its attack action, but must not hold on to the dead
    // target.
    EXPECT_EQ(nullptr, attackOf(me)->getTarget());
}

TEST_F(AttackHealActionsTest, ABetrayedShooterKilledWithMissilesInFlightIsNeverTouchedAgain) {
    // An enemy missile boat (homing, bound to the action) fires on an own unit far away.
    FighterType* boat = packaged("pf41");
    Fighter* shooter = fighter(boat, 1, eng::Vec2(320, 1200), 1, 180);
    // 240 away, with hit points enough to survive the missiles, so the shooter keeps its target
    // for the whole wait.
    unit(0, eng::Vec2(320, 960), 100000);
    int n = 0;
    while (world->getWeaponFactory()->getWeapons().size() < 2 && n++ < 32 * 20) frames(1);
    ASSERT_GE(world->getWeaponFactory()->getWeapons().size(), 2u) << "missiles in flight";
    // The side change and the death happen with no frame between them, so the missiles meet both
    // at once on their next update.
    shooter->betrayTo(0);
    shooter->hpLostBy(100000);
    frames(100);   // the shooter is swept after 6; its missiles must not reach it
    // A weapon still flying must have lost its link to the shooter, or its next update would reach
    // into a unit that no longer exists.
    for (Weapon* w : world->getWeaponFactory()->getWeapons()) EXPECT_EQ(nullptr, w->getSource());
}

TEST_F(AttackHealActionsTest, ARepairerMendsItsPatient) {
    // A homing repair shot: a held ray of the heal type only shows, it repairs nothing.
    auto shot = WeaponType::makeType(kWeaponTypeHeal);
    shot->name = "healShot";
    shot->id = 8;
    shot->orbit = kWeaponOrbitTrack;
    shot->speedMode = kWeaponSpeedConstant;
    shot->initSpeed = 300;
    shot->mode = kWeaponModeDiscrete;
    shot->setFlag(kWeaponFlagAttachSource, true);
    // The type is moved into the manager, so it has to be complete by now; `shot` is empty
    // afterwards.
    gFighterManager.addWeaponType(std::move(shot));
    FighterType* t = packaged("pf61");   // 8 every second
    // The level finds its weapon by name, so this must match the name registered above. It is set
    // before the fighter is made.
    t->getLevel(1)->weaponName = "healShot";
    Fighter* me = fighter(t, 0, eng::Vec2(320, 300), 1, 0);
    Fighter* hurt = fighter(packaged("pf81"), 0, eng::Vec2(320, 420));
    setShare(hurt, 0.5f);
    unsigned start = hurt->getHp();
    frames(32 * 5);
    // Five seconds at 8 a second would give about 40. Only three shots' worth, 24, is required,
    // because the repairer needs time to choose its patient and each shot needs time to cover the
    // 120 between them.
    EXPECT_GE(hurt->getHp(), start + 8 * 3);
    auto* heal = static_cast<FActionHeal*>(me->getCurrentAction());
    ASSERT_EQ(kFActionHeal, heal->getTypeCode());
    EXPECT_EQ(hurt, heal->getTarget());
}
