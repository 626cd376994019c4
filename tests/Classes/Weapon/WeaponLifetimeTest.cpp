// Weapons and the units they hold, in a headless battle: shooters that die or change sides
// with weapons in flight, targets swept from the battle, a volley of every kind that leaves
// nothing behind, and a real attacker firing its bursts.
#include "Classes/Model/PackageFiles.h"
#include "GameObject/FighterLoader.h"
#include "Model/FighterManager.h"
#include "Weapon/WeaponLoader.h"
#include "WeaponFixture.h"
#include "engine/base/Log.h"

namespace {

using namespace weapontest;

// Launches weapons that hold a shooter and a target, then kills, converts or removes these while
// the weapons still fly. `missileSpec()` always adds the attach-source flag, so each test can
// choose with keep-lock whether a missile survives its shooter. Two further tests fire mixed
// volleys, one comparing the weapon count before and after, the other comparing damage with the
// spatial index on and off. The last one loads real package data and counts shots through the log.
class WeaponLifetimeTest : public WeaponTest {
protected:
    TypeSpec missileSpec(const char* name, unsigned char flags) {
        TypeSpec spec;
        spec.name = name;
        spec.orbit = kWeaponOrbitTrack;
        spec.speedMode = kWeaponSpeedFadeIn;
        spec.initSpeed = 150;
        spec.maxSpeed = 300;
        // Attaching to the source is what makes the shooter's death matter to the missile. Without
        // this flag the keep-lock cases would not test anything.
        spec.flags = flags | kWeaponFlagAttachSource;
        return spec;
    }
};

TEST_F(WeaponLifetimeTest, MissilesOutliveTheShooterTheyForget) {
    WeaponType* plain = weaponType(missileSpec("missile01", kWeaponFlagReLock));
    WeaponType* keeping = weaponType(missileSpec("missile21", kWeaponFlagReLock | kWeaponFlagKeepLock));
    FighterType* raider = type("raider", kFighterBloodS, kFighterCanAttack);
    ProbeFighter* shooter = fighter(raider, 0, eng::Vec2(300, 100));
    ProbeUnit* target = unit(1, eng::Vec2(300, 900), 1000);
    float angle = 0;
    eng::Retained<Weapon> dropped(factory().launchWeapon(plain, shooter, target, shooter->position(), &angle, 10, 0, 3000));
    // Fired from the same place at the same target as the first missile, so the keep-lock flag
    // alone accounts for their different fates.
    eng::Retained<Weapon> kept(factory().launchWeapon(keeping, shooter, target, shooter->position(), &angle, 10, 0, 3000));
    run(0.2f);

    shooter->hpLostBy(100000);
    world->update(kFrame);
    EXPECT_TRUE(dropped->isFinished()) << "without keep-lock it ends with its shooter";
    EXPECT_FALSE(kept->isFinished());
    // Checked one frame after the death and before the sweep frees the shooter, since a pointer
    // kept any longer could be read after that.
    EXPECT_EQ(nullptr, kept->getSource()) << "the shooter is forgotten at once";
    run(0.5f);   // the sweep frees the shooter
    EXPECT_EQ(1u, world->getAllUnits().size()) << "only the target is left";
    // 800 units at 150 and rising take about 4.2 s. This loop covers up to 3.1 s of it and
    // `runUntilGone` the rest.
    for (int i = 0; i < 100 && !kept->isFinished(); ++i) world->update(kFrame);
    runUntilGone(kept.get());
    // The single entry also shows that the missile which ended with its shooter did no damage.
    EXPECT_EQ(std::vector<int>{10}, target->lost) << "the kept one still hits";
    EXPECT_EQ(0u, flying());
}

TEST_F(WeaponLifetimeTest, ABetrayedShooterKilledWithMissilesInFlightIsNeverReadAgain) {
    WeaponType* keeping = weaponType(missileSpec("missile21", kWeaponFlagReLock | kWeaponFlagKeepLock));
    FighterType* raider = type("raider", kFighterBloodS, kFighterCanAttack);
    ProbeFighter* shooter = fighter(raider, 1, eng::Vec2(300, 1200));
    ProbeUnit* target = unit(0, eng::Vec2(300, 300), 1000);
    float angle = 180;
    eng::Retained<Weapon> one(factory().launchWeapon(keeping, shooter, target, shooter->position(), &angle, 10, 0, 3000));
    eng::Retained<Weapon> two(factory().launchWeapon(keeping, shooter, target, shooter->position(), &angle, 10, 0, 3000));
    run(0.2f);
    // The shooter joins the target's side and only then dies, so the missiles see both changes of
    // their source during one flight.
    shooter->betrayTo(0);
    ASSERT_EQ(0, shooter->getSide());
    shooter->hpLostBy(100000);
    // About 3.1 s. The 900 units to the target take some 4.6 s, so both missiles are still on
    // their way when the shooter is gone.
    run(100 * kFrame);   // swept and freed long before the missiles land
    runUntilGone(one.get());
    runUntilGone(two.get());
    EXPECT_TRUE(one->isFinished());
    EXPECT_TRUE(two->isFinished());
    // Both still hurt a unit of side 0, although their shooter belonged to that side when it died.
    // Changing sides does not call off shots already fired.
    EXPECT_EQ((std::vector<int>{10, 10}), target->lost);
}

TEST_F(WeaponLifetimeTest, AVolleyOfEveryKindLeavesNothingBehind) {
    // The count covers the whole process, so the test compares with this starting value and does
    // not expect zero.
    const long before = Weapon::getWeaponsCount();
    TypeSpec ray;
    ray.name = "beam01";
    ray.orbit = kWeaponOrbitLinear;
    ray.speedMode = kWeaponSpeedInstant;
    ray.mode = kWeaponModeContinous;
    TypeSpec held = ray;
    held.name = "beam05";
    held.speedMode = kWeaponSpeedConstant;
    held.body = "magnetic";
    TypeSpec tool;
    tool.name = "gather01";
    tool.code = kWeaponTypeGather;
    tool.orbit = kWeaponOrbitZero;
    tool.speedMode = kWeaponSpeedInstant;
    tool.mode = kWeaponModeContinous;
    TypeSpec heal = missileSpec("heal05", 0);
    heal.code = kWeaponTypeHeal;
    std::vector<WeaponType*> aimed = {weaponType(missileSpec("missile01", kWeaponFlagReLock)),
                                      weaponType(missileSpec("missile02", 0)), weaponType(ray), weaponType(held),
                                      weaponType(heal), weaponType(tool)};
    WeaponType* straight = weaponType({});

    FighterType* raider = type("raider", kFighterBloodS, kFighterCanAttack);
    std::vector<ProbeUnit*> targets;
    for (int side = 0; side < 2; ++side) {
        ProbeFighter* shooter = fighter(raider, side, eng::Vec2(100 + 400 * side, side == 0 ? 200 : 1800));
        ProbeUnit* enemy = unit(1 - side, eng::Vec2(300, side == 0 ? 1500 : 500), 10000);
        ProbeUnit* friendly = unit(side, shooter->position() + eng::Vec2(0, 50), 10000);
        // Far below its full 10000, so the heal shot has something to restore.
        friendly->setHp(100);
        eng::Retained<ProbeMineral> deposit(ProbeMineral::make(1000, shooter->position() + eng::Vec2(20, 20)));
        targets.push_back(enemy);
        float angle = side == 0 ? 0 : 180;
        for (WeaponType* type : aimed) {
            // Each kind gets the target it can work on: heal shots an ally, the gather tool a
            // deposit and the rest an enemy. The casts are needed because the branches of the
            // conditional have different pointer types.
            GameObj* at = type->type == kWeaponTypeHeal     ? static_cast<GameObj*>(friendly)
                          : type->type == kWeaponTypeGather ? static_cast<GameObj*>(deposit.get())
                                                            : static_cast<GameObj*>(enemy);
            // The returned weapon is checked but not retained. A reference held here would keep
            // the final count from dropping back.
            ASSERT_NE(nullptr, factory().launchWeapon(type, shooter, at, shooter->position(), &angle, 5, 0, 3000));
        }
        ASSERT_NE(nullptr, factory().launchWeapon(straight, shooter, enemy->position(), shooter->position(), &angle, 5, 0, 0));
        run(0.5f);
        // Gives the gather tool its reason to end, and does so before `deposit` releases its hold
        // at the end of the loop body.
        deposit->setAlive(false);
    }
    run(1);
    // What ends only with one of its ends: the held ray and its target.
    for (ProbeUnit* enemy : targets) enemy->hpLostBy(100000);
    run(10);
    EXPECT_EQ(0u, flying());
    // Looks through the layer itself as well, since a weapon could have left the list behind
    // `flying()` and still be attached as a child.
    for (eng::Node* child : elements()->children()) EXPECT_EQ(nullptr, dynamic_cast<Weapon*>(child));
    // Objects waiting in the pool are still alive and counted, so it must be emptied before the
    // comparison.
    eng::AutoreleasePool::instance().drain();
    EXPECT_EQ(before, Weapon::getWeaponsCount()) << "every weapon was freed";
}

// Hit tests, chains and splash go through the spatial index, which must not change a thing.
TEST_F(WeaponLifetimeTest, HitsAreTheSameWithAndWithoutTheSpatialIndex) {
    WeaponType* piercing = weaponType({"bullet02", kWeaponTypeAttack, kWeaponOrbitP2P, kWeaponSpeedConstant,
                                       kWeaponModeDiscrete, 500, 500, kWeaponFlagPierce});
    WeaponType* shell = weaponType({"bullet03", kWeaponTypeAttack, kWeaponOrbitP2P, kWeaponSpeedConstant,
                                    kWeaponModeDiscrete, 400, 400, kWeaponFlagSplash});
    TypeSpec arcSpec = missileSpec("arc01", 0);
    arcSpec.chain = "arc";
    WeaponType* arc = weaponType(arcSpec);
    FighterType* zapper = type("zapper", kFighterBloodS, kFighterCanAttack);
    // Set before the shooter is created from this type, so that its arcs can jump between units in
    // the crowd.
    zapper->getLevel(1)->chains = 4;

    auto battle = [&](bool indexed) {
        world->setSpatialIndexEnabled(indexed);
        // The same seed for both battles gives the same positions, angles and targets. Any extra
        // `lrand48` draw made in only one of them would shift all later values and make the
        // results differ.
        srand48(99);
        ProbeFighter* shooter = fighter(zapper, 0, eng::Vec2(320, 100));
        std::vector<ProbeUnit*> crowd;
        for (int i = 0; i < 120; ++i) {
            float x = 40 + static_cast<float>(lrand48() % 560);
            float y = 300 + static_cast<float>(lrand48() % 1200);
            // Indices divisible by 7 go to the shooter's side: 18 of 120, which leaves 102
            // enemies. The hit tests must skip these friends with the index as well as without it.
            crowd.push_back(unit(i % 7 == 0 ? 0 : 1, eng::Vec2(x, y), 60));
        }
        for (int i = 0; i < 12; ++i) {
            float angle = static_cast<float>(lrand48() % 40) - 20;
            float rad = angle * static_cast<float>(M_PI) / 180;
            eng::Vec2 from(40 + 50.0f * static_cast<float>(i), 150);
            // Angle 0 points up, so x takes the sine and y the cosine. The path is 1500 long,
            // enough to cross the whole crowd.
            eng::Vec2 to = from + eng::Vec2(std::sin(rad), std::cos(rad)) * 1500;
            // Even shots are splash shells and odd ones piercing bullets. Both receive a radius of
            // 80 and a count of 4, and their type's flags say which one applies.
            factory().launchWeapon(i % 2 ? piercing : shell, 0, to, from, &angle, 30, 80, 4);
            factory().launchWeapon(arc, shooter, crowd[static_cast<size_t>(lrand48() % 120)], shooter->position(), &angle,
                                   40, 0, 3000);
        }
        run(5);
        std::vector<std::vector<int>> losses;
        // Copied before the clean-up, which would add its own 100000 to each list and then let the
        // units be swept.
        for (ProbeUnit* u : crowd) losses.push_back(u->lost);
        for (ProbeUnit* u : crowd) u->hpLostBy(100000);
        shooter->hpLostBy(100000);
        run(0.5f);
        // The second battle has to start on an empty field, as survivors would take hits and
        // change its result.
        EXPECT_EQ(0u, world->getAllUnits().size());
        return losses;
    };
    std::vector<std::vector<int>> withIndex = battle(true);
    std::vector<std::vector<int>> plain = battle(false);
    size_t hurt = 0;
    for (const std::vector<int>& l : withIndex) hurt += l.empty() ? 0 : 1;
    // Two battles in which nothing was hit would also be equal, so the comparison below means
    // something only if enough units were hurt.
    EXPECT_GT(hurt, 30u) << "the volley reached many units";
    EXPECT_EQ(withIndex, plain);
}

// A real attacker of the package, made to fire bursts of three: exactly three shots a
// burst, the last as the burst ends, then the attack interval.
TEST_F(WeaponLifetimeTest, AnAttackerFiresExactlyRepeatShotsInEachBurst) {
    // The weapon types go into a global manager. The destructor takes them out again even when a
    // failed `ASSERT` leaves the test early.
    struct Registry {
        ~Registry() { gFighterManager.removeAllWeaponType(); }
    } registry;
    {
        eng::LogCapture quiet;
        std::string xml = packagefiles::resource("weapons.xml");
        WeaponLoader loader;
        WeaponLoader::TypeList list;
        ASSERT_TRUE(loader.parseFromXml(list, xml.data(), xml.size()));
        gFighterManager.addWeaponTypes(list);
    }
    auto gunner = std::make_unique<FighterType>();
    {
        eng::LogCapture quiet;
        std::string xml = packagefiles::resource("Units/pf21");
        FighterLoader loader;
        loader.setFighterType(gunner.get());
        ASSERT_TRUE(loader.parseFromXml(xml.data(), xml.size()));
    }
    gunner->setFlag(kFighterCanMove, false);   // it stays where it is and shoots
    FighterLevel* level = gunner->getLevel(1);
    // Times are in milliseconds: three shots 100 apart, then a pause of 1000. They are set before
    // the attacker is created from this level.
    level->attackInterval = 1000;
    level->actionRepeat = 3;
    level->actionInterval = 100;

    Fighter* attacker = Fighter::create();
    ASSERT_EQ(1, attacker->initWithType(gunner.get(), 1, 0));
    attacker->setRotation(0);
    attacker->setPosition(eng::Vec2(300, 400));
    world->registerGameObj(attacker);
    // 160 straight ahead of the gunner, with enough health to outlast the test, so that neither
    // turning nor a lost target disturbs the rhythm.
    unit(1, eng::Vec2(300, 560), 100000);

    std::vector<float> shots;
    float t = 0;
    // The window fits two bursts. A third would begin about 2.4 s after the first shot, so a
    // longer run would count a seventh shot and fail.
    for (int i = 0; i < 85; ++i) {   // 2.66 s
        // A new capture for each frame, so that the lines read below belong to this step and can
        // be stamped with its time.
        eng::LogCapture log;
        world->update(kFrame);
        t += kFrame;
        // A shot is recognised by the line logged when a weapon is allocated. If that text
        // changes, the list stays empty and the test fails on the count.
        for (const std::string& line : log.lines())
            if (line.rfind("Alloc Weapon : ", 0) == 0) shots.push_back(t);
    }
    ASSERT_EQ(6u, shots.size()) << "two bursts of three";
    // Shots can happen only on a frame, and a frame is about 0.031 s, so a gap of 0.1 can come out
    // almost one frame longer.
    EXPECT_NEAR(0.1f, shots[1] - shots[0], 0.04f);
    EXPECT_NEAR(0.1f, shots[2] - shots[1], 0.04f);
    // Measured from the last shot of the first burst. If the interval ran from the first shot
    // instead, the gap would be about 0.8 and fail.
    EXPECT_NEAR(1.0f, shots[3] - shots[2], 0.1f) << "the attack interval after the burst's last shot";
    EXPECT_NEAR(0.1f, shots[4] - shots[3], 0.04f);
    EXPECT_NEAR(0.1f, shots[5] - shots[4], 0.04f);
}

} // namespace
