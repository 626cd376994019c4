// Fighters of the real package: how they are built from their files, their parts (hp
// bar, seat, shields, berserk glow), the searches the actions choose with, keeping apart,
// recoil, carrying ore home, betrayal and death.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "Animation/AnimPlayer.h"
#include "Animation/VDAnimation.h"
#include "FighterFixture.h"
#include "Game/UnitIndex.h"
#include "GameObject/FActions/FActionAttack.h"
#include "GameObject/FActions/FActionMove.h"
#include "GameObject/FActions/FActionTeleport.h"
#include "GameObject/FActions/FActionTransport.h"
#include "GameObject/FighterHpSlot.h"
#include "GameObject/ShieldAttack.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Sprite.h"

using namespace fightertest;

namespace {

// The size comes from the same texture the fighter draws, so the tests hold no pixel numbers of
// their own.
eng::Size textureSize(const std::string& file) { return eng::TextureCache::instance().addImage(file)->contentSize(); }

// The tolerance applies to each axis by itself, so two points may lie up to about 1.4 times that
// far apart and still count as near.
bool near(eng::Vec2 a, eng::Vec2 b, float tolerance = 0.01f) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

} // namespace

// --- Built from the package ---

TEST_F(FighterTest, EachClassTakesItsModesBodyAndValuesFromItsFile) {
    struct Case {
        const char* file;
        int side;
        uint8_t modes;
        std::string body;   // texture that sets the body size
        bool bodySprite;
    };
    // The expected modes follow from the class flags. The guardian pf81 lacks the movable bit, and
    // each of the others has one role bit beside movable and targetable.
    const uint8_t move = GameObj::kModeMovable, target = GameObj::kModeTargetable;
    const Case cases[] = {
        {"pf21", 0, uint8_t(move | GameObj::kModeAttacker | target), "Fighters/f_21_1.png", true},
        {"ef100", 1, uint8_t(move | GameObj::kModeAttacker | target), "Fighters/e_100_1.png", true},
        {"pf61", 0, uint8_t(move | GameObj::kModeHealer | target), "Fighters/f_61_1.png", true},
        {"pf81", 0, uint8_t(GameObj::kModeAttacker | target), "Fighters/f_81_1.png", true},
        {"pf1", 0, uint8_t(move | GameObj::kModeGatherer | target), "Fighters/f_1_1_1.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        FighterType* t = packaged(c.file);
        FighterLevel* level = t->getLevel(1);
        Fighter* f = unregistered(t, c.side, eng::Vec2(100, 100));
        // Masked because the mode word also holds bits above the low ones, which this table does
        // not describe.
        EXPECT_EQ(c.modes, f->getModeBits() & GameObj::kModeLowBits);
        EXPECT_EQ(c.side, f->getHomeSide());
        // The radius is half the diagonal of the bounding box, not of the picture: a box of 60 by
        // 80 gives 50.
        EXPECT_FLOAT_EQ(std::hypot(t->boundBox.width, t->boundBox.height) / 2, f->getRadius());
        EXPECT_EQ(textureSize(c.body), f->getBodySize());
        EXPECT_EQ(c.bodySprite, f->getChildByTag(Fighter::kBodyTag) != nullptr);
        EXPECT_EQ(static_cast<unsigned>(level->maxHp), f->getHp());
        EXPECT_EQ(level->defence, f->getDefence());
        EXPECT_EQ(t->canMove() ? level->speed : 0, f->getMaxSpeed());
        EXPECT_EQ(t->canAttack() ? level->attack : 0, f->getAttack());
        // The fighter shares the weapon its level resolves to. The null check below matters
        // because two nulls would pass this line, and it relies on the weapon file that SetUp
        // loads.
        EXPECT_EQ(level->getWeapon(), f->getWeapon());
        EXPECT_NE(nullptr, f->getWeapon());
        EXPECT_TRUE(f->isKeepApart());
        EXPECT_TRUE(f->isAlive());
    }
}

TEST_F(FighterTest, EveryPackagedFighterBuildsOnItsSideAndFlies) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(packagefiles::resources() / "Units")) {
        std::string name = entry.path().filename().string();
        if (name.rfind("pf", 0) == 0 || name.rfind("ef", 0) == 0) names.push_back(name);
    }
    // The order of a directory listing is unspecified. Sorting gives each name the same n, and so
    // the same place in the battle, on every machine.
    std::sort(names.begin(), names.end());
    ASSERT_FALSE(names.empty());
    // Stays open over the building and the frames below, so the check for missing textures at the
    // end covers both.
    eng::LogCapture quiet;
    int n = 0;
    for (const std::string& name : names) {
        FighterType* t = packaged(name);
        for (const auto& level : t->levels()) {
            SCOPED_TRACE(name + " level " + std::to_string(level.first));
            // The player's fighters are drawn in the own look, the maps' in the enemy look.
            int side = name.rfind("pf", 0) == 0 ? 0 : 1;
            // Spreads the units by their running number, with the sides far apart: own ones at y
            // 300 to 699, enemy ones at y 1500 to 1899. For example, n = 1 on the own side lands
            // at (77, 301).
            eng::Vec2 at(40.0f + (n * 37) % 560, side ? 1500.0f + n % 400 : 300.0f + n % 400);
            Fighter* f = fighter(t, side, at, level.first);
            EXPECT_GT(f->getBodySize().width, 0);
            EXPECT_NE(nullptr, f->getWeapon()) << "the level's weapon is in the weapon file";
            ++n;
        }
    }
    // Half a second of battle, so that each fighter also moves and acts with its real values and
    // does not merely get built.
    frames(16);
    EXPECT_FALSE(quiet.containsSubstring("missing")) << "every texture a fighter names is packaged";
}

