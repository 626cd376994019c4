// The build bar and queue: the flags that block a slot (money, cooldown, its type's cap,
// the queue's cap), free builds, the observers' events, the timers and the battle money.
// The build-queue display is a fake that shows an entry from a build's start until the
// test lets it fade, as the battle layer's widgets do.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "BattleFixture.h"
#include "Game/BuildQueueDisplay.h"
#include "Game/FighterBuildTimer.h"
#include "Game/FighterSlot.h"
#include "Game/FighterSlotObserver.h"

using namespace battletest;

namespace {

// Drives slots and the builder by hand and checks return codes, flags and recorded events after
// each step. A test makes slots, sets the money, schedules builds and runs frames to pass
// cooldowns. The builder reports each started build to the fake display and asks it how many are
// active, so the caps follow the display's entries and not the running timers. Fading an entry is
// what makes room again. Each slot reports to its own event log, which a check empties so that the
// next one sees only newer events.
class FakeQueue : public BuildQueueDisplay {
public:
    struct Entry {
        FighterBuildTimer* timer;
        const FighterSlot* slot;
        bool expired;
    };
    void addBuildSlot(FighterBuildTimer* timer) override { entries.push_back({timer, timer->getSlot(), false}); }
    void onBuildTimerExpired(FighterBuildTimer* timer) override {
        // Timers are pooled, so one pointer can stand in an old expired entry and in a newer one.
        // Skipping expired entries marks the build that has just finished.
        for (Entry& e : entries)
            if (e.timer == timer && !e.expired) {
                e.expired = true;
                return;
            }
    }
    // Expired entries still count: a finished build holds its place under the caps until it fades.
    int getActiveSlots() const override { return static_cast<int>(entries.size()); }
    int getActiveSlots(const FighterSlot* slot) const override {
        return static_cast<int>(std::count_if(entries.begin(), entries.end(), [slot](const Entry& e) { return e.slot == slot; }));
    }
    // The oldest entry of the slot (any slot when null) has faded out.
    void fade(const FighterSlot* slot = nullptr) {
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (!slot || it->slot == slot) {
                // The entry goes before the world is told, so a recount made in that call already
                // sees the smaller number. The erase invalidates the iterator, hence the return
                // right after.
                entries.erase(it);
                gGame->onBuildCompleted();
                return;
            }
    }
    std::vector<Entry> entries;
};

class EventLog : public FighterSlotObserver {
public:
    void onSlotEvent(FighterSlot*, int event, const void* data) override {
        events.push_back(event);
        EXPECT_EQ(data, nullptr);
    }
    // Hands over the events since the last call and leaves the log empty, so the order of checks
    // in a test matters.
    std::vector<int> take() {
        std::vector<int> out;
        out.swap(events);
        return out;
    }
    std::vector<int> events;
};

using Events = std::vector<int>;

class BuildBarTest : public BattleTest {
protected:
    void SetUp() override {
        // The base creates the world, so it must run before the builder can be reached.
        BattleTest::SetUp();
        world->getBuilder().setDisplay(&queue);
    }
    void TearDown() override {
        // Must come before the base teardown, which deletes the world that owns this builder.
        world->getBuilder().setDisplay(nullptr);
        BattleTest::TearDown();
    }

    // A slot of a type the fighter registry does not hold, so a finished build makes nothing.
    FighterSlot* slot(int cls, int cost, int buildMs = 60000) {
        // The name takes the current slot count, giving "bar0", "bar1" and so on, so the types of
        // one test differ in name.
        FighterType* t = type("bar" + std::to_string(GameTestAccess::slots(*world).size()), cls, 0x01);
        FighterLevel* level = t->getLevel(1);
        level->buildCost = cost;
        level->buildTime = buildMs;
        auto* s = new FighterSlot();
        s->setType(t, 1, world);
        GameTestAccess::slots(*world).push_back(s);
        // Slot and log are appended together, so log(i) belongs to the i-th slot made, counted
        // from 0. The log joins after setType and records nothing from the set-up.
        logs.push_back(std::make_unique<EventLog>());
        s->addObserver(logs.back().get());
        return s;
    }
    EventLog& log(int index) { return *logs[static_cast<size_t>(index)]; }
    // Gives 0 when the build started and 1 when the slot was refused.
    int build(FighterSlot* s) { return world->getBuilder().tryScheduleBuild(s); }
    void setMoney(int money) {
        GameTestAccess::setMoney(*world, money);
        // The money is written straight into the world, past gainMoney and consumeMoneyBy, so each
        // slot's flags have to be refreshed by hand.
        for (FighterSlot* s : GameTestAccess::slots(*world)) s->refreshFlag();
    }
    // Five frames of 1/32 s are about 0.156 s, enough for the cooldown at speed 1 but far short of
    // the default 60 s build, whose timer keeps running.
    void pastCooldown() { frames(5); }

