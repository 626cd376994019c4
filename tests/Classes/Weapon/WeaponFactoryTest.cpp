// The weapon factory in a headless battle: what each launch form sets, the bodies and tails
// a weapon can have, the step that drops finished weapons, hiding and emptying, and the
// launch sounds.
#include "WeaponFixture.h"
#include "engine/base/Log.h"
#include "engine/particles/MotionStreak.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace {

using namespace weapontest;

// Adds four catalogue entries of different kinds to the weapon fixture, so that a test can name
// each as a body or a tail and see which kinds are accepted in that place.
class WeaponFactoryTest : public WeaponTest {
protected:
    void SetUp() override {
        // Must come first: it puts a new catalogue into gAnimManager and loads the shipped
        // animations, which the entries below then join.
        WeaponTest::SetUp();
        std::string entries =
            "<animations><dust type=\"particle\"/>"
            "<trail type=\"streak\" fade=\"0.3\" min_seg=\"2\" stroke=\"6\" color=\"255,128,0\" texture=\"img/Bullet/shield_light.png\"/>"
            "<glow type=\"single_sprite\" file=\"img/Bullet/shield01.png\"/>"
            "<bar type=\"single_sprite_frame\" file=\"plain_life_pro.png\"/></animations>";
        ASSERT_EQ(1, gAnimManager->parseFromXml(entries.data(), entries.size(), nullptr));
    }
    // Launches by side along a line. The two closing zeros are the splash radius and the pierce
    // count.
    Weapon* line(WeaponType* type, int side, eng::Vec2 start, eng::Vec2 end, float power = 10) {
        float angle = 0;
        return factory().launchWeapon(type, side, end, start, &angle, power, 0, 0);
    }
};

TEST_F(WeaponFactoryTest, AWeaponThatEndsInItsStepLeavesAndTheLastTakesItsPlace) {
    // Instant speed makes this weapon finish in its first step, while the two constant-speed
    // bullets fly on.
    WeaponType* still = weaponType({"bullet08", kWeaponTypeAttack, kWeaponOrbitP2P, kWeaponSpeedInstant});
    WeaponType* bullet = weaponType({});
    Weapon* a = line(still, 0, eng::Vec2(100, 100), eng::Vec2(100, 900));
    Weapon* b = line(bullet, 0, eng::Vec2(200, 100), eng::Vec2(200, 900));
    Weapon* c = line(bullet, 0, eng::Vec2(300, 100), eng::Vec2(300, 900));
    // Keeps the weapon readable after the factory and the layer have released it.
    eng::Retained<Weapon> keep(a);
    ASSERT_EQ(3u, flying());
    world->update(kFrame);
    ASSERT_EQ(2u, flying());
    // The list was a, b, c. Removing a moves c into slot 0 and leaves b in slot 1, so the order of
    // the list is not the order of launching. Code that walks it while removing must look at the
    // same slot again, or c would miss its step.
    EXPECT_EQ(c, factory().getWeapons()[0]);
    EXPECT_EQ(b, factory().getWeapons()[1]);
    EXPECT_GT(c->getProgress(), 0);
    EXPECT_FLOAT_EQ(b->getProgress(), c->getProgress()) << "the moved one is stepped in the same update";
    EXPECT_EQ(nullptr, a->parent());
    EXPECT_EQ(1u, a->refCount()) << "only the test holds it";
}