TEST_F(FighterTest, ABossIsDrawnAsItsTextureAndTheMirrorImage) {
    FighterType* t = packaged("ef100");
    // The flag has to be on the type before the fighter is built, because the body is put together
    // in initWithType. The type belongs to this test's fixture, so no other test sees the change.
    t->flags |= kFighterIsBoss;
    Fighter* boss = unregistered(t, 1, eng::Vec2(320, 1500));
    eng::Size texture = textureSize("Fighters/e_100_1.png");
    EXPECT_EQ(eng::Size(2 * texture.width, texture.height), boss->getBodySize());
    std::vector<eng::Sprite*> halves;
    for (eng::Node* child : boss->children())
        if (child->tag() == Fighter::kBodyTag) halves.push_back(static_cast<eng::Sprite*>(child));
    ASSERT_EQ(2u, halves.size());
    // The first half hangs by the middle of its right edge and the second by the middle of its
    // left edge, so the two meet on the fighter's centre line. Flipping the second makes it the
    // mirror image.
    EXPECT_EQ(eng::Vec2(1, 0.5f), halves[0]->anchorPoint());
    EXPECT_FALSE(halves[0]->isFlipX());
    EXPECT_EQ(eng::Vec2(0, 0.5f), halves[1]->anchorPoint());
    EXPECT_TRUE(halves[1]->isFlipX());
}

TEST_F(FighterTest, ATypeOrLevelThatIsMissingRefusesTheFighter) {
    eng::LogCapture log;
    Fighter* f = Fighter::create();
    // A refusal is reported by the return value 0, not by a null fighter, so callers have to check
    // it before they place or register the unit.
    EXPECT_EQ(0, f->initWithType(nullptr, 1, 0));
    EXPECT_EQ(0, f->initWithType(packaged("pf21"), 99, 0));
    EXPECT_TRUE(log.containsSubstring("Assert failed") || log.containsSubstring("function:"));
}

TEST_F(FighterTest, HpBarSitsBelowTheBodyAndTurnsWithTheFighterButNotWithAGuardian) {
    Fighter* attacker = fighter(packaged("pf21"), 0, eng::Vec2(300, 500));
    Fighter* guardian = fighter(packaged("pf81"), 0, eng::Vec2(100, 900));
    ASSERT_TRUE(attacker->getHpSlot() && guardian->getHpSlot());
    EXPECT_EQ(layer->getHpLayer(), attacker->getHpSlot()->parent());
    // The bar hangs 12 below the lower edge of the body, measured from the centre of the fighter.
    float gap = attacker->getBodySize().height / 2 + 12;
    EXPECT_TRUE(near(eng::Vec2(300, 500 - gap), attacker->getHpSlot()->position()));

    attacker->setRotation(90);
    guardian->setRotation(90);
    // The bar is not a child of the fighter but lives on the hp layer, so it takes over a new
    // place and rotation in update().
    attacker->update(kFrame);
    guardian->update(kFrame);
    EXPECT_FLOAT_EQ(90, attacker->getHpSlot()->rotation());
    // Rotation is clockwise, so a quarter turn carries the offset from straight below, (0, -gap),
    // to the left, (-gap, 0).
    EXPECT_TRUE(near(eng::Vec2(300 - gap, 500), attacker->getHpSlot()->position()));
    float guardianGap = guardian->getBodySize().height / 2 + 12;
    EXPECT_FLOAT_EQ(0, guardian->getHpSlot()->rotation());
    EXPECT_TRUE(near(eng::Vec2(100, 900 - guardianGap), guardian->getHpSlot()->position()));

    // The bar shows the share of full hp.
    attacker->hpLostBy(attacker->getHp() / 4);
    // Nothing has hit the fighter before, so a quarter of its current health is a quarter of the
    // full value. The bar shows the rest by its horizontal scale.
    EXPECT_FLOAT_EQ(0.75f, attacker->getHpSlot()->scaleX());
}