    FakeQueue queue;
    std::vector<std::unique_ptr<EventLog>> logs;
};

TEST_F(BuildBarTest, NewSlotsTakeTheirTypeCapAndAreNotCooling) {
    const struct {
        int cls;
        int cap;
    } cases[] = {{kFighterBloodA, 4}, {kFighterBloodS, 4}, {kFighterGuardian, 2}, {kFighterGatherer, 3}, {kFighterRepairer, 3}};
    for (const auto& c : cases) {
        FighterSlot* s = slot(c.cls, 10);
        EXPECT_EQ(s->getTypeCap(), c.cap) << "class " << c.cls;
        EXPECT_EQ(s->getFlags(), 0);
        EXPECT_FLOAT_EQ(s->getCdProgress(), 1);
        EXPECT_TRUE(s->readyForNextBuild());
    }
    // An unknown class keeps the cap the slot had.
    FighterSlot* s = GameTestAccess::slots(*world)[0];
    s->setType(type("odd", 7, 0), 1, world);
    EXPECT_EQ(s->getTypeCap(), 4);
    // Slot numbers start at 1: with five slots, 0 and 6 give null and 1 is the first in the list.
    EXPECT_EQ(world->getFighterSlot(0), nullptr);
    EXPECT_EQ(world->getFighterSlot(world->fighterSlotCount() + 1), nullptr);
    EXPECT_EQ(world->getFighterSlot(1), s);
}

TEST_F(BuildBarTest, FreeGuardianBuildsCostNothingThenMoneyDecides) {
    FighterSlot* guardian = slot(kFighterGuardian, 50);
    guardian->setFreeBuilds(2);
    setMoney(0);
    // The flag reports the money alone and stays set while free builds remain; readiness weighs
    // both.
    EXPECT_EQ(guardian->getFlags(), kSlotFlagNoMoney);
    EXPECT_TRUE(guardian->readyForNextBuild()) << "a free build is left";

    EXPECT_EQ(build(guardian), 0);
    EXPECT_EQ(log(0).take(), (Events{kSlotEventBlocked, kSlotEventFreeBuild}));
    EXPECT_EQ(world->getMoney(), 0);
    EXPECT_EQ(guardian->getFreeBuilds(), 1);
    pastCooldown();
    EXPECT_EQ(log(0).take(), (Events{kSlotEventReady}));

    EXPECT_EQ(build(guardian), 0);
    // Two active builds reach a guardian's cap of 2.
    EXPECT_EQ(log(0).take(), (Events{kSlotEventTypeMax, kSlotEventBlocked, kSlotEventFreeBuild}));
    EXPECT_EQ(guardian->getFreeBuilds(), 0);
    pastCooldown();
    // Both builds still have most of their 60 s to run, yet removing their two entries lifts the
    // cap. The exact flag comparison below shows that only the lack of money is left.
    queue.fade();
    queue.fade();
    EXPECT_EQ(guardian->getFlags(), kSlotFlagNoMoney);
    EXPECT_EQ(build(guardian), 1) << "no free build and no money";
    log(0).take();

    // Exactly the price of 50 is enough, so the limit is inclusive.
    world->gainMoney(50);
    EXPECT_EQ(log(0).take(), (Events{kSlotEventReady}));
    EXPECT_EQ(build(guardian), 0);
    EXPECT_EQ(world->getMoney(), 0) << "paid in full";
}

TEST_F(BuildBarTest, CooldownIsBattleTimeSoSpeedTwoHalvesIt) {
    const struct {
        unsigned short speed;
        // At speed 1, 4 frames make 0.125 s and the fifth makes 0.156 s. At speed 2, 2 frames make
        // the same 0.125 s and the third makes 0.1875 s. Both cases therefore place the end of the
        // cooldown just after 0.125 s of battle time.
        int coolingFrames;   // frames of 1/32 s after which the slot still cools
    } cases[] = {{1, 4}, {2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        world->getClock().reset();
        world->changeGameSpeed(c.speed);
        FighterSlot* s = slot(kFighterBloodA, 10);
        setMoney(1000);
        ASSERT_EQ(build(s), 0);
        EXPECT_EQ(build(s), 1) << "cooling";
        EXPECT_LT(s->getCdProgress(), 1);
        frames(c.coolingFrames);
        EXPECT_TRUE(s->hasFlag(kSlotFlagCooldown));
        EXPECT_EQ(build(s), 1);
        frames(1);
        EXPECT_FALSE(s->hasFlag(kSlotFlagCooldown));
        EXPECT_FLOAT_EQ(s->getCdProgress(), 1);
        EXPECT_EQ(build(s), 0);
        // Clears the display without the completion call that fade() makes, so the next speed
        // starts with no active builds.
        queue.entries.clear();
    }
}

TEST_F(BuildBarTest, TheFifthAttackerWaitsForAnEntryToFade) {
    FighterSlot* a = slot(kFighterBloodA, 10);
    setMoney(1000);
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(build(a), 0) << i;
        // Without this wait the next build of the same slot would be refused for cooling, not for
        // the cap.
        pastCooldown();
    }
    EXPECT_TRUE(a->hasFlag(kSlotFlagTypeMax));
    Events events = log(0).take();
    // The event marks the moment the cap is reached, at the fourth build, and is not repeated for
    // the builds before it.
    EXPECT_EQ(std::count(events.begin(), events.end(), kSlotEventTypeMax), 1);
    EXPECT_EQ(build(a), 1);

    queue.fade(a);
    EXPECT_FALSE(a->hasFlag(kSlotFlagTypeMax));
    EXPECT_EQ(log(0).take(), (Events{kSlotEventReady}));
    EXPECT_EQ(build(a), 0);
}

TEST_F(BuildBarTest, EightActiveBuildsForbidEverySlotUntilOneFades) {
    FighterSlot* a = slot(kFighterBloodA, 10);
    FighterSlot* b = slot(kFighterBloodS, 10);
    FighterSlot* c = slot(kFighterGatherer, 10);
    setMoney(1000);
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(build(a), 0);
        // Succeeds in the same frame as the build of a, since each slot cools on its own. Four
        // rounds of two give the eight active builds.
        ASSERT_EQ(build(b), 0);
        pastCooldown();
    }
    for (FighterSlot* s : {a, b, c}) EXPECT_TRUE(s->hasFlag(kSlotFlagForbidden));
    // This slot has built nothing and has money to spare, so its one event comes from the full
    // queue.
    EXPECT_EQ(log(2).take(), (Events{kSlotEventBlocked}));
    EXPECT_FALSE(world->getBuilder().readyForNextBuild(c));
    EXPECT_FALSE(world->getBuilder().canBuildMore());
    EXPECT_EQ(build(c), 1);