TEST_F(WeaponFactoryTest, BodiesFromTheCatalogueAndTheBuiltInPictures) {
    const struct {
        const char* body;
        int kind;   // -1: the launch fails
    } cases[] = {
        {"glow", kAnimSingleSprite}, {"bar", kAnimSingleSpriteFrame}, {"bullet", kAnimSpriteFrames},
        {"", Weapon::kBodyEmpty},    {"dust", -1},                   {"trail", -1},
        {"missing", -1},
    };
    // The "bar" entry names a sprite frame, not an image file, so its sheet has to be in the frame
    // cache before the launch.
    eng::SpriteFrameCache::instance().addFramesFromFile("img/fighter_life_pro.plist");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        TypeSpec spec;
        // An empty name is still a non-null pointer, so weaponType() stores it as the body.
        // Leaving body at nullptr keeps the type's default instead, which is what the built-in
        // pictures further down rely on.
        spec.body = c.body;
        WeaponType* type = weaponType(spec);
        // Read anew for each case, because the successful launches before it have added children
        // to the layer.
        size_t children = elements()->childCount();
        eng::LogCapture log;
        Weapon* w = line(type, 0, eng::Vec2(100, 100), eng::Vec2(100, 900));
        if (c.kind < 0) {
            EXPECT_EQ(nullptr, w);
            // A body that cannot be made, whether a particle, a streak or an unknown name, gives a
            // null weapon and a log line, and the caller must be ready for the null.
            EXPECT_TRUE(log.contains("Assert failed: Weapon Init Failed!"));
            EXPECT_EQ(children, elements()->childCount()) << "nothing was added";
            continue;
        }
        ASSERT_NE(nullptr, w);
        EXPECT_EQ(c.kind, w->getBodyKind());
        EXPECT_TRUE(log.contains(std::string("Weapon Body Texture: ") + c.body));
        if (c.kind == kAnimSingleSprite) {
            EXPECT_EQ(eng::TextureCache::instance().get("img/Bullet/shield01.png"), w->texture());
        } else if (c.kind == kAnimSingleSpriteFrame) {
            EXPECT_TRUE(w->isFrameDisplayed(eng::SpriteFrameCache::instance().get("plain_life_pro.png")));
        } else {
            EXPECT_EQ(nullptr, w->texture()) << "an empty sprite";
        }
    }
    // Four of the seven bodies work: glow, bar, bullet and the empty one.
    EXPECT_EQ(4u, flying());

    // Built-in pictures by the shooter's side look and weapon level.
    WeaponType* bullet = weaponType({});
    FighterType* raider = type("raider", kFighterBloodA, kFighterCanAttack);
    // Picture names are built from a side letter, the type's id and the weapon level. The fixture
    // gives types id 3, so level 2 yields w3_2 for side 0 and e3_2 for side 1. A launch by side
    // has no fighter to take a level from and uses level 1, hence e3_1.
    raider->getLevel(1)->weaponLevel = 2;
    ProbeFighter* own = fighter(raider, 0, eng::Vec2(100, 100));
    ProbeFighter* enemy = fighter(raider, 1, eng::Vec2(200, 900));
    float angle = 0;
    Weapon* mine = factory().launchWeapon(bullet, own, eng::Vec2(100, 900), own->position(), &angle, 10, 0, 0);
    Weapon* theirs = factory().launchWeapon(bullet, enemy, eng::Vec2(200, 100), enemy->position(), &angle, 10, 0, 0);
    Weapon* bySide = line(bullet, 1, eng::Vec2(300, 900), eng::Vec2(300, 100));
    EXPECT_EQ(eng::TextureCache::instance().get("img/Bullet/w3_2.png"), mine->texture());
    EXPECT_EQ(eng::TextureCache::instance().get("img/Bullet/e3_2.png"), theirs->texture());
    EXPECT_EQ(eng::TextureCache::instance().get("img/Bullet/e3_1.png"), bySide->texture());
}