TEST_F(FighterTest, AGuardianOnItsCellHasItsSeatShieldAndAnUprightBar) {
    // What the world does when a transporter lands one: placed, anchored, registered.
    FighterType* t = packaged("pf81");
    // Built by hand instead of with fighter(), which registers at once. Here the anchor cell must
    // be set between placing and registering.
    Fighter* g = Fighter::create();
    ASSERT_EQ(1, g->initWithType(t, 1, 0));
    g->setRotation(45);
    g->setPosition(eng::Vec2(221, 611));
    g->setAnchorCell(eng::Vec2(1, 0));
    world->registerGameObj(g);

    ASSERT_NE(nullptr, g->getSeat());
    EXPECT_EQ(layer->getSeatsLayer(), g->getSeat()->parent());
    EXPECT_EQ(eng::Vec2(221, 611), g->getSeat()->position());
    ASSERT_NE(nullptr, g->getShield());
    ASSERT_EQ(1u, world->getShields().size());
    EXPECT_EQ(g->getShield(), world->getShields()[0]);
    // A guardian's own shield takes its strength from the first of the level's two armor numbers.
    EXPECT_EQ(t->getLevel(1)->armor[0], g->getShield()->getArmor());
    ASSERT_NE(nullptr, g->getShieldSprite());
    EXPECT_EQ(layer->getElementLayer(), g->getShieldSprite()->parent());
    EXPECT_EQ(46, g->getShieldSprite()->zOrder());
    EXPECT_EQ(160, g->getShieldSprite()->opacity());
    // The guardian itself stands at 45 degrees, but its bar stays level.
    EXPECT_FLOAT_EQ(0, g->getHpSlot()->rotation());
    EXPECT_EQ(45, g->rotation());

    // Killed on its cell: the cell is freed, the parts go, the shield closes.
    g->hpLostBy(g->getHp());
    // The pair (-1, -1) stands for no cell. It is set during the hit itself, without waiting for
    // the unit to be removed from the battle.
    EXPECT_EQ(eng::Vec2(-1, -1), g->getAnchorCell());
    EXPECT_EQ(nullptr, g->getSeat());
    EXPECT_EQ(nullptr, g->getShield());
    EXPECT_EQ(nullptr, g->getShieldSprite());
    EXPECT_TRUE(world->getShields().empty());
    EXPECT_EQ(nullptr, g->getHpSlot());
}

// --- Shields ---

TEST_F(FighterTest, ABrokenShieldIsForgottenSoTheNextOneOpensAfresh) {
    // A shield can end in two ways. Broken by damage, it leaves the fighter and the world's list
    // at once while its sprite plays on for a while; closed by closeShield(), it takes the sprite
    // with it immediately.
    Fighter* f = fighter(packaged("pf21"), 0, eng::Vec2(300, 500));
    f->openShield(30);
    ShieldAttack* first = f->getShield();
    ASSERT_NE(nullptr, first);
    // The shield reaches a fifth beyond the fighter and is cut to a whole number: a radius of 41
    // would give 49.2 and so 49.
    EXPECT_EQ(static_cast<int>(f->getRadius() * 1.2f), first->getRadius());
    EXPECT_EQ(30, first->getArmor());
    ASSERT_NE(nullptr, f->getShieldSprite());

    first->damage(30);   // exactly the armor: broken
    EXPECT_EQ(nullptr, f->getShield());
    EXPECT_TRUE(world->getShields().empty());
    // About 0.94 s of battle time.
    frames(30);   // the break animation plays out and takes the sprite away
    EXPECT_EQ(nullptr, f->getShieldSprite());

    f->openShield(20);
    ASSERT_NE(nullptr, f->getShield());
    EXPECT_EQ(20, f->getShield()->getArmor());
    EXPECT_NE(nullptr, f->getShieldSprite());
    f->closeShield();
    f->closeShield();   // nothing left to close
    EXPECT_EQ(nullptr, f->getShield());
    EXPECT_EQ(nullptr, f->getShieldSprite());
    EXPECT_TRUE(world->getShields().empty());
}

TEST_F(FighterTest, OnlyGuardiansOpenTheArmorShield) {
    Fighter* f = fighter(packaged("pf21"), 0, eng::Vec2(300, 500));
    // Without a number the shield would take the type's armor, which is a guardian's field. For an
    // attacker the call does nothing, whereas openShield(30) above works for it.
    f->openShield();
    EXPECT_EQ(nullptr, f->getShield());
    EXPECT_TRUE(world->getShields().empty());
}

// --- Searches ---