    // Eight entries become seven, which frees the queue for all three slots, while the cap of b is
    // counted from its own four entries and stays.
    queue.fade(a);
    for (FighterSlot* s : {a, b, c}) EXPECT_FALSE(s->hasFlag(kSlotFlagForbidden));
    EXPECT_EQ(log(2).take(), (Events{kSlotEventReady}));
    EXPECT_TRUE(b->hasFlag(kSlotFlagTypeMax)) << "b still shows four";
    EXPECT_EQ(build(c), 0);
}

TEST_F(BuildBarTest, MoneyFlagFollowsTheBattleMoney) {
    FighterSlot* s = slot(kFighterBloodA, 50);
    setMoney(100);
    world->consumeMoneyBy(60);
    EXPECT_EQ(world->getMoney(), 40);
    EXPECT_TRUE(s->hasFlag(kSlotFlagNoMoney));
    EXPECT_EQ(log(0).take(), (Events{kSlotEventBlocked}));
    world->gainMoney(10);
    EXPECT_FALSE(s->hasFlag(kSlotFlagNoMoney));
    EXPECT_EQ(log(0).take(), (Events{kSlotEventReady}));

    // While cooling the money alone does not make it ready.
    ASSERT_EQ(build(s), 0);
    EXPECT_EQ(world->getMoney(), 0);
    log(0).take();
    // The money covers the price again, but no frame has run since the build, so the slot still
    // cools and sends no ready event.
    world->gainMoney(50);
    EXPECT_FALSE(s->hasFlag(kSlotFlagNoMoney));
    EXPECT_EQ(log(0).take(), Events{});

    // With a free build left, running short blocks nothing.
    s->setFreeBuilds(1);
    world->consumeMoneyBy(80);
    EXPECT_EQ(world->getMoney(), 0) << "never below 0";
    EXPECT_EQ(log(0).take(), Events{});
}

