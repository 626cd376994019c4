// The battle object base: damage, termination and repair rules, observers that leave
// while they are told, unit references, shields, hit-point bars and minimap figures.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "GameObject/FighterHpSlot.h"
#include "GameObject/ShieldAttack.h"
#include "Map/MiniMap.h"
#include "engine/base/Log.h"

using namespace battletest;

namespace {

// Notes every event; may detach itself or another observer while it is told.
class NotedObserver : public UnitObserver {
public:
    // The journal is a reference, so several observers can write into one vector and the order in
    // which they were told can be read from it. That vector has to outlive them, so the tests
    // declare it first.
    NotedObserver(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}
    // An entry is the name, a colon and the event number: "o:0" is observer o hearing event 0. It
    // is written before any leaving, so an observer that goes away during this call still shows in
    // the journal.
    void onEvent(EventObserver event, GameObj*, const void*) override {
        journal_.push_back(name_ + ":" + std::to_string(event));
        // Two ways to leave: the flag only marks this observer and the notifier has to drop it,
        // while removeObserver changes the list in the middle of the notifier's walk.
        if (detachSelf) setDetached(true);
        if (removeFrom) removeFrom->removeObserver(this);
    }
    bool detachSelf = false;
    // Null means stay. Otherwise it is the object whose list this observer takes itself off.
    GameObj* removeFrom = nullptr;

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

} // namespace

using GameObjTest = BattleTest;

TEST_F(GameObjTest, DamageIsClampedToHpAndDeathRunsInItsOrder) {
    ProbeUnit* u = unit(1, eng::Vec2(100, 100), 30);
    std::vector<std::string> heard;
    NotedObserver observer("o", heard);
    u->addObserver(&observer);

    u->hpLostBy(10);
    EXPECT_EQ(u->getHp(), 20u);
    // Only 20 hp are left, so 500 is cut to 20 and hp ends at 0 instead of wrapping below it.
    u->hpLostBy(500);
    EXPECT_EQ(u->getHp(), 0u);
    EXPECT_EQ(u->lost, (std::vector<int>{10, 20}));   // the loss as taken, not as asked
    EXPECT_EQ(u->hpUpdates, 2);
    // A single entry: the first hit, which left 20 hp, told the observers nothing. Event 0 comes
    // with the death alone.
    EXPECT_EQ(heard, (std::vector<std::string>{"o:0"}));
    // Nothing here calls removeObserver; the death itself empties the list.
    EXPECT_EQ(u->observerCount(), 0u);
    EXPECT_EQ(u->journal, (std::vector<std::string>{"killed", "explode"}));
    // No update has run since the death, so the countdown still stands at its starting value.
    EXPECT_EQ(u->getRemovalCountdown(), GameObj::kRemovalUpdates);

    // A dead unit ignores damage, repairs and termination.
    u->hpLostBy(5);
    u->getRepair(5);
    u->selfTerminate();
    EXPECT_EQ(u->getHp(), 0u);
    // Sizes are compared because hp stays 0 either way; a second loss or a second death would only
    // show up in these lists.
    EXPECT_EQ(u->lost.size(), 2u);
    EXPECT_EQ(u->journal.size(), 2u);
}

TEST_F(GameObjTest, TerminationReportsNoLossAndUpdatesHpBeforeObserversHear) {
    ProbeUnit* u = unit(0, eng::Vec2(100, 100), 30);
    std::vector<std::string> heard;
    NotedObserver observer("o", heard);
    u->addObserver(&observer);
    // All 30 hp go without passing through the loss hook, which is why lost stays empty, yet the
    // death that follows is the same as after a fatal hit.
    u->selfTerminate();
    EXPECT_EQ(u->getHp(), 0u);
    EXPECT_TRUE(u->lost.empty());
    EXPECT_EQ(u->hpUpdates, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"o:0"}));
    EXPECT_EQ(u->journal, (std::vector<std::string>{"killed", "explode"}));
    EXPECT_EQ(u->getRemovalCountdown(), GameObj::kRemovalUpdates);
}