TEST_F(FighterTest, TargetSearchesSkipTheDeadTheUntargetableAndCoresAsTheirRuleSays) {
    // The candidates stand at growing distances: dead at 10, hidden at 20, the core at 30, and two
    // plain units at 100. Each rule thus gives a different answer depending on which of the nearer
    // ones it skips.
    Fighter* me = fighter(packaged("pf21"), 0, eng::Vec2(300, 300));
    ProbeUnit* dead = unit(1, eng::Vec2(300, 310));
    dead->setHp(0);
    ProbeUnit* hidden = unit(1, eng::Vec2(300, 320));
    hidden->setTargetable(false);
    ProbeUnit* core = unit(1, eng::Vec2(300, 330), 100, GameObj::kKindCore);
    ProbeUnit* far = unit(1, eng::Vec2(300, 400));
    ProbeUnit* tie = unit(1, eng::Vec2(400, 300));   // as far as `far`, later in the list
    unit(0, eng::Vec2(300, 301));                    // an ally is never a target

    EXPECT_EQ(core, me->searchTarget());
    // This search passes over cores, so the choice falls on the two units at 100. The earlier in
    // the list wins a tie.
    EXPECT_EQ(far, me->searchPriorityTarget());
    EXPECT_EQ(core, me->searchLowPriorityTarget());
    // The core is 30 away: it is inside a range of 31 but not inside a range of 30, as the next
    // line shows.
    EXPECT_EQ(core, me->searchTarget(31));
    EXPECT_EQ(nullptr, me->searchTarget(30));   // strictly below the range
    core->setTargetable(false);
    EXPECT_EQ(core, me->searchLowPriorityTarget()) << "cores are taken even when not targetable";
    // With the core no longer targetable, the plain search falls through to the next live unit.
    EXPECT_EQ(far, me->searchTarget());
    (void)tie;
}

TEST_F(FighterTest, HealerSearchPrefersTheBetterPriorityThenTheLowestShare) {
    FighterType* attackerType = packaged("pf21");
    FighterType* guardianType = packaged("pf81");
    FighterType* collectorType = packaged("pf1");
    Fighter* me = fighter(packaged("pf61"), 0, eng::Vec2(300, 300));
    // Sets health to a share of the full value, cut to a whole number.
    auto hurt = [](Fighter* f, float share) { f->setHp(static_cast<unsigned>(f->getFullHp() * share)); };

    Fighter* guardian = fighter(guardianType, 0, eng::Vec2(100, 700));
    Fighter* attacker = fighter(attackerType, 0, eng::Vec2(500, 700));
    // Nearest to the healer by far, 20 against about 447 for the other two, and soon the worst
    // hurt. It is still passed over, so neither distance nor share outranks the priority.
    Fighter* collector = fighter(collectorType, 0, eng::Vec2(300, 320));
    hurt(guardian, 0.6f);
    hurt(attacker, 0.55f);
    hurt(collector, 0.1f);
    // Both stand equally far away, so 0.55 against 0.6 decides. Raising the attacker to 0.9 then
    // turns the choice to the guardian.
    EXPECT_EQ(attacker, me->searchHealerTarget()) << "same priority: the lower share";
    hurt(attacker, 0.9f);
    EXPECT_EQ(guardian, me->searchHealerTarget()) << "a collector comes after fighting units";
    guardian->setHp(guardian->getFullHp());
    attacker->setHp(attacker->getFullHp());
    EXPECT_EQ(collector, me->searchHealerTarget());
    collector->setHp(collector->getFullHp());
    // Half its health gone and one step away: if cores counted, this one would be chosen.
    unit(0, eng::Vec2(300, 301), 100, GameObj::kKindCore)->setHp(50);
    EXPECT_EQ(nullptr, me->searchHealerTarget()) << "a core is never repaired";
    me->setHp(1);
    EXPECT_EQ(nullptr, me->searchHealerTarget()) << "not itself";
}

TEST_F(FighterTest, EscortSearchesFindTheForemostAttackerAndAnotherFriend) {
    FighterType* attackerType = packaged("pf21");
    // Alone at first, so the two null results show that a search with no candidates returns null
    // and does not fall back on the searcher.
    Fighter* me = fighter(packaged("pf61"), 0, eng::Vec2(300, 300));
    EXPECT_EQ(nullptr, me->searchAnyFriend()) << "the repairer is not its own friend";
    EXPECT_EQ(nullptr, me->searchPioneer());
    Fighter* back = fighter(attackerType, 0, eng::Vec2(300, 350));
    Fighter* front = fighter(attackerType, 0, eng::Vec2(100, 900));
    // Level with the front unit at y 900 but registered after it, so it must lose the tie.
    Fighter* level = fighter(attackerType, 0, eng::Vec2(500, 900));
    EXPECT_EQ(front, me->searchPioneer()) << "the largest y, the first of equals";
    EXPECT_EQ(back, me->searchAnyFriend());
    (void)level;
}

