// The battle world's registry: where each kind of unit goes, the bonuses a fighter gets
// when it joins, side changes and removal from the side lists.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "Game/GameJudge.h"
#include "GameObject/Captain.h"
#include "engine/base/Log.h"

using namespace battletest;

namespace {

// Builds a captain whose only level is 1, the level looked up when a fighter joins. The caller
// owns the captain.
Captain* captainWithLevel(int vitality, int collect, int attack, int armor, int heal) {
    auto* captain = new Captain();
    auto* level = new CaptainLevel();
    level->level = 1;
    level->vitality = vitality;
    level->collect = collect;
    level->attack = attack;
    level->armor = armor;
    level->heal = heal;
    captain->addCaptainLevel(level);
    return captain;
}

} // namespace

class GameRegistryTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // World code reaches the judge through this global. It points into the fixture, so
        // TearDown clears it before the fixture and its judge are gone.
        gGameJudge = &judge;
    }
    void TearDown() override {
        gGameJudge = nullptr;
        BattleTest::TearDown();
    }
    GameJudge judge;
};

// The wanted values are the bonuses alone, not the fighter's totals.
struct BonusCase {
    int cls;
    int side;
    int wantHp, wantAttack, wantArmor, wantCapacity;
};

TEST_F(GameRegistryTest, OwnFighterGetsTheCaptainLevelBonusesOfItsClass) {
    std::unique_ptr<Captain> captain(captainWithLevel(50, 5, 7, 9, 11));
    // The world gets a plain pointer while the unique_ptr keeps ownership. That is why the test
    // sets the world's captain back to null before the pointer goes out of scope.
    GameTestAccess::setCaptain(*world, captain.get());
    // The five level values all differ, so a mixed-up field shows. Vitality 50 goes to each own
    // class, collect 5 becomes the gatherer's capacity, attack 7 goes to both blood classes and
    // armor 9 to the guardian. Heal 11 lands in the repairer's attack bonus.
    const BonusCase cases[] = {
        {kFighterGatherer, 0, 50, 0, 0, 5},
        {kFighterBloodA, 0, 50, 7, 0, 0},
        {kFighterBloodS, 0, 50, 7, 0, 0},
        {kFighterGuardian, 0, 50, 0, 9, 0},
        {kFighterRepairer, 0, 50, 11, 0, 0},
        {kFighterBloodA, 1, 0, 0, 0, 0},   // the enemy has no captain bonus
    };
    int n = 0;
    for (const BonusCase& c : cases) {
        // The counter gives each type its own name: f0, f1 and so on.
        FighterType* t = type("f" + std::to_string(n++), c.cls, kFighterCanMove);
        ProbeFighter* f = ProbeFighter::make(t, c.side, eng::Vec2(100, 100));
        world->registerGameObj(f);
        EXPECT_EQ(f->bonuses().maxHp(), c.wantHp) << c.cls;
        EXPECT_EQ(f->bonuses().attack(), c.wantAttack) << c.cls;
        EXPECT_EQ(f->bonuses().armor(), c.wantArmor) << c.cls;
        EXPECT_EQ(f->bonuses().capacity(), c.wantCapacity) << c.cls;
    }
    EXPECT_EQ(judge.unitsJoined, 5);   // own fighters only
    GameTestAccess::setCaptain(*world, nullptr);
}

TEST_F(GameRegistryTest, EnemyAttackerGrowsWithTheWaveAi) {
    auto ai = std::make_unique<MarchAI>();
    GameTestAccess::setGrowth(*ai, 12, 25);
    // Ownership moves to the world and ai is empty afterwards, so the growth has to be set before
    // this line.
    GameTestAccess::setMarchAI(*world, std::move(ai));
    // Both types have 500 hp and 40 attack, so differing bonuses can only come from the class and
    // the ability flag.
    FighterType* attacker = type("attacker", kFighterBloodA, kFighterCanAttack, 500, 40);
    FighterType* collector = type("collector", kFighterGatherer, kFighterCanGather, 500, 40);
    ProbeFighter* a = ProbeFighter::make(attacker, 1, eng::Vec2(100, 100));
    ProbeFighter* c = ProbeFighter::make(collector, 1, eng::Vec2(100, 100));
    world->registerGameObj(a);
    world->registerGameObj(c);
    EXPECT_EQ(a->bonuses().maxHp(), 60);     // 12 % of 500
    EXPECT_EQ(a->bonuses().attack(), 10);    // 25 % of 40
    EXPECT_EQ(c->bonuses().maxHp(), 0);
    EXPECT_EQ(c->bonuses().attack(), 0);
    EXPECT_EQ(judge.unitsJoined, 0);
}

