// Mineral deposits: handing out ore and running out, one collector per gathering class,
// the bobbing that stops while a collector works, the frame animation, and the world
// taking an exhausted deposit away.
#include <gtest/gtest.h>

#include <cmath>

#include "GameObject/Mineral.h"
#include "Map/MapRecords.h"
#include "UnitsFixture.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/AnimationCache.h"
#include "engine/sprite/SpriteFrame.h"

using namespace battletest;
using namespace unitstest;

namespace {

// A fighter with the weapon the test gives it.
class Collector : public ProbeFighter {
public:
    // Sets the weapon directly, with no weapon loading. It may be null, which gives a gatherer
    // without a tool.
    Collector(FighterType* type, WeaponType* weapon) : ProbeFighter(type, type->getLevel(1), 0) { weapon_ = weapon; }
    // Handed to the autorelease pool, so the tests must not delete it.
    static Collector* make(FighterType* type, WeaponType* weapon) {
        auto* c = new Collector(type, weapon);
        c->autorelease();
        return c;
    }
};

std::unique_ptr<WeaponType> weaponType(int code, int orbit) {
    std::unique_ptr<WeaponType> w = WeaponType::makeType(code);
    w->orbit = orbit;
    return w;
}

} // namespace

// Gathering places come in two classes, chosen by the orbit of the collector's weapon: class 0 for
// orbit zero and class 1 for the linear one. The fixture keeps one tool for each, plus a gun that
// belongs to neither.
class MineralTest : public UnitsTest {
protected:
    // The deposit is not in the world yet. Tests that need updates, animation or removal register
    // it themselves.
    Mineral* deposit(int amount, eng::Vec2 at = eng::Vec2(300, 900)) {
        Mineral* m = Mineral::create();
        SMineralGroup group{3, 4};
        m->setMineralGroup(&group, amount, at);
        return m;
    }
    // Any orbit other than zero gets the linear tool. The collectors share the fixture's tools,
    // they do not own them.
    Collector* collector(int orbit) { return Collector::make(gatherer, orbit == kWeaponOrbitZero ? zeroTool.get() : rayTool.get()); }

    // Built together with the fixture, before SetUp runs, so these initialisers cannot rely on
    // anything SetUp prepares.
    FighterType* gatherer = type("gatherer", kFighterGatherer, kFighterCanGather | kFighterCanMove);
    std::unique_ptr<WeaponType> zeroTool = weaponType(kWeaponTypeGather, kWeaponOrbitZero);
    std::unique_ptr<WeaponType> rayTool = weaponType(kWeaponTypeGather, kWeaponOrbitLinear);
    std::unique_ptr<WeaponType> gun = weaponType(kWeaponTypeAttack, kWeaponOrbitP2P);
};

// A request is cut to what is left: 50 wanted from 30 gives 30. Taking exactly the rest also
// exhausts the deposit, while a request for 0 gives nothing and changes nothing.
TEST_F(MineralTest, HandsOutWhatIsLeftAndRunsOutOnce) {
    struct Case {
        int amount, wanted, given, left;
        bool exhausted;
    };
    for (const Case& c : {Case{30, 50, 30, 0, true}, Case{100, 30, 30, 70, false}, Case{30, 30, 30, 0, true},
                          Case{5, 0, 0, 5, false}}) {
        // Packs both numbers into one for the trace: 30 and 50 show as 30050.
        SCOPED_TRACE(c.amount * 1000 + c.wanted);
        Mineral* m = deposit(c.amount);
        EXPECT_EQ(m->getKind(), GameObj::kKindMineral);
        EXPECT_FALSE(m->isTargetable());
        EXPECT_EQ(m->getAnchorCell(), eng::Vec2(3, 4));
        EventLog observer;
        m->addObserver(&observer);
        EXPECT_EQ(m->requreAmount(c.wanted), c.given);
        EXPECT_EQ(m->getAmount(), c.left);
        EXPECT_EQ(m->isAlive(), !c.exhausted);
        EXPECT_EQ(observer.count(UnitObserver::MineralExhausted), c.exhausted ? 1 : 0);
        if (!c.exhausted) continue;
        // Running out tells the observers and then lets go of them. A later request gives 0 and
        // must not report a second time.
        EXPECT_EQ(m->observerCount(), 0u);
        EXPECT_EQ(m->requreAmount(10), 0);
        EXPECT_EQ(observer.count(UnitObserver::MineralExhausted), 1);
        EXPECT_EQ(m->getHp(), 0u) << "deposits have no hit points";
    }
}

