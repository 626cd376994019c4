// Giants: assembly from the parts of a giant file, parts whose parents would not make a
// tree, the shared hp of the hit points, the advance, the guns' cone, their bursts and
// turning back, and the kill with its blasts and fade.
#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameObject/FighterHpSlot.h"
#include "GameObject/Giant.h"
#include "GameObject/GiantPoint.h"
#include "GameObject/GiantType.h"
#include "Layers/MapLayer.h"
#include "UnitsFixture.h"
#include "Weapon/Weapon.h"
#include "Weapon/WeaponFactory.h"

using namespace battletest;
using namespace unitstest;

namespace {

// std::sin and std::cos take radians, while the angles in these tests and in the giant records are
// in degrees.
constexpr float kDegToRad = 3.14159265f / 180;

// Counts the captured lines that begin with the prefix. rfind with position 0 can match only at
// the very start of a line, so the same words further along do not count.
int countLines(const eng::LogCapture& log, const std::string& prefix) {
    int n = 0;
    for (const std::string& line : log.lines()) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

} // namespace

// The tests launch one giant at a time from a GiantType that the fixture owns, then step the world
// by updates of 1/32 s, so frames(32) is one second. Expected update numbers come from that step:
// 125 ms is 4 updates and 1000 ms is 32.
class GiantTest : public UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        loadWeapons();
    }

    // As the world launches a giant: above the top of the map facing down, initialised,
    // its hit points registered, on the map view.
    Giant* launch(GiantType* type, eng::Vec2 at = eng::Vec2(320, kMapSize.height + 100)) {
        Giant* giant = Giant::create();
        giant->setPosition(at);
        giant->setRotation(180);
        EXPECT_EQ(giant->init(type), 1);
        GameTestAccess::setGiant(*world, giant);
        giant->setScheduler(scheduler);
        for (GiantPoint* point : giant->getHitPoints()) world->registerGameObj(point);
        world->registerGameObj(giant->getCorePoint());
        giant->getCorePoint()->attachMiniFigure();
        world->getMapLayer()->addChild(giant, 17);
        return giant;
    }

    // One gun on a plain mount in front of the giant, pointing where the giant faces.
    GiantType* oneGun(int burst, int shotMs, int reloadMs, float turnSpeed, const char* weapon = "bullet21") {
        made = std::make_unique<GiantType>();
        made->hp = 600;
        made->hpSlot = eng::Vec2(0, -170);
        made->points = {eng::Vec2(0, 0), eng::Vec2(0, 40)};
        GiantPart mount;
        // With the giant turned 180 degrees this puts the gun 50 below its centre: a giant at y
        // 1500 has its gun at 1450, and the muzzle a further 30 down.
        mount.position = eng::Vec2(0, 50);
        mount.scaleX = mount.scaleY = 1;
        made->parts.push_back(mount);
        GiantGun gun;
        gun.weapon = weapon;
        // Parts are numbered from 1, so this is the mount just added.
        gun.part = 1;
        gun.muzzle = eng::Vec2(0, 30);
        gun.attack = 90;
        gun.range = 400;
        gun.burst = burst;
        gun.shotInterval = shotMs;
        gun.reload = reloadMs;
        gun.turnSpeed = turnSpeed;
        made->guns.push_back(gun);
        return made.get();
    }

    // A point at `distance` from the gun, `off` degrees from straight below it.
    eng::Vec2 belowGun(Giant::Gun* gun, float distance, float off = 0) {
        float heading = (180 + off) * kDegToRad;
        return gun->getMapPosition() + eng::Vec2(std::sin(heading), std::cos(heading)) * distance;
    }

    // Types built by hand. The giant gets a bare pointer, so the type has to be kept here while
    // the giant is in use.
    std::unique_ptr<GiantType> made;
    // The type read from a giant file, kept for the same reason.
    std::unique_ptr<GiantType> file;
};

