// What kills pay: gem, diamond, article and ore drops with their chances, the loot
// skill, the judge's counts and the kill events, the giant's rewards; drops flying to
// the captain's portrait; the gem planet's hit pool and quake.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "GameObject/DropItem.h"
#include "GameObject/GemPlanet.h"
#include "GameObject/Giant.h"
#include "GameObject/GiantType.h"
#include "RulesFixture.h"
#include "engine/base/Log.h"

using namespace battletest;
using namespace rulestest;

namespace {

// A fighter that carries ore, as a collector on its way home does.
class Carrier : public ProbeFighter {
public:
    using ProbeFighter::ProbeFighter;
    // The ore is a member outsiders cannot set, hence a subclass. The autorelease pool holds the
    // fighter, so callers must not delete it.
    static Carrier* make(FighterType* type, int ore) {
        auto* f = new Carrier(type, type->getLevel(1), 1);
        f->autorelease();
        f->carriedOre_ = ore;
        f->setPosition(eng::Vec2(300, 1500));
        return f;
    }
};

// Only the type is set, without the giant's usual setup; paying the rewards needs just that and a
// position.
class GiantProbe : public Giant {
public:
    explicit GiantProbe(GiantType* type) { type_ = type; }
};

// Pieces and their summed amounts are kept apart because one reward may be split over several
// drops.
struct Drops {
    int count = 0;
    int total = 0;
};

class GameRewardsTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // With only these three events recorded, the last entry after a kill is that kill's own
        // event, unless an article drops.
        recorder.listen({kEventEnemyKill, kEventAllyKilled, kEventArticleDropped});
    }
    FighterType* enemyType(const char* name, int cls, unsigned char flags, int dropGem, int dropOre = 0) {
        FighterType* t = type(name, cls, flags);
        t->getLevel(1)->dropGem = dropGem;
        t->getLevel(1)->dropOre = dropOre;
        return t;
    }
    // Calls the kill handler directly: the fighter is neither damaged nor registered, and there is
    // no killer. The two sides are separate so that a turned enemy (0, 1) can be made.
    ProbeFighter* kill(FighterType* t, int side = 1, int homeSide = 1) {
        ProbeFighter* f = ProbeFighter::make(t, side, eng::Vec2(300, 1500));
        f->setHomeSide(homeSide);
        world->onFighterKilled(f, nullptr);
        return f;
    }
    // Sees only drops still in flight. Loops over many kills therefore cancel them after each
    // round, or the amounts would add up.
    Drops drops(int kind) const {
        Drops d;
        for (DropItem* drop : world->getDropsInFlight())
            if (drop->getKind() == kind) {
                ++d.count;
                d.total += drop->getAmount();
            }
        return d;
    }
    // Reads the stored total, so tests compare the difference across a kill rather than the value
    // itself.
    static int gems() {
        int g = 0;
        gData.getGem(g);
        return g;
    }
    static int diamonds() {
        int d = 0;
        gData.getDiamon(d);
        return d;
    }

    EventRecorder recorder;
};

TEST_F(GameRewardsTest, AnEnemyDropsGemsAtTheDefaultChance) {
    FighterType* t = enemyType("e", kFighterBloodA, 0x01, 10);
    int dropped = 0;
    const int kills = 1000;
    for (int i = 0; i < kills; ++i) {
        int before = gems();
        kill(t);
        Drops d = drops(DropItem::kKindGems);
        if (d.count == 0) continue;
        ++dropped;
        EXPECT_EQ(d.count, 1);
        // A base of 10 varies by up to 2 either way, both ends included.
        EXPECT_GE(d.total, 8);
        EXPECT_LE(d.total, 12);
        EXPECT_EQ(gems() - before, d.total) << "credited at once";
        world->cancelAllDropTip();
    }
    // Values 0 to 40 of a hundred pass a chance of 40.
    EXPECT_GT(dropped, 350);
    // 41 in 100 gives 410 expected drops in 1000 kills. The bounds lie 60 away on both sides,
    // nearly four standard deviations (about 15.6), so chance alone rarely fails the test.
    EXPECT_LT(dropped, 470);
    EXPECT_EQ(gGameJudge->kills, static_cast<unsigned>(kills));
    ASSERT_EQ(recorder.count(kEventEnemyKill), kills);
    // The last number is the running kill count and the middle one marks a boss. The first is 1
    // here and kHole in endless play.
    EXPECT_EQ(recorder.entries.back().data, (std::vector<int>{1, 0, kills}));
}