TEST_F(FighterTest, SearchesGiveTheSameUnitsWithAndWithoutTheSpatialIndex) {
    FighterType* types[] = {packaged("pf21"), packaged("pf61"), packaged("pf81"), packaged("pf1")};
    std::vector<Fighter*> all;
    // A fixed seed gives the same crowd on each run, so a difference between the two ways of
    // searching can be repeated.
    srand48(7);
    for (int i = 0; i < 60; ++i) {
        int side = i % 2;
        eng::Vec2 at(static_cast<float>(lrand48() % 640), static_cast<float>(lrand48() % 2000));
        // Type and side both follow from i: pf21 and pf81 are all on side 0, pf61 and pf1 all on
        // side 1. Both sides search below, so the searches start from every class.
        Fighter* f = fighter(types[i % 4], side, at);
        if (lrand48() % 3 == 0) f->setHp(f->getHp() / 2);
        if (lrand48() % 7 == 0) f->setMode(GameObj::kModeTargetable, false);
        all.push_back(f);
    }
    for (int i = 0; i < 6; ++i) unit(i % 2, eng::Vec2(100.0f * i, 1000), 100, GameObj::kKindCore);
    auto results = [&](Fighter* f) {
        return std::vector<GameObj*>{f->searchTarget(),         f->searchTarget(250),        f->searchPriorityTarget(),
                                     f->searchLowPriorityTarget(), f->searchAggressiveTarget(300), f->searchAnyFriend(),
                                     f->searchWounded(),         f->searchBloodFriend(),      f->searchNearestFighter(0)};
    };
    // No frame runs between the two passes, so both look at exactly the same battle. The
    // comparison is by pointer, which means ties must also be settled alike.
    for (Fighter* f : all) {
        world->setSpatialIndexEnabled(true);
        std::vector<GameObj*> indexed = results(f);
        world->setSpatialIndexEnabled(false);
        EXPECT_EQ(indexed, results(f));
    }
}

TEST_F(FighterTest, KeepingApartMovesEverybodyAlikeWithAndWithoutTheSpatialIndex) {
    // Movable and nothing else: no action moves them, only the push between allies.
    FighterType* drifter = type("drifter", kFighterBloodA, kFighterCanMove);
    // Gives a radius of 25, so two allies push each other when their centres are less than 50
    // apart.
    drifter->boundBox = eng::Size(40, 30);
    std::vector<Fighter*> all;
    std::vector<eng::Vec2> start;
    srand48(11);
    eng::LogCapture quiet;
    for (int i = 0; i < 80; ++i) {
        // Eighty units in a square of 120 by 120: far too dense for that radius, so almost
        // everyone has several neighbours and the order in which they are handled can show in the
        // result.
        eng::Vec2 at(300 + static_cast<float>(lrand48() % 120), 600 + static_cast<float>(lrand48() % 120));
        all.push_back(fighter(drifter, i % 2, at));
        start.push_back(at);
    }
    auto run = [&](bool indexOn) {
        world->setSpatialIndexEnabled(indexOn);
        // The same units run twice, so the second run has to begin from the places of the first.
        for (size_t i = 0; i < all.size(); ++i) all[i]->setPosition(start[i]);
        frames(10);
        std::vector<eng::Vec2> out;
        for (Fighter* f : all) out.push_back(f->position());
        return out;
    };
    std::vector<eng::Vec2> indexed = run(true);
    // Guards the comparison below, which would also hold if nobody had moved.
    EXPECT_NE(start, indexed) << "the crowd spreads";
    // Positions are compared exactly, without a tolerance: the index may change how neighbours are
    // found, but not the order or the sums.
    EXPECT_EQ(indexed, run(false));
}

TEST_F(FighterTest, MineralSearchSaysWhenNoDepositIsLeft) {
    Fighter* collector = fighter(packaged("pf1"), 0, eng::Vec2(300, 300));
    // The battle has no deposit, so the search returns null and sets the status to 1. That lets a
    // caller tell an empty map from other outcomes.
    int status = 0;
    EXPECT_EQ(nullptr, collector->searchMineral(&status, kOwnGem));
    EXPECT_EQ(1, status);
}

// --- Keeping apart and recoil ---

TEST_F(FighterTest, AlliesOnOnePointAreEachPushedTowardsLowerXAndY) {
    FighterType* t = packaged("pf21");
    Fighter* a = fighter(t, 0, eng::Vec2(300, 500));
    Fighter* b = fighter(t, 0, eng::Vec2(300, 500));
    unit(0, eng::Vec2(300, 500), 100, GameObj::kKindCore);   // cores push nobody
    // Exactly two radii from the first fighter, where the circles just touch. That must not count
    // as overlapping.
    Fighter* apart = fighter(t, 0, eng::Vec2(300, 500 + 2 * a->getRadius()));
    // One frame is 1/32 s and the fixture sets the push to 20 a second, so a step is 0.625 on each
    // axis.
    float step = kFrame * gAlliesOffsetKeep;
    // Updated one by one instead of with frames(), so that the others stand still meanwhile. With
    // both on one point there is no direction to push in, and the fallback is one step down on x
    // and y.
    a->update(kFrame);
    EXPECT_TRUE(near(eng::Vec2(300 - step, 500 - step), a->position(), 1e-4f));
    // Put back so that the second fighter meets the same overlap and not one already loosened.
    a->setPosition(eng::Vec2(300, 500));
    b->update(kFrame);
    EXPECT_TRUE(near(eng::Vec2(300 - step, 500 - step), b->position(), 1e-4f));
    apart->update(kFrame);
    EXPECT_EQ(eng::Vec2(300, 500 + 2 * a->getRadius()), apart->position());

    // A guardian does not move.
    FighterType* g = packaged("pf81");
    Fighter* g1 = fighter(g, 0, eng::Vec2(100, 900));
    fighter(g, 0, eng::Vec2(100, 900));
    g1->update(kFrame);
    EXPECT_EQ(eng::Vec2(100, 900), g1->position());
}