TEST_F(MineralTest, TakesOneCollectorPerGatheringClass) {
    // Has a gathering tool but not the ability to gather. Together with the attacker and the
    // unarmed gatherer it shows that ability and tool are both needed.
    FighterType* unableType = type("unable", kFighterGatherer, kFighterCanMove);
    FighterType* attackerType = type("attacker", kFighterBloodA, kFighterCanAttack | kFighterCanMove);
    Mineral* m = deposit(100);
    Collector* zeroA = collector(kWeaponOrbitZero);
    Collector* zeroB = collector(kWeaponOrbitZero);
    Collector* rayA = collector(kWeaponOrbitLinear);
    Collector* rayB = collector(kWeaponOrbitLinear);
    Collector* attacker = Collector::make(attackerType, gun.get());
    Collector* unable = Collector::make(unableType, zeroTool.get());
    Collector* unarmed = Collector::make(gatherer, nullptr);

    for (GameObj* refused : {static_cast<GameObj*>(attacker), static_cast<GameObj*>(unable), static_cast<GameObj*>(unarmed)})
        EXPECT_FALSE(m->canAcceptGatherer(refused));
    // Asking reserves nothing. A place is taken only by addGatherer.
    EXPECT_TRUE(m->canAcceptGatherer(zeroA));
    EXPECT_TRUE(m->canAcceptGatherer(rayA));

    m->addGatherer(zeroA);
    EXPECT_EQ(m->getGathersNum(0), 1);
    EXPECT_EQ(m->getGathersNum(1), 0);
    EXPECT_FALSE(m->canAcceptGatherer(zeroB));
    // Passing a number asks about a class instead of a fighter: class 0 is full, while a collector
    // of the other class is still welcome.
    EXPECT_FALSE(m->canAcceptGatherer(0));
    EXPECT_TRUE(m->canAcceptGatherer(rayB));
    m->addGatherer(rayA);
    EXPECT_FALSE(m->canAcceptGatherer(rayB));
    // There is no class 2, so it is refused, and counting an unknown class gives 0.
    EXPECT_FALSE(m->canAcceptGatherer(2));
    EXPECT_EQ(m->getGathersNum(7), 0);

    m->removeGatherer(zeroA);
    EXPECT_TRUE(m->canAcceptGatherer(zeroB));
    EXPECT_TRUE(m->hasGatherer(rayA));
    EXPECT_FALSE(m->hasGatherer(zeroA));

    eng::LogCapture log;
    // A null collector is refused and logged, and adding one leaves the list as it was, with rayA
    // alone in it.
    EXPECT_FALSE(m->canAcceptGatherer(static_cast<GameObj*>(nullptr)));
    m->addGatherer(nullptr);
    EXPECT_TRUE(log.containsSubstring("function:canAcceptGatherer"));
    EXPECT_TRUE(log.containsSubstring("function:addGatherer"));
    EXPECT_EQ(m->getGatherers().size(), 1u);
}

// GatherSlotsFull is sent as soon as one class has its collector, even though the other still has
// room. Whoever receives it cannot conclude that no place is left.
TEST_F(MineralTest, TheFirstCollectorAlreadyFillsTheSlotsForThoseOnTheWay) {
    Mineral* m = deposit(100);
    EventLog approaching;
    m->addObserver(&approaching);
    FighterType* attackerType = type("attacker", kFighterBloodA, kFighterCanAttack);
    m->addGatherer(Collector::make(attackerType, gun.get()));   // no class: both stay free
    EXPECT_EQ(approaching.count(UnitObserver::GatherSlotsFull), 0);
    Collector* first = collector(kWeaponOrbitZero);
    m->addGatherer(first);
    EXPECT_EQ(approaching.count(UnitObserver::GatherSlotsFull), 1);
    EXPECT_TRUE(m->canAcceptGatherer(1));
    // Adding the same collector twice does not take a second place, but the event is sent again,
    // so observers must bear repeats.
    m->addGatherer(first);   // listed once, told again
    EXPECT_EQ(m->getGathersNum(0), 1);
    EXPECT_EQ(approaching.count(UnitObserver::GatherSlotsFull), 2);
}