TEST_F(GameRewardsTest, TheLootSkillMakesEveryKillDropAtLeastItsCount) {
    SkillLevel values;
    values.duration = 1000;
    values.count = 20;
    skillType(2, kSkillKindLoot, 0, true, values);
    captain({2}, 100);
    // No frames run during the loop below, so the skill cannot expire between the kills.
    ASSERT_EQ(world->onLaunchSkill(1), 1);
    FighterType* t = enemyType("e", kFighterBloodA, 0x01, 10);
    for (int i = 0; i < 100; ++i) {
        kill(t);
        Drops d = drops(DropItem::kKindGems);
        // With the default chance, most kills would drop nothing; the skill makes each of them
        // pay. The amount starts at its count of 20, above the 8 to 12 this type gives otherwise.
        ASSERT_EQ(d.count, 1);
        EXPECT_GE(d.total, 20);
        EXPECT_LE(d.total, 30);
        world->cancelAllDropTip();
    }
}

TEST_F(GameRewardsTest, AGuardianDropsItsGemsInPiecesCreditedOnce) {
    mapPtr->dia = 5;
    FighterType* t = enemyType("g", kFighterGuardian, 0x01, 11, 9);
    int diamondDrops = 0;
    const int kills = 1000;
    for (int i = 0; i < kills; ++i) {
        int before = gems();
        int diamondsBefore = diamonds();
        kill(t);
        Drops g = drops(DropItem::kKindGems);
        ASSERT_GE(g.count, 1) << "a boss always drops gems";
        ASSERT_LE(g.count, 2);
        // The pieces together must equal what was credited. Crediting the full amount for each of
        // two pieces would double the difference.
        EXPECT_EQ(gems() - before, g.total) << "the whole amount, once";
        Drops ore = drops(DropItem::kKindOre);
        EXPECT_GE(ore.count, 1);
        EXPECT_LE(ore.count, 2);
        EXPECT_GE(ore.total, 7);
        EXPECT_LE(ore.total, 10);
        Drops d = drops(DropItem::kKindDiamonds);
        if (d.count) {
            ++diamondDrops;
            EXPECT_EQ(diamonds() - diamondsBefore, d.total);
        }
        world->cancelAllDropTip();
    }
    // A guardian's diamond chance is 10: 11 of a hundred values.
    EXPECT_GT(diamondDrops, 70);
    // 11 in 100 of 1000 kills is 110 expected, and the bounds lie 40 away, about four standard
    // deviations.
    EXPECT_LT(diamondDrops, 150);
    EXPECT_EQ(recorder.entries.back().data, (std::vector<int>{1, 0, kills})) << "a guardian is no boss fighter";
}

TEST_F(GameRewardsTest, ABossFighterIsReportedAsABoss) {
    // The flag decides the middle number of the event, not the class: the guardian before had no
    // boss flag and was reported with 0.
    kill(enemyType("b", kFighterBloodS, kFighterCanAttack | kFighterIsBoss, 0));
    ASSERT_EQ(recorder.count(kEventEnemyKill), 1);
    EXPECT_EQ(recorder.entries[0].data, (std::vector<int>{1, 1, 1}));
}

TEST_F(GameRewardsTest, ArticlesDropByTheirPercentAndAreCounted) {
    // Chances of 100 and 0 take the luck out: article 7 drops on each kill and article 8 on none.
    mapPtr->addArticleDrop({7, 100});
    mapPtr->addArticleDrop({8, 0});
    gData.setCollectionNumber(7, 2);
    FighterType* t = enemyType("e", kFighterBloodA, 0x01, 0);
    for (int i = 0; i < 3; ++i) kill(t);
    EXPECT_EQ(drops(DropItem::kKindArticle).count, 3);
    int count = 0;
    EXPECT_TRUE(gData.getCollectionNumber(7, count));
    // Two owned before plus three kills.
    EXPECT_EQ(count, 5);
    // Passes both when nothing is stored for article 8 and when a count of 0 is.
    EXPECT_FALSE(gData.getCollectionNumber(8, count) && count > 0);
    std::vector<std::vector<int>> articles;
    for (const auto& e : recorder.entries)
        if (e.id == kEventArticleDropped) articles.push_back(e.data);
    // Each event carries the article and the count after adding, so the store is raised before the
    // event goes out.
    EXPECT_EQ(articles, (std::vector<std::vector<int>>{{7, 3}, {7, 4}, {7, 5}}));
    EXPECT_NE(world->getDropsInFlight()[0]->scheduler(), scheduler) << "articles keep to the main scheduler";
}