TEST_F(GiantTest, IsAssembledFromThePartsOfItsFile) {
    file = loadGiant("giant1");
    Giant* giant = launch(file.get());
    ASSERT_EQ(file->parts.size(), 5u);
    // Number 0 in a part record means the giant itself and has no part node. 6 is one past the
    // five parts. Both ends give null.
    EXPECT_EQ(giant->getPartNode(0), nullptr);
    EXPECT_EQ(giant->getPartNode(6), nullptr);
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        // Record i - 1 describes node i, since the list starts at 0 and the part numbers at 1.
        const GiantPart& record = file->parts[static_cast<size_t>(i - 1)];
        eng::Node* part = giant->getPartNode(i);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->parent(), record.parent == 0 ? giant : giant->getPartNode(record.parent));
        EXPECT_EQ(part->position(), record.position);
        EXPECT_EQ(part->zOrder(), record.zOrder);
        EXPECT_EQ(part->anchorPoint(), record.anchor);
        auto* sprite = dynamic_cast<eng::Sprite*>(part);
        ASSERT_NE(sprite, nullptr);
        // Texture numbers start at 1 too. The sprite has to take the full size of its image, which
        // shows that the right texture was picked.
        EXPECT_EQ(sprite->contentSize(), imageSize(file->textures[static_cast<size_t>(record.texture - 1)].c_str()));
        // Mirror values 3 and 4 are the ones that flip a part left to right. None of the parts
        // here may come out flipped vertically.
        EXPECT_EQ(sprite->isFlipX(), record.mirror == 3 || record.mirror == 4);
        EXPECT_FALSE(sprite->isFlipY());
    }
    ASSERT_EQ(giant->getGuns().size(), 3u);
    ASSERT_EQ(giant->getHitPoints().size(), file->points.size());
    for (GiantPoint* point : giant->getHitPoints()) {
        EXPECT_EQ(point->getKind(), GameObj::kKindGiantPoint);
        EXPECT_EQ(point->getSide(), GameObj::kSideEnemy);
        // Each hit point shows the whole hp of the giant, not a share of it.
        EXPECT_EQ(point->getHp(), static_cast<unsigned>(file->hp));
        EXPECT_TRUE(point->isTargetable());
        EXPECT_TRUE(point->isAlive());
        EXPECT_TRUE(world->getEnemyUnits().contains(point));
    }
    EXPECT_EQ(giant->getCorePoint()->getHp(), static_cast<unsigned>(file->hp));
    EXPECT_EQ(giant->getHp(), file->hp);
    EXPECT_TRUE(giant->isActive());
    EXPECT_EQ(layer->getHpLayer()->childCount(), 1u) << "the 420-wide enemy bar";

    // No unit to aim at: it comes down 10 a second, its hit points with it.
    frames(32);
    EXPECT_NEAR(giant->position().y, kMapSize.height + 100 - 10, 1e-3);
    for (size_t i = 0; i < file->points.size(); ++i) {
        // A point of the file is in the giant's own space, so it goes through the giant's
        // transform to the screen and from there back to the map, where hit points keep their
        // positions.
        eng::Vec2 expected = world->convertToMapSpace(giant->convertToWorldSpace(file->points[i]));
        EXPECT_NEAR(giant->getHitPoints()[i]->position().x, expected.x, 1e-3);
        EXPECT_NEAR(giant->getHitPoints()[i]->position().y, expected.y, 1e-3);
    }
    // Turned 180 degrees, a point ahead of the centre is below it on the map.
    EXPECT_NEAR(giant->getHitPoints()[1]->position().y, giant->position().y - 90, 1e-3);
    EXPECT_EQ(giant->getCorePoint()->position(), giant->position());
}