TEST_F(GameObjTest, RepairStopsAtFullAndNotifiesOnlyWhenItReachesFull) {
    ProbeUnit* u = unit(0, eng::Vec2(100, 100), 100);
    // The unit starts with 100 hp, so raising its limit to 120 is enough to make it count as
    // damaged; no hit is needed.
    u->bonuses().maxHp() = 20;   // full is 120
    std::vector<std::string> heard;
    NotedObserver observer("o", heard);
    u->addObserver(&observer);

    EXPECT_TRUE(u->isDamaged());
    u->getRepair(5);
    EXPECT_EQ(u->getHp(), 105u);
    // 105 of 120 is not full, so hp has changed without an event.
    EXPECT_TRUE(heard.empty());
    u->getRepair(100);
    // 105 + 100 would be 205; the repair is cut at 120, and the step that reaches full sends event
    // 2.
    EXPECT_EQ(u->getHp(), 120u);
    EXPECT_EQ(heard, (std::vector<std::string>{"o:2"}));
    EXPECT_FALSE(u->isDamaged());
    u->getRepair(5);   // already full: nothing, not even a second notice
    EXPECT_EQ(heard.size(), 1u);
    // One update for each repair that raised hp; the third raised nothing.
    EXPECT_EQ(u->hpUpdates, 2);
}

TEST_F(GameObjTest, ObserverThatDetachesWhileToldLeavesAndTheMovedOneIsStillTold) {
    ProbeUnit* u = unit(0, eng::Vec2(100, 100));
    std::vector<std::string> heard;
    NotedObserver a("a", heard), b("b", heard), c("c", heard), gone("gone", heard);
    a.detachSelf = true;          // detaches inside its call: c moves into its place
    u->addObserver(&a);
    u->addObserver(&b);
    u->addObserver(&c);
    u->notifyObservers(UnitObserver::FullyRepaired, nullptr);
    // The list starts as a, b, c. When a leaves slot 0, the last entry c moves there, so slot 0
    // has to be visited again before going on to b. Stepping straight to slot 1 would skip c. The
    // list is then c, b.
    EXPECT_EQ(heard, (std::vector<std::string>{"a:2", "c:2", "b:2"}));
    EXPECT_EQ(u->observerCount(), 2u);
    EXPECT_FALSE(u->hasObserver(&a));

    // One that removes itself; and one already detached is dropped without a call.
    heard.clear();
    // The list is now c, b, and then gone. After b takes itself off during its call, gone moves
    // into b's slot and is met there with its flag set.
    b.removeFrom = u;
    u->addObserver(&gone);
    // This must follow addObserver, because adding clears the flag.
    gone.setDetached(true);
    u->notifyObservers(UnitObserver::FullyRepaired, nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"c:2", "b:2"}));
    EXPECT_EQ(u->observerCount(), 1u);
    EXPECT_TRUE(u->hasObserver(&c));
}

TEST_F(GameObjTest, AddingAnObserverTwiceKeepsOneAndClearsItsDetachedFlag) {
    ProbeUnit* u = unit(0, eng::Vec2(100, 100));
    std::vector<std::string> heard;
    NotedObserver a("a", heard);
    u->addObserver(&a);
    a.setDetached(true);
    // Without the clearing, an observer that left and came back before the next notification would
    // be dropped at that notification.
    u->addObserver(&a);
    EXPECT_EQ(u->observerCount(), 1u);
    EXPECT_FALSE(a.isDetached());
    u->removeObserver(&a);
    EXPECT_EQ(u->observerCount(), 0u);
}

TEST_F(GameObjTest, UnitRefReadsNullOnceTheUnitLeftTheBattleOrWasDestroyed) {
    UnitRef<> outlived;
    {
        ProbeUnit* u = ProbeUnit::make(GameObj::kKindFighter, 0, 10, eng::Vec2());
        UnitRef<ProbeUnit> ref(u);
        // The same unit is now held by two references of different types; invalidateRefs has to
        // reach both.
        outlived = u;
        EXPECT_EQ(ref.get(), u);
        // The unit object still exists here. Leaving the battle alone makes its references read
        // null, before any destruction.
        u->invalidateRefs();
        EXPECT_EQ(ref.get(), nullptr);
        // This tells a reference that lost its unit from one that never had any, as both read
        // null.
        EXPECT_TRUE(ref.wasSet());
        UnitRef<> later(u);   // made after the unit left: null too
        EXPECT_EQ(later.get(), nullptr);
    }
    ProbeUnit* v = ProbeUnit::make(GameObj::kKindFighter, 0, 10, eng::Vec2());
    // A reference that went null can be pointed at a new unit and works again.
    outlived = v;
    // Only the pool holds v, as it was never registered with the world, so draining deletes it.
    // From here v itself must not be used; only the reference may be asked.
    eng::AutoreleasePool::instance().drain();   // v is destroyed
    EXPECT_EQ(outlived.get(), nullptr);
}