TEST_F(FighterTest, RecoilNeedsSixTenthsOfASecondSinceTheLastAndAMovableType) {
    Fighter* f = fighter(packaged("pf21"), 0, eng::Vec2(300, 500));
    Fighter* g = fighter(packaged("pf81"), 0, eng::Vec2(100, 900));
    frames(20);   // 0.625 s of battle time
    f->swayTo(eng::Vec2(1, 0));
    g->swayTo(eng::Vec2(1, 0));
    EXPECT_FALSE(g->isSwaying());
    ASSERT_TRUE(f->isSwaying());
    float speed = f->getSwayVelocity().x;
    // The speed is drawn at random between 28 and 38, so the test checks the range. The push
    // points along x, which makes that component the whole speed.
    EXPECT_GE(speed, 28);
    EXPECT_LT(speed, 38);
    float duration = f->getSwayTimeLeft();
    EXPECT_TRUE(duration == 1.0f / 80 || duration == 2.0f / 80 || duration == 3.0f / 80) << duration;
    float x = f->position().x;
    // The longest recoil, 3/80 s or 0.0375 s, outlasts one frame of 0.03125 s but not two.
    frames(2);
    EXPECT_GT(f->position().x, x);
    EXPECT_FALSE(f->isSwaying()) << "a recoil lasts at most 3/80 s";

    frames(14);   // 0.5 s after the first
    f->swayTo(eng::Vec2(0, 1));
    EXPECT_FALSE(f->isSwaying());
    frames(4);    // 0.625 s after the first
    f->swayTo(eng::Vec2(0, 1));
    EXPECT_TRUE(f->isSwaying());
}

// --- Berserk ---

TEST_F(FighterTest, BerserkAddsAtLeastOneOnceAndLeavesAGlowThatFollows) {
    Fighter* f = fighter(packaged("pf21"), 0, eng::Vec2(300, 500));   // attack 20
    f->startBousou(1);   // 1 % of 20 is 0 in integers
    EXPECT_EQ(1, f->getBerserkBonus());
    EXPECT_EQ(1, f->bonuses().attack());
    f->startBousou(50);
    // 50 percent of 20 would add 10, so the bonus would show if the second call had any effect.
    EXPECT_EQ(1, f->bonuses().attack()) << "no second berserk while one is active";
    ASSERT_EQ(1u, f->getFollowers().size());
    eng::Node* glow = f->getFollowers()[0];
    // The glow is a sibling of the fighter, drawn one step beneath it, and not its child. It
    // therefore has to be moved along by the fighter's update().
    EXPECT_EQ(f->parent(), glow->parent());
    EXPECT_EQ(f->zOrder() - 1, glow->zOrder());
    f->setPosition(eng::Vec2(310, 520));
    f->update(kFrame);
    EXPECT_EQ(f->position(), glow->position());

    f->bonuses().attack() = 0;   // another effect took it away meanwhile
    f->ceaseBousou();
    // Taking back the bonus of 1 from a total already at 0 must stop at 0 and not go below.
    EXPECT_EQ(0, f->bonuses().attack());
    EXPECT_EQ(0, f->getBerserkBonus());
    // Ending the berserk takes back the attack, and the glow is removed by this separate call.
    f->removeAllAnimChain();
    EXPECT_TRUE(f->getFollowers().empty());
    EXPECT_EQ(nullptr, glow->parent());
    f->startBousou(50);
    // Once the first berserk has ended a new one is accepted, and 50 percent of 20 gives the full
    // 10.
    EXPECT_EQ(10, f->getBerserkBonus());
}

// --- Carrying ore ---

TEST_F(FighterTest, ACollectorThatOvershootsCarriesItsCapacityAndStartsHome) {
    Fighter* c = fighter(packaged("pf1"), 0, eng::Vec2(300, 900));   // capacity 20
    // The result is 0 while there is room left: 15 of 20 fills three quarters.
    EXPECT_EQ(0, c->onMineralGathered(15));
    EXPECT_EQ(15, c->getCarriedOre());
    EXPECT_FLOAT_EQ(0.75f, c->getGatherProgress());
    // 15 and 10 would make 25. The load is capped at 20, and the 1 tells the caller that the
    // collector is full and already on its way.
    EXPECT_EQ(1, c->onMineralGathered(10));
    EXPECT_EQ(20, c->getCarriedOre());
    ASSERT_NE(nullptr, c->getCurrentAction());
    // Checked with ASSERT because the cast below is valid only for an action of this kind.
    ASSERT_EQ(kFActionTransport, c->getCurrentAction()->getTypeCode());
    auto* home = static_cast<FActionTransport*>(c->getCurrentAction());
    ASSERT_NE(nullptr, home->firstSubAction());
    EXPECT_EQ(kOwnGem, static_cast<FActionMove*>(home->firstSubAction())->getTarget());
    EXPECT_TRUE(home->readyForTeleport()) << "820 from home on a 640 wide map";
}