// Every broken parent link ends at the giant, so that no part is lost and no loop is left in the
// node tree. Of the two parts naming each other only one link is cut: part 1 stays on part 2, and
// part 2 moves to the giant.
TEST_F(GiantTest, PartsThatWouldNotMakeATreeHangFromTheGiant) {
    made = std::make_unique<GiantType>();
    made->hp = 100;
    made->textures = {"img/giant/giant1_hull.png"};
    auto part = [](int texture, int mirror, int parent) {
        GiantPart p;
        p.texture = texture;
        p.mirror = mirror;
        p.parent = parent;
        p.scaleX = p.scaleY = 1;
        return p;
    };
    made->parts = {part(1, 0, 2), part(0, 0, 1),   // each the other's parent
                   part(1, 7, 3),                  // its own parent, a bad mirror
                   part(4, 0, 9)};                 // no such texture, no such parent
    // There are four parts and no weapon of this name, so neither reference can be resolved.
    GiantGun gun;
    gun.weapon = "no such weapon";
    gun.part = 8;
    made->guns.push_back(gun);

    // The asserts are logged while the giant is assembled, so the capture has to be open before
    // launch.
    eng::LogCapture log;
    Giant* giant = launch(made.get());
    EXPECT_EQ(giant->getPartNode(1)->parent(), giant->getPartNode(2));
    EXPECT_EQ(giant->getPartNode(2)->parent(), giant);
    EXPECT_EQ(giant->getPartNode(3)->parent(), giant);
    EXPECT_EQ(giant->getPartNode(4)->parent(), giant);
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(giant->getPartNode(4)), nullptr) << "a plain node instead";
    EXPECT_TRUE(log.contains("Assert failed: Invalid MirrorType!"));
    EXPECT_TRUE(log.contains("Assert failed: No Weapon For Gun!"));
    // The unusable gun keeps its entry in the list, so code that walks the guns must cope with one
    // that has no part and no weapon.
    ASSERT_EQ(giant->getGuns().size(), 1u);
    ProbeUnit* u = unit(0, eng::Vec2(320, 1000));
    frames(64);   // a gun with neither part nor weapon stays idle
    EXPECT_EQ(giant->getGuns()[0]->getTarget(), nullptr);
    EXPECT_EQ(u->getHp(), 100u);
}

// A hit on one point changes the giant's hp at once, but the other points show it only after the
// next update. That is why point a still reads 600 after b lost 50, and 550 one update later.
TEST_F(GiantTest, HitPointsShareTheGiantsHp) {
    Giant* giant = launch(oneGun(1, 0, 1000, 90));
    GiantPoint* a = giant->getHitPoints()[0];
    GiantPoint* b = giant->getHitPoints()[1];
    GiantPoint* core = giant->getCorePoint();
    b->hpLostBy(50);
    EXPECT_EQ(giant->getHp(), 550);
    EXPECT_EQ(a->getHp(), 600u);
    frames(1);
    EXPECT_EQ(a->getHp(), 550u);
    EXPECT_EQ(core->getHp(), 600u) << "the core point keeps its own";
    // The loss is taken from the core point's own 600, not from the giant's 550: the giant ends at
    // 600 - 100 = 500 and not at 450.
    core->hpLostBy(100);
    EXPECT_EQ(giant->getHp(), 500);
    // A loss far above what is left stops at 0, and the other point is dead at once, without
    // waiting for an update.
    b->hpLostBy(5000);
    EXPECT_EQ(giant->getHp(), 0);
    EXPECT_FALSE(giant->getHitPoints()[0]->isAlive());
}

// The core point holds the full 600 as well, so losing all of it ends the giant and empties the
// hit points in the same call.
TEST_F(GiantTest, TheCorePointAloneCanBringItDown) {
    Giant* giant = launch(oneGun(1, 0, 1000, 90));
    giant->getCorePoint()->hpLostBy(600);
    EXPECT_EQ(giant->getHp(), 0);
    for (GiantPoint* point : giant->getHitPoints()) EXPECT_EQ(point->getHp(), 0u);
}