TEST_F(GameRewardsTest, EndlessKillsDropFragments) {
    endless();
    GalaxyData* hole = gGalaxyManager->findGalaxyData(kHole);
    // Again 100 and 0, so exactly one fragment, of kind 100, is certain.
    hole->endless->drops = {{100, 100}, {200, 0}};
    int before = 0;
    gData.getTatterNumber(100, before);
    kill(enemyType("e", kFighterBloodA, 0x01, 0));
    Drops frags = drops(DropItem::kKindFragment);
    EXPECT_EQ(frags.count, 1);
    int after = 0;
    gData.getTatterNumber(100, after);
    // Like gems, a fragment is credited at the kill, while its drop is still in flight.
    EXPECT_EQ(after, before + 1);
    EXPECT_EQ(recorder.entries.back().data, (std::vector<int>{kHole, 0, 1}));
}

TEST_F(GameRewardsTest, OwnLossesCountOnlyForFightersThatWereNeverEnemies) {
    FighterType* t = enemyType("own", kFighterBloodA, 0x01, 0);
    kill(t, 0, 0);
    ASSERT_EQ(recorder.count(kEventAllyKilled), 1);
    EXPECT_EQ(recorder.entries[0].data, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(gGameJudge->losses, 1u);
    // On the own side but with home side 1: it is neither a loss nor a kill.
    kill(t, 0, 1);   // a turned enemy
    EXPECT_EQ(gGameJudge->losses, 1u);
    EXPECT_EQ(gGameJudge->kills, 0u);
    world->setState(kGsGameOver);
    kill(t, 0, 0);
    kill(t, 1, 1);
    EXPECT_EQ(gGameJudge->losses, 1u) << "nothing counts after the end";
    EXPECT_EQ(gGameJudge->kills, 0u);
    // Only the very first kill sent an event; the turned fighter and both kills after the end
    // stayed silent.
    EXPECT_EQ(recorder.entries.size(), 1u);
}

TEST_F(GameRewardsTest, KillsRechargeTheSkillEnergy) {
    mapPtr->skill_rate = 15;
    Captain* c = captain({}, 90);
    EventRecorder energy;
    energy.listen({kEventSkillEnergyChanged, kEventSkillEnergyFull});
    FighterType* t = enemyType("e", kFighterBloodA, 0x01, 0);
    kill(t);
    // 90 + 15 would be 105; the energy is capped at 100. Reaching the cap sends two events, one
    // for the change and one for being full.
    EXPECT_EQ(c->getSkillEnergy(), 100);
    EXPECT_EQ(energy.entries.size(), 2u);
    kill(t);
    EXPECT_EQ(energy.entries.size(), 2u) << "a full bar stays as it is";
}

TEST_F(GameRewardsTest, OreReachesTheBattleMoneyWhenItsDropArrives) {
    FighterType* t = enemyType("collector", kFighterGatherer, kFighterCanGather, 0);
    // The type itself drops no ore, so the 35 is purely what the fighter carried.
    Carrier* c = Carrier::make(t, 35);
    world->onFighterKilled(c, nullptr);
    ASSERT_EQ(drops(DropItem::kKindOre).total, 35);
    // Unlike gems, ore is not credited at the kill: the money stays 0 until the drop has landed.
    EXPECT_EQ(world->getMoney(), 0);
    frames(30);   // under a second: still scattering
    EXPECT_EQ(world->getMoney(), 0);
    // 70 frames in total are enough for scattering, waiting and the flight.
    frames(40);
    EXPECT_EQ(world->getMoney(), 35);
    EXPECT_TRUE(world->getDropsInFlight().empty());
}

TEST_F(GameRewardsTest, ADropScattersWaitsThenFliesToThePortrait) {
    eng::Node* portrait = eng::Node::create();
    portrait->setPosition(eng::Vec2(60, 40));
    scene->addChild(portrait);
    DropItem* drop = DropItem::create(DropItem::kKindGems, 0, 5, portrait, 1.5f);
    ASSERT_NE(drop, nullptr);
    EXPECT_GT(drop->contentSize().width, 0) << "the gem icon";
    drop->setPosition(eng::Vec2(300, 1500));
    world->launchDropTip(drop);
    EXPECT_EQ(drop->parent(), layer->getOverlayLayer());
    EXPECT_EQ(drop->getState(), DropItem::kScattering);
    // At 32 frames a second this is one second, the end of the scattering; 16 more bring it to 1.5
    // s, when the flight has begun.
    frames(32);
    eng::Vec2 scattered = drop->position();
    // The drop lands at most 60 from its start on each axis; the rest is float tolerance.
    EXPECT_LE(std::abs(scattered.x - 300), 60.01f);
    EXPECT_LE(std::abs(scattered.y - 1500), 60.01f);
    frames(16);
    EXPECT_EQ(drop->getState(), DropItem::kFlying);
    // The goal is 75 above the portrait, in the overlay's space.
    eng::Vec2 goal = layer->getOverlayLayer()->convertToNodeSpace(scene->convertToWorldSpace(eng::Vec2(60, 115)));
    float before = drop->position().distance(goal);
    frames(1);
    // Each frame covers 14 % of the distance left: 100 becomes 86, then about 74. The steps keep
    // shrinking, so arrival must count from some small distance on.
    EXPECT_NEAR(drop->position().distance(goal), before * 0.86f, 0.01f);
    // On arrival the drop leaves both its parent and the flight list; this reference keeps it
    // alive for the checks that follow.
    eng::Retained<DropItem> keep(drop);
    // The limit of 200 makes a drop that never arrives fail the next check instead of hanging the
    // test.
    for (int i = 0; i < 200 && drop->getState() != DropItem::kArrived; ++i) frames(1);
    EXPECT_EQ(drop->getState(), DropItem::kArrived);
    EXPECT_EQ(drop->parent(), nullptr);
    EXPECT_TRUE(world->getDropsInFlight().empty());
    // An unknown kind gives null, not an empty drop.
    EXPECT_EQ(DropItem::create(5, 0, 1, portrait, 1), nullptr);
    portrait->removeFromParent();
}

TEST_F(GameRewardsTest, TheGiantPaysInThreePieces) {
    GiantType type;
    type.dropGem = 30;
    type.dropOre = 10;
    type.dropDiamon = 4;
    auto* giant = eng::makeAutoreleased<GiantProbe>(&type);
    giant->setPosition(eng::Vec2(320, 1500));
    int before = gems();
    world->onGiantKilled(giant);
    Drops g = drops(DropItem::kKindGems);
    EXPECT_EQ(g.count, 3);
    EXPECT_EQ(g.total, 30);
    EXPECT_EQ(gems() - before, 30);
    Drops ore = drops(DropItem::kKindOre);
    EXPECT_EQ(ore.count, 3);
    // 10 does not divide by 3, so the pieces cannot all be equal; whatever rounding leaves over
    // must still be paid.
    EXPECT_EQ(ore.total, 10);
    // The giant counts as a kill and is reported as a boss.
    EXPECT_EQ(recorder.entries.back().data, (std::vector<int>{1, 1, 1}));
}

TEST_F(GameRewardsTest, TheGemPlanetQuakesWhenItsPoolRunsOut) {
    endless();
    mapPtr->drop_hp = 300;
    QuakeDropConfig* quake = mapPtr->resetQuakeDrops();
    quake->gemAmount = 50;
    quake->gemChance = 100;
    quake->fragmentChance = 100;
    GalaxyData* hole = gGalaxyManager->findGalaxyData(kHole);
    hole->endless->drops = {{300, 10}};
    GemPlanet* planet = GemPlanet::create();
    planet->setScheduler(scheduler);
    planet->setPosition(eng::Vec2(320, 1900));
    planet->setHitPool(300);
    layer->getElementLayer()->addChild(planet);
    world->setGemPlanet(planet);

    planet->onHitted(120);
    planet->onHitted(120);
    EXPECT_FALSE(planet->isShaking());
    // 300 - 120 - 120 = 60. The next 120 is more than that, so the pool stops at 0 and the quake
    // starts.
    EXPECT_EQ(planet->getHitPool(), 60);
    planet->onHitted(120);
    EXPECT_TRUE(planet->isShaking());
    planet->onHitted(120);
    EXPECT_EQ(planet->getHitPool(), 0) << "hits are ignored while it shakes";
    // Nothing falls while it shakes; the drops come when the quake ends.
    EXPECT_TRUE(world->getDropsInFlight().empty());
    frames(36);   // 1.125 s
    EXPECT_TRUE(planet->isShaking());
    // 40 frames are 1.25 s, so the quake ends between 1.125 s and that.
    frames(4);
    EXPECT_FALSE(planet->isShaking());
    // The pool is full again, so the planet can be worn down for another quake.
    EXPECT_EQ(planet->getHitPool(), 300);
    Drops g = drops(DropItem::kKindGems);
    EXPECT_GE(g.total, 40);
    // The base of 50 varies from 40 to 59; the upper end is left out.
    EXPECT_LT(g.total, 60);
    EXPECT_EQ(drops(DropItem::kKindFragment).count, 1);
    EXPECT_EQ(drops(DropItem::kKindDiamonds).count, 0);
    // They start at the planet's bottom edge.
    eng::Size size = planet->contentSize();
    // The start is half the height below the centre. Scattering may already have lifted a drop by
    // up to 60, and 1 is tolerance.
    for (DropItem* drop : world->getDropsInFlight()) EXPECT_LE(drop->position().y, 1900 - size.height / 2 + 61);
    // The world must not keep pointing at the planet once the test is over.
    world->setGemPlanet(nullptr);
}

} // namespace