TEST_F(BuildBarTest, TimersRunInBattleTimeAndGoBackToThePool) {
    FighterSlot* s = slot(kFighterBloodA, 0, 500);
    FighterSlot* instant = slot(kFighterBloodA, 0, 0);
    // Both slots cost 0, so they can build with no money at all.
    setMoney(0);
    ASSERT_EQ(build(s), 0);
    ASSERT_EQ(build(instant), 0);
    // The pointers are taken before any frame runs, because finished timers leave the running list
    // and the indices would shift.
    FighterBuildTimer* timer = world->getBuilder().runningTimers()[0];
    FighterBuildTimer* zero = world->getBuilder().runningTimers()[1];
    EXPECT_FLOAT_EQ(timer->getRemaining(), 0.5f);
    EXPECT_FLOAT_EQ(timer->getProgress(), 0);
    EXPECT_FLOAT_EQ(zero->getProgress(), 1) << "a build time of 0 is done";
    frames(8);   // 0.25 s
    EXPECT_FLOAT_EQ(timer->getProgress(), 0.5f);
    EXPECT_EQ(world->getBuilder().runningTimers().size(), 1u);
    // The 16 frames now add up to exactly 0.5 s; 1/32 is exact in binary, so the 500 ms timer ends
    // on this frame without rounding error.
    frames(8);
    EXPECT_TRUE(world->getBuilder().runningTimers().empty());
    EXPECT_EQ(world->getBuilder().pooledTimers(), 2u);
    EXPECT_TRUE(queue.entries[0].expired && queue.entries[1].expired);
    pastCooldown();
    ASSERT_EQ(build(s), 0);
    EXPECT_EQ(world->getBuilder().pooledTimers(), 1u) << "a pooled timer is reused";
    world->getBuilder().cancleAllBuilds();
    EXPECT_TRUE(world->getBuilder().runningTimers().empty());
}

TEST_F(BuildBarTest, ObserversComeOnceAndLeave) {
    FighterSlot* s = slot(kFighterBloodA, 10);
    EventLog extra;
    s->addObserver(&extra);
    s->addObserver(&extra);
    // The fixture's log and the extra one make two; adding the same observer again changes
    // nothing.
    EXPECT_EQ(s->observerCount(), 2u);
    s->notifyObservers(kSlotEventReady, nullptr);
    EXPECT_EQ(extra.take(), (Events{kSlotEventReady}));
    // The extra log is a local, so it has to leave the slot before the test returns.
    s->removeObserver(&extra);
    s->notifyObservers(kSlotEventReady, nullptr);
    EXPECT_TRUE(extra.events.empty());
    s->removeAllObservers();
    EXPECT_EQ(s->observerCount(), 0u);
}

} // namespace