TEST_F(GiantTest, AKilledGiantBlastsTwelveToFifteenTimesAndFadesOut) {
    file = loadGiant("giant1");
    Giant* giant = launch(file.get());
    frames(1);
    // This reference turns false when the point is destroyed, so it can still be tested at the
    // end, when a bare pointer could not.
    UnitRef<GiantPoint> point = giant->getHitPoints()[2];
    eng::LogCapture log;
    // Hitting a single point kills them all, and each starts its removal countdown in the same
    // call.
    point->hpLostBy(100000);
    for (GiantPoint* p : giant->getHitPoints()) {
        EXPECT_EQ(p->getHp(), 0u);
        EXPECT_FALSE(p->isAlive());
        EXPECT_EQ(p->getRemovalCountdown(), GameObj::kRemovalUpdates);
    }
    EXPECT_EQ(giant->getCorePoint()->getMiniFigure(), nullptr);
    EXPECT_EQ(layer->getHpLayer()->childCount(), 0u) << "the bar went back to the world";

    // The updates at which a new blast line appeared, counted from the kill.
    std::vector<int> blastFrames;
    // 17 s: the fade takes 16 s, and the last second leaves room for the world to drop the giant.
    for (int i = 1; i <= 32 * 17; ++i) {
        int before = countLines(log, "explode num: ");
        frames(1);
        if (countLines(log, "explode num: ") > before) blastFrames.push_back(i);
        if (i == 32 * 8) {
            auto* hull = static_cast<eng::Sprite*>(giant->getPartNode(1));
            // 255 / 16 = 15.9375 of opacity is lost each second, so after 8 s about 127.5 is left.
            // The tolerance allows for rounding to whole steps.
            EXPECT_NEAR(hull->opacity(), 255 - 15.9375 * 8, 1.5);
        }
        // One update short of the full 16 s the giant still has to be active.
        if (i == 32 * 16 - 1) {
            EXPECT_TRUE(giant->isActive());
        }
    }
    ASSERT_GE(blastFrames.size(), 12u);
    ASSERT_LE(blastFrames.size(), 15u);
    // 0.2 s is 6.4 updates, so the first update to reach it is the 7th.
    EXPECT_EQ(blastFrames[0], 7) << "0.2 s after the kill";
    for (size_t i = 1; i < blastFrames.size(); ++i) {
        float gap = (blastFrames[i] - blastFrames[i - 1]) / 32.0f;
        EXPECT_GE(gap, 0.6f - 1e-4f);
        // A blast waits for the first update after its delay has run out, so a gap may be up to
        // one update longer than drawn: 0.8 s is 25.6 updates and shows as 26, or 0.8125 s.
        EXPECT_LE(gap, 0.8f + 1.0f / 32);
    }
    EXPECT_TRUE(log.contains("explode num: 0"));
    EXPECT_EQ(world->getGiant(), nullptr) << "faded and done: the world let it go";
    EXPECT_FALSE(point) << "swept";
}

TEST_F(GiantTest, AGunPicksTheNearestUnitInsideItsConeBelowIt) {
    Giant* giant = launch(oneGun(1, 0, 1000, 90), eng::Vec2(320, 1500));
    Giant::Gun* gun = giant->getGuns()[0].get();
    // No update runs in this test, so the giant stays where it is and this position holds for all
    // the cases.
    const eng::Vec2 g = gun->getMapPosition();
    EXPECT_NEAR(g.x, 320, 1e-3);
    EXPECT_NEAR(g.y, 1450, 1e-3);
    struct Case {
        eng::Vec2 at;
        bool chosen;
        const char* what;
    };
    // The cone opens downwards from the gun to both sides: 55 degrees is inside and 70 is not. A
    // point 20 below the gun is refused although it is straight ahead, because the muzzle sits 30
    // out. The last case lies far beyond the gun's range of 400, yet the search accepts it: range
    // decides about shooting, not about choosing.
    const Case cases[] = {
        {belowGun(gun, 200), true, "straight below"},
        {belowGun(gun, 200, 55), true, "55 degrees off"},
        {belowGun(gun, 200, -55), true, "55 degrees off, the other way"},
        {belowGun(gun, 200, 70), false, "70 degrees off"},
        {g + eng::Vec2(40, -5), false, "level with the gun"},
        {g + eng::Vec2(0, 100), false, "above"},
        {g + eng::Vec2(0, -20), false, "inside the muzzle"},
        {belowGun(gun, 1500), true, "far away: no range limit"},
    };
    world->getUnitIndex().setPlainScanBelow(0);   // the grid even for these few units
    // The grid and the plain scan have to give the same answers, including the choice between
    // equals.
    for (bool indexed : {true, false}) {
        world->setSpatialIndexEnabled(indexed);
        for (const Case& c : cases) {
            ProbeUnit* u = unit(0, c.at);
            EXPECT_EQ(gun->searchTarget() == u, c.chosen) << c.what << (indexed ? "" : " (plain scan)");
            EXPECT_EQ(gun->isAbleAttack(c.at), c.chosen) << c.what;
            // A dead unit is no longer a candidate, so it cannot spoil the next case.
            u->setHp(0);
        }
        // Several: the nearest, and the first of equals in list order.
        ProbeUnit* far = unit(0, belowGun(gun, 300));
        ProbeUnit* nearA = unit(0, belowGun(gun, 150, 20));
        ProbeUnit* nearB = unit(0, belowGun(gun, 150, -20));
        unit(1, belowGun(gun, 50));   // the other side is never a target
        EXPECT_EQ(gun->searchTarget(), nearA);
        nearA->setHp(0);
        EXPECT_EQ(gun->searchTarget(), nearB);
        nearB->setHp(0);
        far->setHp(0);
    }
}