TEST_F(WeaponFactoryTest, EachLaunchFormSetsItsOwnValues) {
    TypeSpec spec;
    spec.orbit = kWeaponOrbitTrack;
    // Two types that differ in their flags alone, so a difference in pierce or splash between
    // their weapons comes from the flags.
    spec.flags = kWeaponFlagPierce | kWeaponFlagSplash;
    WeaponType* both = weaponType(spec);
    spec.flags = 0;
    WeaponType* neither = weaponType(spec);
    FighterType* zapper = type("zapper", kFighterBloodS, kFighterCanAttack);
    zapper->getLevel(1)->chains = 3;
    zapper->getLevel(1)->weaponColor = eng::Color3B(1, 2, 3);
    ProbeFighter* shooter = fighter(zapper, 0, eng::Vec2(100, 100));
    ProbeUnit* gun = unit(1, eng::Vec2(300, 900), 100, GameObj::kKindGiantPoint);
    ProbeUnit* target = unit(1, eng::Vec2(100, 700));
    float angle = 30;

    // At a unit, from a shooter: its source, range, splash and its level's chains.
    Weapon* aimed = factory().launchWeapon(neither, shooter, target, shooter->position(), &angle, 7.9f, 40, 600);
    EXPECT_EQ(shooter, aimed->getSource());
    EXPECT_EQ(target, aimed->getTarget());
    EXPECT_EQ(7, aimed->getPower());
    EXPECT_EQ(40, aimed->getSplashRadius()) << "set whatever the type";
    EXPECT_EQ(3, aimed->getChains());
    EXPECT_FLOAT_EQ(30, aimed->rotation());
    EXPECT_EQ(0, aimed->getSide());
    // A shooter that is not a fighter has no chains.
    Weapon* fromGun = factory().launchWeapon(neither, gun, shooter, gun->position(), nullptr, 5, 0, 600);
    EXPECT_EQ(0, fromGun->getChains());
    EXPECT_FLOAT_EQ(0, fromGun->rotation());
    EXPECT_EQ(1, fromGun->getSide());

    // Along a line, from a shooter or by side: no source; pierce and splash only for types
    // that have them.
    spec.orbit = kWeaponOrbitP2P;
    spec.flags = kWeaponFlagPierce | kWeaponFlagSplash;
    WeaponType* straightBoth = weaponType(spec);
    spec.flags = 0;
    WeaponType* straight = weaponType(spec);
    // The last argument of this form is the pierce count, not a range. The shooter's level has
    // three chains, yet a line launch takes none of them.
    Weapon* line1 = factory().launchWeapon(straightBoth, shooter, eng::Vec2(100, 900), shooter->position(), &angle, 9, 50, 3);
    EXPECT_EQ(nullptr, line1->getSource());
    EXPECT_EQ(3, line1->getPierceLeft());
    EXPECT_EQ(50, line1->getSplashRadius());
    EXPECT_EQ(0, line1->getChains());
    Weapon* line2 = factory().launchWeapon(straight, 1, eng::Vec2(100, 100), eng::Vec2(100, 900), &angle, 9, 50, 3);
    // Without the pierce flag the 3 passed in is ignored and the weapon keeps a count of 1; the
    // splash radius of 50 is dropped likewise.
    EXPECT_EQ(1, line2->getPierceLeft());
    EXPECT_EQ(0, line2->getSplashRadius());
    EXPECT_EQ(1, line2->getSide());
    EXPECT_EQ(nullptr, line2->getSource());

    // At a unit with the shooter's weapon colour.
    Weapon* tinted = factory().launchWeapon(neither, shooter, target, shooter->position(), 4.5f);
    EXPECT_EQ(shooter, tinted->getSource());
    EXPECT_EQ(4, tinted->getPower());
    EXPECT_FLOAT_EQ(0, tinted->rotation());

    // At a unit by side (skills and guns).
    eng::LogCapture log;
    // The order differs from the forms above: power and splash come before the angle, and the
    // range is last.
    Weapon* skill = factory().launchWeapon(both, 0, target, eng::Vec2(300, 100), 12, 60, &angle, 900);
    EXPECT_TRUE(log.contains("Weapon Attack: 12"));
    EXPECT_TRUE(log.contains("Splash: 60"));
    EXPECT_EQ(nullptr, skill->getSource());
    EXPECT_EQ(60, skill->getSplashRadius());
    // Here the splash radius does depend on the type's flag, unlike the launch from a shooter at a
    // unit, where 40 was kept without it.
    Weapon* plainSkill = factory().launchWeapon(neither, 0, target, eng::Vec2(300, 100), 12, 60, nullptr, 900);
    EXPECT_EQ(0, plainSkill->getSplashRadius());

    for (Weapon* w : {aimed, fromGun, line1, line2, tinted, skill, plainSkill}) {
        EXPECT_EQ(elements(), w->parent());
        EXPECT_EQ(2u, w->refCount()) << "the list and the layer hold it";
        EXPECT_EQ(Weapon::kStateLaunched, w->getState());
    }
    EXPECT_EQ(7u, flying());

    // A missing shooter or a missing type gives null, and the list stays at seven weapons.
    EXPECT_EQ(nullptr, factory().launchWeapon(neither, static_cast<GameObj*>(nullptr), target, eng::Vec2(), &angle, 1, 0, 1));
    EXPECT_EQ(nullptr, factory().launchWeapon(nullptr, 0, target, eng::Vec2(), 1, 0, nullptr, 1));
    EXPECT_EQ(7u, flying());
}

TEST_F(WeaponFactoryTest, ATailFollowsItsWeaponAndGoesWithIt) {
    TypeSpec spec;
    spec.tail = "trail";
    WeaponType* streaked = weaponType(spec);
    eng::Retained<Weapon> shot(line(streaked, 0, eng::Vec2(100, 100), eng::Vec2(100, 400)));
    // Held separately from the weapon, since the checks below read the tail after the weapon has
    // dropped it.
    eng::Retained<eng::MotionStreak> tail(shot->getTail());
    ASSERT_TRUE(tail);
    EXPECT_EQ(elements(), tail->parent());
    // One layer below the weapons, so the streak is drawn behind its own weapon.
    EXPECT_EQ(Game::kWeaponZ - 1, tail->zOrder());
    EXPECT_FLOAT_EQ(0.3f, tail->fadeTime());
    EXPECT_FLOAT_EQ(6, tail->strokeWidth());
    EXPECT_EQ(eng::Color3B(255, 128, 0), tail->color());
    run(0.5f);
    EXPECT_NEAR(shot->position().y, tail->position().y, 20) << "a step behind at most";

    // Hides the weapon and its tail but does not end the flight: the weapon stays in the factory's
    // list until it finishes in its own time.
    factory().clearBullets();
    EXPECT_FALSE(shot->isVisible());
    EXPECT_FALSE(tail->isVisible());

    runUntilGone(shot.get());
    EXPECT_EQ(nullptr, tail->parent()) << "it leaves with its weapon";

    // A tail entry that is no streak draws none.
    spec.tail = "glow";
    eng::Retained<Weapon> bare(line(weaponType(spec), 0, eng::Vec2(100, 100), eng::Vec2(100, 400)));
    EXPECT_EQ(nullptr, bare->getTail());
}