TEST_F(FighterTest, TheTeleportSkillJumpsToANearPointOfTheGem) {
    Fighter* c = fighter(packaged("pf1"), 0, eng::Vec2(300, 900));
    // The landing point is random, so one try would prove little. Each call starts a new teleport,
    // even over a running one.
    for (int i = 0; i < 20; ++i) {
        c->startTeleport();
        ASSERT_EQ(kFActionTeleport, c->getCurrentAction()->getTypeCode());
        // With the gem at (320, 80) the landing points lie at x 325 up to 340 and y 160 up to 180,
        // upper ends excluded.
        eng::Vec2 d = static_cast<FActionTeleport*>(c->getCurrentAction())->getDestination() - kOwnGem;
        EXPECT_GE(d.x, 5);
        EXPECT_LT(d.x, 20);
        EXPECT_GE(d.y, 80);
        EXPECT_LT(d.y, 100);
    }
}

// --- Betrayal and death ---

TEST_F(FighterTest, ABetrayedFighterChangesSidesOnceAndFightsItsFormerFriends) {
    FighterType* t = packaged("ef100");
    Fighter* turned = fighter(t, 1, eng::Vec2(300, 900));
    Fighter* formerFriend = fighter(t, 1, eng::Vec2(300, 1200));
    turned->openShield(40);
    // One frame lets the fighter pick an action, so that the betrayal has something to cancel.
    frames(1);
    ASSERT_NE(nullptr, turned->getCurrentAction());

    turned->betrayTo(1);   // its own side already: nothing
    EXPECT_EQ(1, turned->getSide());
    turned->betrayTo(0);
    EXPECT_EQ(0, turned->getSide());
    // The home side records where the fighter came from and does not follow the change. Compared
    // with the current side, it tells a turned fighter from a native one.
    EXPECT_EQ(1, turned->getHomeSide());
    EXPECT_TRUE(world->getOwnUnits().contains(turned));
    EXPECT_FALSE(world->getEnemyUnits().contains(turned));
    // The old action was chosen against the former enemies, so it is dropped at once and a new one
    // is picked in the following frames.
    EXPECT_EQ(nullptr, turned->getCurrentAction());
    EXPECT_EQ(nullptr, turned->getShield()) << "its shield would go on guarding the old side";
    EXPECT_TRUE(world->getShields().empty());

    turned->betrayTo(1);   // never back
    EXPECT_EQ(0, turned->getSide());

    frames(2);
    ASSERT_NE(nullptr, turned->getCurrentAction());
    ASSERT_EQ(kFActionAttack, turned->getCurrentAction()->getTypeCode());
    // The former friend is the one unit left on the other side, 300 away.
    EXPECT_EQ(formerFriend, static_cast<FActionAttack*>(turned->getCurrentAction())->getTarget());
}

TEST_F(FighterTest, AKilledFighterTidiesUpAndLeavesTheBattleSixUpdatesLater) {
    Fighter* victim = fighter(packaged("ef100"), 1, eng::Vec2(300, 700));
    Fighter* hunter = fighter(packaged("pf21"), 0, eng::Vec2(300, 600));
    victim->openShield(10);
    victim->startBousou(10);
    frames(1);
    ASSERT_NE(nullptr, victim->getCurrentAction());
    auto* hunt = static_cast<FActionAttack*>(hunter->getCurrentAction());
    ASSERT_EQ(victim, hunt->getTarget());
    // Becomes null when the unit is freed. After the sweep the plain pointer must not be used, so
    // the checks below go through this one.
    UnitRef<Fighter> ref(victim);
    eng::Node* hpLayer = layer->getHpLayer();
    // Counts the hunter's bar too, so the check after the kill proves that exactly one bar went.
    size_t bars = hpLayer->childCount();

    // Far more than its health. The call itself clears action, bar, shield and followers, while
    // the object stays in the battle for some frames so that others can still let go of it.
    victim->hpLostBy(100000);
    EXPECT_FALSE(victim->isAlive());
    EXPECT_EQ(nullptr, victim->getCurrentAction());
    EXPECT_EQ(nullptr, victim->getHpSlot());
    EXPECT_EQ(bars - 1, hpLayer->childCount());
    EXPECT_EQ(nullptr, victim->getShield());
    EXPECT_TRUE(world->getShields().empty());
    EXPECT_TRUE(victim->getFollowers().empty());
    EXPECT_EQ(nullptr, victim->getMiniFigure());

    frames(1);
    EXPECT_EQ(nullptr, hunt->getTarget()) << "the hunter drops a dead target";
    // Five frames after the kill in all: still there. The sixth removes it.
    frames(4);
    EXPECT_NE(nullptr, ref.get());
    frames(1);
    EXPECT_EQ(nullptr, ref.get()) << "removed by the sweep";
    EXPECT_FALSE(world->getAllUnits().contains(ref.get()));
    // About three more seconds, in which the hunter and the remaining effects run on without the
    // unit. A pointer left behind somewhere would be used here.
    frames(100);
}