// The reload counts from the last shot of a burst. With a burst of 3 the shots fall at 32, 36 and
// 40, and the next burst starts at 40 + 32 = 72. A burst of 0 fires like a burst of 1.
TEST_F(GiantTest, BurstsFireExactlyTheirShotsAfterEachAttackInterval) {
    struct Case {
        int burst;
        std::vector<int> shots;   // updates of 1/32 s at which the gun fires
    };
    for (const Case& c : {Case{3, {32, 36, 40, 72, 76, 80, 112}}, Case{1, {32, 64, 96}}, Case{0, {32, 64, 96}}}) {
        SCOPED_TRACE(c.burst);
        Giant* giant = launch(oneGun(c.burst, 125, 1000, 360), eng::Vec2(320, 1500));
        Giant::Gun* gun = giant->getGuns()[0].get();
        ProbeUnit* target = unit(0, belowGun(gun, 200), 1000000);   // outlives every shot
        float y = 0;
        std::vector<int> fired;
        // Each update is stepped alone so that its number can be noted when the shot count rises.
        for (int i = 1; i <= c.shots.back(); ++i) {
            int before = gun->getShotCount();
            frames(1);
            if (gun->getShotCount() > before) fired.push_back(i);
            if (i == 1) y = giant->position().y;   // the first update only finds the target
        }
        EXPECT_EQ(fired, c.shots);
        EXPECT_EQ(gun->getTarget(), target);
        EXPECT_TRUE(gun->isAiming());
        EXPECT_EQ(giant->position().y, y) << "a gun in range holds the giant";
        // Target and giant are taken away and the world's pointer is cleared, so that the next
        // case starts with its own giant and its own type.
        target->setHp(0);
        giant->removeFromParent();
        GameTestAccess::setGiant(*world, nullptr);
    }
}

// isAiming means that a target is within range, not that the barrel points at it. With turn speed
// 0 the barrel never covers the 30 degrees, so ten reload times pass without a shot while the
// giant stays held.
TEST_F(GiantTest, AGunThatCannotTurnNeverFiresButHoldsTheGiant) {
    Giant* giant = launch(oneGun(1, 0, 500, 0), eng::Vec2(320, 1500));
    Giant::Gun* gun = giant->getGuns()[0].get();
    unit(0, belowGun(gun, 100, 30));
    frames(1);
    float y = giant->position().y;
    frames(32 * 5);
    EXPECT_EQ(gun->getShotCount(), 0);
    EXPECT_TRUE(gun->isAiming());
    EXPECT_EQ(giant->position().y, y);
}