// Unlike hiding, this takes the weapons off the list and the layer at once, without waiting for
// their flights to end, and drops the tail too.
TEST_F(WeaponFactoryTest, EmptyingTakesEveryWeaponOffTheMap) {
    WeaponType* bullet = weaponType({});
    TypeSpec spec;
    spec.tail = "trail";
    WeaponType* streaked = weaponType(spec);
    eng::Retained<Weapon> a(line(bullet, 0, eng::Vec2(100, 100), eng::Vec2(100, 900)));
    eng::Retained<Weapon> b(line(streaked, 1, eng::Vec2(200, 900), eng::Vec2(200, 100)));
    // This count belongs to the class, not to a factory, so weapons left over from elsewhere would
    // show up here.
    EXPECT_EQ(2, Weapon::getWeaponsCount());
    factory().removeAllWeapons();
    EXPECT_EQ(0u, flying());
    EXPECT_EQ(nullptr, a->parent());
    EXPECT_EQ(nullptr, b->parent());
    EXPECT_EQ(nullptr, b->getTail());
    // An update after the emptying shows that no hold on the weapons remains that would still move
    // them.
    world->update(kFrame);
    EXPECT_EQ(eng::Vec2(100, 100), a->position()) << "no longer stepped";
}

// The kind is read from the type's name, as the cases give their types nothing else to differ by.
// The side then picks between two sounds for bullets and beams, and chains replace the bullet
// sound with the magnetic one. "bea" falls short of the beam name and stays silent.
TEST_F(WeaponFactoryTest, LaunchSoundsByKindSideAndChains) {
    const struct {
        const char* name;
        int side;
        bool chained;
        const char* sound;   // empty: none
    } cases[] = {
        {"bullet01", 0, false, "Sounds/sound_bullet_2.mp3"},    {"bullet01", 1, false, "Sounds/sound_bullet_1.mp3"},
        {"bullet01", 0, true, "Sounds/sound_magnetic_shoot.mp3"}, {"missile01", 1, false, "Sounds/sound_missile_start.mp3"},
        {"beam01", 0, false, "Sounds/sound_bullet_laser.mp3"},  {"beam01", 1, false, "Sounds/sound_bullet_light.mp3"},
        {"bea", 0, false, ""},                                   {"gather01", 0, false, ""},
    };
    FighterType* zapper = type("zapper", kFighterBloodS, kFighterCanAttack);
    zapper->getLevel(1)->chains = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.side) + (c.chained ? " chained" : ""));
        TypeSpec spec;
        spec.name = c.name;
        spec.orbit = kWeaponOrbitTrack;
        WeaponType* type = weaponType(spec);
        // Cleared before each launch, so the record holds the sounds of this case alone.
        eng::AudioEngine::instance().clearRecord();
        if (c.chained) {
            // Made directly rather than through fighter(), so it is not registered in the world;
            // the launch needs it just for its side and its level's two chains.
            eng::Retained<ProbeFighter> shooter(ProbeFighter::make(zapper, c.side, eng::Vec2(100, 100)));
            factory().launchWeapon(type, shooter.get(), nullptr, eng::Vec2(100, 100), nullptr, 1, 0, 100);
        } else {
            // A homing weapon may be launched with no target, and its sound plays all the same.
            factory().launchWeapon(type, c.side, nullptr, eng::Vec2(100, 100), 1, 0, nullptr, 100);
        }
        std::vector<std::string> expected;
        if (*c.sound) expected.push_back(c.sound);
        EXPECT_EQ(expected, sounds());
    }
    // TearDown puts the saved volume back, so the silence does not carry over into other tests.
    gAudioManager.setEffectsVolume(0);
    eng::AudioEngine::instance().clearRecord();
    factory().launchWeapon(weaponType({}), 0, nullptr, eng::Vec2(100, 100), 1, 0, nullptr, 100);
    EXPECT_TRUE(sounds().empty()) << "silent with the effects off";
}

} // namespace