TEST_F(FighterTest, TheDefaultActionFollowsWhatTheFighterCanDo) {
    Fighter* attacker = fighter(packaged("pf21"), 0, eng::Vec2(300, 300));
    Fighter* repairer = fighter(packaged("pf61"), 0, eng::Vec2(200, 300));
    Fighter* warping = fighter(packaged("pf21"), 0, eng::Vec2(100, 300));
    warping->warpFrom(eng::Vec2(100, 300));
    // Nobody gave these fighters an order; the first frame assigns each one its default action.
    frames(1);
    ASSERT_NE(nullptr, attacker->getCurrentAction());
    EXPECT_EQ(kFActionAttack, attacker->getCurrentAction()->getTypeCode());
    ASSERT_NE(nullptr, repairer->getCurrentAction());
    EXPECT_EQ(kFActionHeal, repairer->getCurrentAction()->getTypeCode());
    EXPECT_EQ(nullptr, warping->getCurrentAction()) << "a warping fighter can do nothing";
    EXPECT_FALSE(warping->isTargetable());
    warping->warpEnd();
    // The end of the warp restores targeting at once, but the action comes with the next frame.
    EXPECT_TRUE(warping->isTargetable());
    frames(1);
    ASSERT_NE(nullptr, warping->getCurrentAction());
    EXPECT_EQ(kFActionAttack, warping->getCurrentAction()->getTypeCode());
}

// --- Animations on the fighter ---

TEST_F(FighterTest, ThrusterFlamesBurnOnTheirLayerFollowTheFighterAndGoOutWithIt) {
    Fighter* f = fighter(packaged("pf21"), 0, eng::Vec2(300, 500));   // two flames
    AnimPlayer* player = world->getAnimPlayer();
    ASSERT_EQ(2u, f->getThrusters().size());
    eng::Size body = f->getBodySize();
    // The file gives body picture pixels from the top-left.
    const std::vector<float>& triples = *f->getLevel()->thrusters;
    for (size_t i = 0; i < 2; ++i) {
        // Flames are looked up by id each time. The player owns the animations, and an id that has
        // gone out gives null where a kept pointer would dangle.
        VDAnimation* flame = player->findAnimation(f->getThrusters()[i]->animationId);
        ASSERT_NE(nullptr, flame);
        EXPECT_EQ(layer->getThrusterLayer(), flame->node->parent());
        // Picture coordinates start at the top-left with y downwards, while offsets start at the
        // body's centre with y upwards. In a body of 100 by 80, the point (50, 80) becomes (0,
        // -40), the middle of the lower edge.
        eng::Vec2 offset(triples[3 * i] - body.width / 2, body.height / 2 - triples[3 * i + 1]);
        EXPECT_TRUE(near(eng::Vec2(300, 500) + offset, flame->node->position(), 0.01f));
    }
    f->setRotation(90);
    f->setPosition(eng::Vec2(310, 500));
    f->update(kFrame);
    for (const auto& thruster : f->getThrusters()) {
        VDAnimation* flame = player->findAnimation(thruster->animationId);
        ASSERT_NE(nullptr, flame);
        EXPECT_FLOAT_EQ(90, flame->node->rotation());
        // Turned clockwise a quarter: the offset's y becomes its x.
        EXPECT_NEAR(310 + thruster->offset.y, flame->node->position().x, 0.01f);
    }
    // Copied before the kill, because the fighter's own thruster list cannot be relied on
    // afterwards.
    std::vector<int> ids;
    for (const auto& thruster : f->getThrusters()) ids.push_back(thruster->animationId);
    size_t playing = player->playingCount();
    f->hpLostBy(100000);
    for (int id : ids) EXPECT_EQ(nullptr, player->findAnimation(id));
    EXPECT_EQ(playing - 2 + 1, player->playingCount()) << "the flames out, the explosion on";
}

TEST_F(FighterTest, ABetrayalPlaysItsAllureOnTheFighter) {
    Fighter* f = fighter(packaged("ef100"), 1, eng::Vec2(300, 900));
    f->betrayTo(0);
    ASSERT_EQ(1u, f->registeredAnimations().size());
    VDAnimation* allure = world->getAnimPlayer()->findAnimation(f->registeredAnimations()[0]);
    ASSERT_NE(nullptr, allure);
    // Unlike the flames and the berserk glow, this animation is a child of the fighter, so it
    // moves with it without any help from update().
    EXPECT_EQ(f, allure->node->parent());
    EXPECT_EQ(100, allure->node->zOrder());
}