TEST_F(GameRegistryTest, OwnCaptainWithoutTheCurrentLevelGivesNoBonus) {
    // There is a captain but no level in it, a different case from having no captain at all.
    std::unique_ptr<Captain> captain(new Captain());
    GameTestAccess::setCaptain(*world, captain.get());
    eng::LogCapture log;
    ProbeFighter* f = ProbeFighter::make(type("f", kFighterBloodA, 0), 0, eng::Vec2(100, 100));
    world->registerGameObj(f);
    EXPECT_TRUE(log.contains("Assert failed: Null Captain Level!"));
    EXPECT_EQ(f->bonuses().maxHp(), 0);
    // The missing level costs only the bonus; registration runs on to the end.
    EXPECT_TRUE(world->getAllUnits().contains(f));
    GameTestAccess::setCaptain(*world, nullptr);
}

TEST_F(GameRegistryTest, EachKindGoesToItsListsLayerAndScheduler) {
    ProbeFighter* f = ProbeFighter::make(type("f", kFighterBloodA, 0), 1, eng::Vec2(100, 100));
    eng::LogCapture log;
    world->registerGameObj(f);
    EXPECT_TRUE(log.containsSubstring("New Fighter: f("));
    EXPECT_TRUE(world->getEnemyUnits().contains(f));
    EXPECT_TRUE(world->getAllUnits().contains(f));
    EXPECT_EQ(f->parent(), layer->getElementLayer());
    EXPECT_EQ(f->zOrder(), Game::kUnitZ);
    EXPECT_EQ(f->scheduler(), scheduler);
    EXPECT_NE(f->getMiniFigure(), nullptr);
    EXPECT_TRUE(world->isRegistered(f));

    ProbeUnit* core = ProbeUnit::make(GameObj::kKindCore, 0, 100, eng::Vec2(50, 50));
    world->registerGameObj(core);
    EXPECT_TRUE(world->getOwnUnits().contains(core));
    EXPECT_EQ(core->parent(), layer->getElementLayer());
    EXPECT_TRUE(world->isRegistered(core));

    ProbeUnit* point = ProbeUnit::make(GameObj::kKindGiantPoint, 1, 100, eng::Vec2(50, 50));
    world->registerGameObj(point);
    EXPECT_TRUE(world->getEnemyUnits().contains(point));
    EXPECT_EQ(point->parent(), nullptr);   // hit points are not in the scene
    EXPECT_EQ(point->scheduler(), scheduler);
    EXPECT_FALSE(world->isRegistered(point));   // only cores, fighters and minerals are asked about

    ProbeUnit* transporter = ProbeUnit::make(GameObj::kKindTransporter, 0, 100, eng::Vec2(50, 50));
    world->registerGameObj(transporter);
    EXPECT_TRUE(world->getOwnUnits().contains(transporter));
    EXPECT_EQ(transporter->zOrder(), Game::kUnitZ);
    EXPECT_NE(transporter->getMiniFigure(), nullptr);

    // A second registration changes nothing.
    world->registerGameObj(f);
    EXPECT_TRUE(log.containsSubstring("Unit Already Registered: "));
    // The four are the fighter, the core, the hit point and the transporter; the repeated fighter
    // adds nothing.
    EXPECT_EQ(world->getAllUnits().size(), 4u);

    // Null is accepted by both entry points. The message is looked for after both calls, so the
    // check does not tell which one wrote it.
    world->registerGameObj(nullptr);
    world->registerFighter(nullptr);
    EXPECT_TRUE(log.contains("Register Null Fighter!"));
}

TEST_F(GameRegistryTest, TurnedFighterChangesSideListAndLeavesOnlyItsSideListBeforeRemoval) {
    ProbeFighter* f = ProbeFighter::make(type("f", kFighterBloodA, 0), 1, eng::Vec2(100, 100));
    world->registerGameObj(f);
    // The side has to change first: onBetrayed then moves the fighter into the list of the side it
    // now has.
    f->setSide(0);   // what a betrayal does to the fighter
    world->onBetrayed(f);
    EXPECT_TRUE(world->getOwnUnits().contains(f));
    EXPECT_FALSE(world->getEnemyUnits().contains(f));
    // The home side stays 1, which lets later code tell a turned enemy from a fighter that was
    // always own.
    EXPECT_EQ(f->getHomeSide(), 1);

    world->preRemoveGameObj(f);
    EXPECT_FALSE(world->getOwnUnits().contains(f));
    EXPECT_TRUE(world->getAllUnits().contains(f));
}