TEST_F(GiantTest, AGunOutOfRangeTracksWhileTheGiantComesDown) {
    Giant* giant = launch(oneGun(1, 0, 500, 90), eng::Vec2(320, 1500));
    Giant::Gun* gun = giant->getGuns()[0].get();
    ProbeUnit* u = unit(0, belowGun(gun, 420));
    // A quarter of a second brings the giant down 2.5, so the unit is still 417.5 away: chosen as
    // target, but not yet in range.
    frames(8);
    EXPECT_EQ(gun->getTarget(), u);
    EXPECT_FALSE(gun->isAiming());
    // 20 beyond its range of 400 at 10 a second: in range after 2 s.
    int inRange = framesUntil([&] { return gun->isAiming(); }, 32 * 3);
    // The 8 updates already run count towards the 2 s.
    EXPECT_NEAR(inRange + 8, 64, 2);
    EXPECT_GT(framesUntil([&] { return gun->getShotCount() > 0; }, 32), 0);
}

TEST_F(GiantTest, AGunThatLostItsTargetRestsThenTurnsBackAndLetsTheGiantGoOn) {
    // A reload of 100 s keeps the gun from firing during the test, so the unit dies only when the
    // test says so.
    Giant* giant = launch(oneGun(1, 0, 100000, 90), eng::Vec2(320, 1500));
    Giant::Gun* gun = giant->getGuns()[0].get();
    eng::Node* mount = giant->getPartNode(1);
    ProbeUnit* u = unit(0, belowGun(gun, 200, 40));
    // Within about 5 degrees of the target's 40 the gun counts as turned. The absolute values
    // leave open which way it turned.
    ASSERT_GT(framesUntil([&] { return gun->isAiming() && std::fabs(std::fabs(mount->rotation()) - 40) < 5.1f; }, 64), 0);
    float turned = mount->rotation();
    float y = giant->position().y;

    u->setHp(0);
    // The first update drops the target, and the giant moves on in the one after it.
    frames(1);
    EXPECT_EQ(gun->getTarget(), nullptr);
    EXPECT_FALSE(gun->isAiming());
    frames(1);
    EXPECT_LT(giant->position().y, y) << "nothing to aim at: it comes on";
    frames(30);   // 1 s: still resting
    EXPECT_EQ(mount->rotation(), turned);
    // Back at 30 degrees a second after 1 to 1.4 s, and exactly at rest once within 5.
    int back = framesUntil([&] { return mount->rotation() == 0; }, 32 * 3);
    ASSERT_GT(back, 0);
    // The 32 updates before the wait belong to the time since the unit died.
    float seconds = (32 + back) / 32.0f;
    // The shortest case is a rest of 1 s and a turn that snaps to 0 once within 5 degrees, the
    // longest a rest of 1.4 s and the whole way back. For a mount turned by 40 that gives 2.17 to
    // 2.73 s, with 0.1 s of slack on either side.
    EXPECT_GE(seconds, 1.0f + (std::fabs(turned) - 5) / 30 - 0.1f);
    EXPECT_LE(seconds, 1.4f + std::fabs(turned) / 30 + 0.1f);
    EXPECT_FALSE(gun->isReturning());
}

TEST_F(GiantTest, ItsGunsShootRealWeaponsAndItDies) {
    file = loadGiant("giant1");
    Giant* giant = launch(file.get(), eng::Vec2(320, 1400));
    ProbeUnit* target = unit(0, eng::Vec2(320, 1200), 100000);   // within reach of its guns
    ASSERT_GT(framesUntil([&] { return !world->getWeaponFactory()->getWeapons().empty(); }, 32 * 5), 0);
    Weapon* shot = world->getWeaponFactory()->getWeapons()[0];
    EXPECT_EQ(shot->getSide(), GameObj::kSideEnemy);
    bool shared = false;   // some gun's burst attack, shared by its shots
    // Any of the guns may have fired first, so the power has to match one of them. A burst of 0
    // counts as one shot here, which also avoids dividing by zero.
    for (const GiantGun& gun : file->guns) shared |= shot->getPower() == gun.attack / std::max(gun.burst, 1);
    EXPECT_TRUE(shared) << shot->getPower();
    EXPECT_GT(framesUntil([&] { return target->getHp() < 100000; }, 32 * 5), 0);
    for (GiantPoint* point : giant->getHitPoints()) point->hpLostBy(30000);
    // Long enough for the 16 s fade, after which the world gives up its giant.
    frames(32 * 17);
    EXPECT_EQ(world->getGiant(), nullptr);
}