TEST_F(GameObjTest, ShieldBreaksWhenAHitReachesItsArmor) {
    // Each case starts a fresh shield with the given armor, applies one hit and names the armor
    // left and whether the break is reported. A hit of 9 on 5 stops at 0. A shield that starts at
    // 0 has nothing to lose, so it reports no break.
    struct Case {
        int armor, hit, left;
        bool broken;
    } cases[] = {{5, 5, 0, true}, {5, 4, 1, false}, {5, 9, 0, true}, {0, 3, 0, false}};
    for (const Case& c : cases) {
        struct Owner : ProbeUnit {
            Owner() : ProbeUnit(GameObj::kKindFighter, 0, 10) {}
            void onShieldBreaked(GameObj*) override { ++breaks; }
            int breaks = 0;
        } owner;
        owner.makeStatic();
        ShieldAttack shield;
        shield.init(&owner, c.armor, 50);
        shield.damage(c.hit);
        EXPECT_EQ(shield.getArmor(), c.left);
        EXPECT_EQ(owner.breaks, c.broken ? 1 : 0);
        // init is given no side; the shield takes it from its owner.
        EXPECT_EQ(shield.getSide(), 0);
        EXPECT_EQ(shield.getMaxArmor(), c.armor);
    }
}

TEST_F(GameObjTest, ShieldOwnerMustBeAFighter) {
    eng::LogCapture log;
    ShieldAttack shield;
    ProbeUnit* core = ProbeUnit::make(GameObj::kKindCore, 0, 10, eng::Vec2());
    shield.setOwner(core);
    // A core is refused: the owner stays null and the call is logged instead of stopping the
    // program.
    EXPECT_EQ(shield.getOwner(), nullptr);
    EXPECT_TRUE(log.containsSubstring("jni/../../Classes/Game/Game function:setOwner"));
}

TEST_F(GameObjTest, HpBarScalesItsWidthAndTheGiantBarIsAtLeastEightHigh) {
    FighterHpSlot* own = world->createHpSlot(true, 0);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->parent(), layer->getHpLayer());
    own->setProgress(0.25f);
    EXPECT_FLOAT_EQ(own->scaleX(), 0.25f);
    // Progress is held between 0 and 1, so 3 draws a full bar and -1 an empty one, not a mirrored
    // one.
    own->setProgress(3);
    EXPECT_FLOAT_EQ(own->scaleX(), 1);
    own->setProgress(-1);
    EXPECT_FLOAT_EQ(own->scaleX(), 0);

    // The frame is 40 x 5: the giant's bar is 420 wide and 8 high at full hp.
    FighterHpSlot* giant = world->createHpSlot(false, 1);
    ASSERT_NE(giant, nullptr);
    // Scales of 10.5 and 1.6 turn the 40 x 5 frame into 420 x 8. Sizes are compared after scaling
    // because the content size alone does not show what is drawn.
    EXPECT_FLOAT_EQ(giant->contentSize().width * giant->scaleX(), 420);
    EXPECT_FLOAT_EQ(giant->contentSize().height * giant->scaleY(), 8);
    giant->setProgress(0.5f);
    // Progress multiplies the bar's own full scale: 10.5 x 0.5 x 40 = 210. For this bar a scale of
    // 1 is not full.
    EXPECT_FLOAT_EQ(giant->contentSize().width * giant->scaleX(), 210);

    // 7 is neither of the two sides. The slot is still created, but even full progress leaves its
    // width at 0.
    FighterHpSlot* other = FighterHpSlot::create(true, 7);
    ASSERT_NE(other, nullptr);
    other->setProgress(1);
    EXPECT_EQ(other->scaleX(), 0);

    world->removeHpSlot(own);
    EXPECT_EQ(own->parent(), nullptr);
}

TEST_F(GameObjTest, MinimapFigureIsAttachedOnceAndHandedBack) {
    ProbeUnit* u = unit(0, eng::Vec2(100, 100));
    u->attachMiniFigure();
    eng::Node* figure = u->getMiniFigure();
    ASSERT_NE(figure, nullptr);
    EXPECT_NE(figure->parent(), nullptr);
    // Capture starts after the first attach, so the message can only come from the second.
    eng::LogCapture log;
    u->attachMiniFigure();
    EXPECT_TRUE(log.contains("Assert failed: MiniFigure Already Attached!"));
    // The failed assert does not stop the run, and the unit keeps its first figure rather than
    // taking another.
    EXPECT_EQ(u->getMiniFigure(), figure);
    u->detachMiniFigure();
    EXPECT_EQ(u->getMiniFigure(), nullptr);
    EXPECT_EQ(figure->parent(), nullptr);

    // Death hands the figure back too.
    u->attachMiniFigure();
    u->hpLostBy(1000);
    EXPECT_EQ(u->getMiniFigure(), nullptr);
}