TEST_F(MineralTest, BobsWhileIdleAndStandsStillWhileWorked) {
    const eng::Vec2 home(300, 900);
    Mineral* m = deposit(100, home);
    // The draws in the order the deposit makes them: the delay, one thrown away, the dip.
    srand48(77);
    float delay = static_cast<float>(lrand48() / 2147483648.0 * 2.5);
    lrand48();
    // The dip is 2 or 3.
    float dip = static_cast<float>(2 + lrand48() % 2);
    srand48(77);
    world->registerGameObj(m);
    EXPECT_TRUE(world->getMinerals().contains(m));
    EXPECT_EQ(m->getActionByTag(Mineral::kFloatActionTag), nullptr);
    // The delay is below 2.5 s, or 80 updates, so 200 leave ample room.
    int started = framesUntil([&] { return m->getActionByTag(Mineral::kFloatActionTag) != nullptr; }, 200);
    // The bobbing starts with the first update that reaches the delay: 1.01 s is 32.32 updates and
    // gives 33.
    EXPECT_EQ(started, static_cast<int>(std::ceil(delay * 32)));

    float low = home.y, high = home.y;
    // Four seconds of bobbing, long enough to meet both the highest and the lowest point. Only y
    // may change.
    for (int i = 0; i < 32 * 4; ++i) {
        frames(1);
        low = std::min(low, m->position().y);
        high = std::max(high, m->position().y);
        EXPECT_EQ(m->position().x, home.x);
    }
    EXPECT_NEAR(high, home.y + 1, 1e-3);
    EXPECT_NEAR(low, home.y - dip, 1e-3);

    Collector* worker = collector(kWeaponOrbitZero);
    m->addGatherer(worker);
    EXPECT_EQ(m->getActionByTag(Mineral::kFloatActionTag), nullptr);
    // Work stops the deposit at whatever height it has just reached, so this need not be its home
    // position.
    eng::Vec2 still = m->position();
    frames(32 * 3);
    EXPECT_EQ(m->position(), still);

    // The last collector leaving lets it bob again after up to 2.5 s; one arriving within
    // that delay keeps it still.
    m->removeGatherer(worker);
    frames(1);
    m->addGatherer(worker);
    // 3 s is longer than the longest delay, so a start still pending from the collector's leaving
    // would have shown by now.
    frames(32 * 3);
    EXPECT_EQ(m->getActionByTag(Mineral::kFloatActionTag), nullptr);
    m->removeGatherer(worker);
    EXPECT_EQ(m->getActionByTag(Mineral::kFloatActionTag), nullptr);
    // One update more than the 80 of the longest delay.
    EXPECT_GT(framesUntil([&] { return m->getActionByTag(Mineral::kFloatActionTag) != nullptr; }, 81), 0);

    m->onQuitGame();
    EXPECT_EQ(m->getActionByTag(Mineral::kFloatActionTag), nullptr);
}

// At 0.08 s a frame the number shown moves on by the whole steps that fit into the time passed,
// and wraps after 8. The deposit starts at a random frame, so the checks are relative to the first
// one seen.
TEST_F(MineralTest, ShowsTheMineralAnimationAtTwelveAndAHalfFramesASecond) {
    eng::Texture* texture = eng::TextureCache::instance().addImage("img/base/JiDi_BG.png");
    ASSERT_NE(texture, nullptr);
    std::vector<eng::SpriteFrame*> frameList;
    for (int i = 0; i < 8; ++i)
        frameList.push_back(eng::SpriteFrame::create(texture, eng::Rect(10.0f * i, 0, 10, 10)));
    // The deposit finds its animation in the shared cache by this name, so it has to be there
    // before the deposit is registered.
    eng::AnimationCache::instance().add(eng::Animation::create(frameList, 0.08f), "mineral");

    Mineral* m = deposit(100);
    world->registerGameObj(m);
    ASSERT_EQ(m->childCount(), 1u);
    auto* sprite = dynamic_cast<eng::Sprite*>(m->children()[0]);
    ASSERT_NE(sprite, nullptr);
    // Index of the frame on display, or -1 if it is none of the eight.
    auto shown = [&] {
        for (int i = 0; i < 8; ++i)
            if (sprite->isFrameDisplayed(frameList[i])) return i;
        return -1;
    };
    int first = shown();
    EXPECT_GE(first, 0);
    EXPECT_LE(first, 6) << "the last frame is never the first one shown";
    frames(8);   // 0.25 s: three frame steps
    // 0.25 / 0.08 is 3.125, so three steps. Starting from frame 6 that wraps to 1.
    EXPECT_EQ(shown(), (first + 3) % 8);
    frames(24);  // 0.75 s more: 1 s in all, 12 steps
    // 1 / 0.08 is 12.5, so twelve steps. Starting from frame 2 that is 14 % 8 = 6.
    EXPECT_EQ(shown(), (first + 12) % 8);
    // The cache outlives the test, and other tests count on the animation not being there.
    eng::AnimationCache::instance().remove("mineral");
}

TEST_F(MineralTest, WithoutItsAnimationTheDepositStillWorks) {
    Mineral* m = deposit(40);
    world->registerGameObj(m);
    frames(10);
    EXPECT_EQ(m->requreAmount(15), 15);
    EXPECT_EQ(m->getAmount(), 25);
}

// Running out does not destroy the deposit inside the call: the reference is still good right
// after it and turns false with the next update. A collector still listed does not hold it back.
TEST_F(MineralTest, AnExhaustedDepositLeavesTheWorldAtOnce) {
    UnitRef<Mineral> m = deposit(30);
    world->registerGameObj(m.get());
    Collector* worker = collector(kWeaponOrbitZero);
    m->addGatherer(worker);
    frames(1);
    EXPECT_EQ(m->requreAmount(50), 30);
    ASSERT_TRUE(m);
    frames(1);
    EXPECT_FALSE(m);
    EXPECT_TRUE(world->getMinerals().empty());
    EXPECT_EQ(layer->getMineralLayer()->childCount(), 0u);
}

TEST_F(MineralTest, ACollectorGathersAndEveryOreItBringsHomePays) {
    loadWeapons();
    FighterType* pf1 = loadFighter("pf1");
    ASSERT_NE(pf1, nullptr);
    ownStation();
    const int capacity = pf1->getLevel(1)->capacity;
    // Ten more than one full load, so the collector has to come twice and the second trip exhausts
    // the deposit.
    UnitRef<Mineral> m = deposit(capacity + 10, eng::Vec2(320, 700));
    world->registerGameObj(m.get());

    Fighter* f = Fighter::create();
    ASSERT_EQ(f->initWithType(pf1, 1, 0), 1);
    f->setPosition(mapPtr->getBaseConfig(0)->gemPoint);
    world->registerGameObj(f);

    // It takes a gathering place while it works and gives it up when full.
    EXPECT_GT(framesUntil([&] { return m && m->hasGatherer(f); }, 32 * 20), 0);
    // Each ore pays one, so a full load brings exactly the capacity, and 10 are left in the
    // deposit.
    EXPECT_GT(framesUntil([&] { return world->getMoney() == capacity; }, 32 * 60), 0);
    EXPECT_EQ(m->getAmount(), 10);
    // The rest: the deposit runs out and leaves; the last 10 are paid too.
    EXPECT_GT(framesUntil([&] { return world->getMoney() == capacity + 10; }, 32 * 60), 0);
    // The reference has turned false because the deposit is gone by the time the last ore is paid.
    EXPECT_FALSE(m);
}
