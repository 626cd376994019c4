// The pending purchase against the desktop host: requests go out through the bridge, and
// answers come back on the host's own thread through the native entry a phone host calls.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "EventRecorder.h"
#include "GameObject/Captain.h"
#include "Language/Language.h"
#include "Model/Data.h"
#include "Model/MainInterfaceManager.h"
#include "Model/PendingPurchase.h"
#include "SaveTestFixture.h"
#include "Utils/HostEntries.h"
#include "Utils/Pay.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/HostBridge.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/storage/SettingsStore.h"
#include "host/DesktopHostBridge.h"

namespace {

using namespace std::chrono_literals;
using host::DesktopHostBridge;
using host::PurchaseAnswer;

// One purchaseEnded call as the observer saw it, compared by value so that a whole run of outcomes
// can be checked in order.
struct Ended {
    int productId;
    bool credited;
    bool operator==(const Ended& o) const { return productId == o.productId && credited == o.credited; }
};
// gtest picks this up for its failure messages: product 3 credited prints as "3+", not credited as
// "3-".
std::ostream& operator<<(std::ostream& os, const Ended& e) { return os << e.productId << (e.credited ? "+" : "-"); }

struct Watcher : PendingPurchase::Observer {
    void purchaseEnded(int productId, bool credited) override { ended.push_back({productId, credited}); }
    std::vector<Ended> ended;
};

// The pending purchase, the save, the scheduler and the host bridge are all process-wide, so SetUp
// and TearDown have to put each of them back; anything left behind would leak into the next test.
class PendingPurchaseTest : public savetest::SaveDatabaseTest {
protected:
    void SetUp() override {
        SaveDatabaseTest::SetUp();
        start(gData);
        eng::SettingsStore::instance().openAt(dir);
        eng::AudioEngine::instance().useSilentBackend();
        gLanguage.load(nullptr, 0, kLangZh);
        // Without a payment account start() answers Refused, so the tests that expect Sent depend
        // on this.
        ASSERT_TRUE(Pay::setPaymentAccount("123456789012", "987654321"));
        installHostEntries();
        // A purchase still waiting from an earlier test would make the next start() answer Busy.
        record().reset();
        eng::Scheduler::main()->unscheduleEverything();
    }
    void TearDown() override {
        bridge_.reset();   // answers not given yet are dropped
        uninstallHostEntries();
        eng::HostBridge::install(nullptr);
        record().stopListening();
        eng::Scheduler::main()->unscheduleEverything();
        eng::AutoreleasePool::instance().drain();
        Pay::clearPaymentAccount();
        gMainInterfaceManager.removeAllCaptain();
        gData.close();
        eng::SettingsStore::instance().resetForTests();
        SaveDatabaseTest::TearDown();
    }

    static PendingPurchase& record() { return PendingPurchase::instance(); }

    // Call this before start(). The bridge is installed as a plain pointer while bridge_ owns it,
    // so it stays valid until TearDown.
    void useDesktopHost(PurchaseAnswer answer) {
        DesktopHostBridge::Options options;
        options.purchases = answer;
        // Keep this well below the 40 ms and 50 ms sleeps further down: they show that no further
        // answer comes, and with a longer delay they would pass without showing anything.
        options.answerDelay = 10ms;
        bridge_ = std::make_unique<DesktopHostBridge>(options);
        eng::HostBridge::install(bridge_.get());
    }

    // What a phone host does: reports on a thread of its own through the native entry.
    static void hostReports(int eventId, std::optional<eng::HostTable> table) {
        // The thread is joined before this returns, so the captured references stay valid and the
        // report has been delivered by the time the test goes on. An empty optional reaches the
        // native entry as a null table.
        std::thread host([&] { eng::HostBridge::deliverEvent(eventId, table ? &*table : nullptr); });
        host.join();
    }

    // Waits (at most about two seconds) until the host's answers are queued.
    static void waitForAnswers(size_t count) {
        // 400 polls of 5 ms make the two seconds. This watches the queue without draining it, so
        // nothing is credited until the test calls tick().
        for (int i = 0; i < 400 && record().queuedAnswers() < count; ++i) std::this_thread::sleep_for(5ms);
        // A failed ASSERT leaves this helper but not the calling test, which runs on with the
        // failure recorded.
        ASSERT_GE(record().queuedAnswers(), count);
    }

    // One drain step of the main thread.
    static void tick() {
        // 0.1 s is one full drain interval, and one drain takes one queued answer, so a test needs
        // as many ticks as it has answers queued.
        eng::Scheduler::main()->update(0.1f);
        eng::AutoreleasePool::instance().drain();
    }

    static int gems() {
        // -1 cannot be mistaken for a balance if the read leaves n untouched.
        int n = -1;
        gData.getGem(n);
        return n;
    }
    static int energy() {
        int n = -1;
        gData.getEnergy(n);
        return n;
    }

private:
    std::unique_ptr<DesktopHostBridge> bridge_;
};

TEST_F(PendingPurchaseTest, EveryPackIsCreditedWithItsBonusWhenTheHostSaysPaid) {
    // Expected gains per product: 1 to 7 give gems alone, 1001 to 1005 energy alone.
    const struct {
        int productId;
        int gems;
        int energy;
    } packs[] = {
        {1, 10500, 0},  {2, 32000, 0}, {3, 54000, 0}, {4, 76500, 0}, {5, 110000, 0}, {6, 169000, 0}, {7, 230000, 0},
        {1001, 0, 2},   {1002, 0, 7},  {1003, 0, 12}, {1004, 0, 17}, {1005, 0, 25},
    };
    useDesktopHost(PurchaseAnswer::Succeed);
    Watcher watcher;
    record().addObserver(&watcher);
    for (const auto& pack : packs) {
        SCOPED_TRACE(pack.productId);
        // All packs are bought on the same save, so the balances add up and only the difference
        // belongs to one pack: after packs 1 and 2 the gems have risen by 42500, of which 32000
        // are pack 2's.
        const int gemsBefore = gems(), energyBefore = energy();
        ASSERT_EQ(record().start(pack.productId), PendingPurchase::Start::Sent);
        EXPECT_TRUE(record().isPending());
        waitForAnswers(1);
        tick();
        EXPECT_FALSE(record().isPending());
        EXPECT_EQ(gems() - gemsBefore, pack.gems);
        EXPECT_EQ(energy() - energyBefore, pack.energy);
        ASSERT_FALSE(watcher.ended.empty());
        EXPECT_EQ(watcher.ended.back(), (Ended{pack.productId, true}));
    }
    // Looking at back() alone would miss an outcome reported twice; the total must be one per
    // pack.
    EXPECT_EQ(watcher.ended.size(), std::size(packs));
}

TEST_F(PendingPurchaseTest, AFailedPurchaseGivesNothing) {
    useDesktopHost(PurchaseAnswer::Fail);
    Watcher watcher;
    record().addObserver(&watcher);
    // One product of each kind: a gem pack, an energy pack and a captain.
    for (int product : {3, 1005, 2000}) {
        SCOPED_TRACE(product);
        const int gemsBefore = gems(), energyBefore = energy();
        ASSERT_EQ(record().start(product), PendingPurchase::Start::Sent);
        waitForAnswers(1);
        tick();
        EXPECT_FALSE(record().isPending());
        EXPECT_EQ(gems(), gemsBefore);
        EXPECT_EQ(energy(), energyBefore);
        EXPECT_EQ(watcher.ended.back(), (Ended{product, false}));
    }
    // Starts as true, so the check below passes only if the read really wrote false. Captain 3 is
    // what product 2000 sells.
    bool unlocked = true;
    gData.isCaptainUnlocked(3, unlocked);
    EXPECT_FALSE(unlocked);
}

TEST_F(PendingPurchaseTest, OnlyAnAnswerNamingThePendingItemCounts) {
    // A host that takes every request and leaves the answers to the test.
    struct FakeTaker final : eng::HostBridge {
        void openWebBrowser(const std::string&) override {}
        void quitGame() override {}
        std::string getVersion() override { return ""; }
        std::optional<eng::HostTable> checkAppVersion() override { return std::nullopt; }
        // Accepting the request makes start() return Sent, and as no answer follows, the purchase
        // waits until the test reports one.
        bool startIAPay(const eng::PaymentRequest&) override { return true; }
        bool isNetReachable() override { return true; }
    } taker;
    eng::HostBridge::install(&taker);
    Watcher watcher;
    record().addObserver(&watcher);
    eng::LogCapture log;

    // An answer while nothing waits is a stray.
    hostReports(500, eng::HostTable{{"waresid", "3"}, {"state", "102"}});
    tick();
    EXPECT_TRUE(log.contains("Purchase: host answer 500 (\"3\", \"102\") ignored, no purchase is waiting"));

    const int before = gems();
    ASSERT_EQ(record().start(3), PendingPurchase::Start::Sent);
    // Another item's answer, one without "waresid", and a failure for another item change nothing.
    hostReports(500, eng::HostTable{{"waresid", "4"}, {"state", "102"}});
    hostReports(500, eng::HostTable{{"state", "102"}});
    hostReports(500, eng::HostTable{{"waresid", "5"}, {"state", "103"}});
    // Three answers are queued and each tick takes one; with fewer ticks the later ones would go
    // untested.
    for (int i = 0; i < 3; ++i) tick();
    EXPECT_TRUE(record().isPending());
    EXPECT_EQ(gems(), before);
    EXPECT_TRUE(watcher.ended.empty());
    EXPECT_TRUE(log.contains("Purchase: host answer for \"4\" ignored, product 3 (\"3\") is waiting"));

    // Its own answer, twice (a duplicate): credited once.
    hostReports(500, eng::HostTable{{"waresid", "3"}, {"state", "104"}});
    hostReports(500, eng::HostTable{{"waresid", "3"}, {"state", "104"}});
    // The first copy ends the purchase and credits it. The second is still queued, and the next
    // tick finds nothing waiting, so it is logged as a stray instead of adding another 54000.
    tick();
    EXPECT_EQ(gems(), before + 54000);
    tick();
    EXPECT_EQ(gems(), before + 54000);
    EXPECT_EQ(watcher.ended, (std::vector<Ended>{{3, true}}));
    EXPECT_TRUE(log.contains("Purchase: host answer 500 (\"3\", \"104\") ignored, no purchase is waiting"));

    // Its own answer with a state that is not paid ends it with nothing given; so does 998.
    ASSERT_EQ(record().start(1001), PendingPurchase::Start::Sent);
    // Product 1001 goes by "1" at the host, so "waresid" is not always the product id. The name
    // matches here and state 103 alone decides that nothing is given, unlike 104 above.
    hostReports(500, eng::HostTable{{"waresid", "1"}, {"state", "103"}});
    tick();
    EXPECT_FALSE(record().isPending());
    ASSERT_EQ(record().start(1001), PendingPurchase::Start::Sent);
    // 998 names no item, yet it ends whichever purchase is waiting.
    hostReports(998, eng::HostTable{});
    tick();
    EXPECT_FALSE(record().isPending());
    EXPECT_EQ(watcher.ended, (std::vector<Ended>{{3, true}, {1001, false}, {1001, false}}));
    // The fake lives on this test's stack and TearDown runs after it is gone, so the pointer is
    // taken out here.
    eng::HostBridge::install(nullptr);
}

TEST_F(PendingPurchaseTest, ASecondPurchaseIsRefusedWhileOneIsPending) {
    useDesktopHost(PurchaseAnswer::Succeed);
    ASSERT_EQ(record().start(1), PendingPurchase::Start::Sent);
    eng::LogCapture log;
    // A refusal must leave the waiting purchase as it was: product 1 stays pending and is the one
    // credited below.
    EXPECT_EQ(record().start(7), PendingPurchase::Start::Busy);
    EXPECT_TRUE(log.contains("Purchase: product 7 refused, product 1 is still waiting for the host"));
    EXPECT_EQ(record().productId(), 1);
    waitForAnswers(1);
    // Five times the host's answer delay: a second request would have been answered by now.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(record().queuedAnswers(), 1u);   // the host was asked once
    // Read while the answer is queued but not yet taken, so the whole credit falls into the tick
    // that follows.
    const int before = gems();
    tick();
    EXPECT_EQ(gems(), before + 10500);
}

TEST_F(PendingPurchaseTest, TwoAnswersQueuedTogetherAreTakenOnTwoTicks) {
    useDesktopHost(PurchaseAnswer::Succeed);
    ASSERT_EQ(record().start(2), PendingPurchase::Start::Sent);
    waitForAnswers(1);
    // Sent after the paid answer is queued, so the paid one is drained first and this one finds no
    // purchase waiting.
    hostReports(998, eng::HostTable{});
    ASSERT_EQ(record().queuedAnswers(), 2u);
    // Half an interval: two updates of 0.05 s add up to one drain.
    eng::Scheduler::main()->update(0.05f);
    EXPECT_EQ(record().queuedAnswers(), 2u);   // the drain runs every 0.1 s
    eng::Scheduler::main()->update(0.05f);
    EXPECT_EQ(record().queuedAnswers(), 1u);
    EXPECT_FALSE(record().isPending());
    tick();
    EXPECT_EQ(record().queuedAnswers(), 0u);
    eng::AutoreleasePool::instance().drain();
}

TEST_F(PendingPurchaseTest, WhenTheHostCannotBeAskedThePurchaseFailsAtOnce) {
    useDesktopHost(PurchaseAnswer::Succeed);
    Watcher watcher;
    record().addObserver(&watcher);
    Pay::clearPaymentAccount();
    EXPECT_EQ(record().start(3), PendingPurchase::Start::Refused);
    EXPECT_FALSE(record().isPending());
    // The observer hears of it from within start(); no tick is needed, as no answer will come.
    EXPECT_EQ(watcher.ended, (std::vector<Ended>{{3, false}}));

    ASSERT_TRUE(Pay::setPaymentAccount("123456789012", "987654321"));
    // The account is back, so this time it is the product that gets refused.
    EXPECT_EQ(record().start(1999), PendingPurchase::Start::Refused);
    EXPECT_EQ(watcher.ended.back(), (Ended{1999, false}));
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(record().queuedAnswers(), 0u);   // nothing went to the host
}

// A captain bought while its screen is gone (only the captain on duty loaded) is unlocked
// in the save all the same; one that is loaded has its record updated too.
TEST_F(PendingPurchaseTest, ABoughtCaptainIsUnlockedAndSavedWhateverIsLoaded) {
    useDesktopHost(PurchaseAnswer::Succeed);
    EventRecorder events;
    events.listen({kEventSaveProgress});
    // Captain 4 is loaded and captain 3 is not, which gives the two cases. The manager holds the
    // captain from addCaptain on, and TearDown takes it out again.
    auto* loaded = new Captain();
    loaded->setId(4);
    loaded->setName("captain_name_4");
    ASSERT_TRUE(gMainInterfaceManager.addCaptain(loaded));
    // A new captain starts out locked, so finding it unlocked at the end is the purchase's doing.
    ASSERT_TRUE(loaded->getCaptainLock());

    // 2000 sells captain 3 and 2001 captain 4.
    for (int product : {2000, 2001}) {
        ASSERT_EQ(record().start(product), PendingPurchase::Start::Sent);
        waitForAnswers(1);
        tick();
    }
    for (int captain : {3, 4}) {
        bool unlocked = false;
        EXPECT_TRUE(gData.isCaptainUnlocked(captain, unlocked));
        EXPECT_TRUE(unlocked) << captain;
        std::vector<int> experiences;
        // Unlocking also leaves a skills entry in the save: three skills, each with no experience
        // yet.
        EXPECT_TRUE(gData.getCaptainSkillsExperience(captain, experiences));
        EXPECT_EQ(experiences, (std::vector<int>{0, 0, 0}));
    }
    EXPECT_FALSE(loaded->getCaptainLock());
    // One save event for each captain bought, loaded or not.
    EXPECT_EQ(events.count(kEventSaveProgress), 2);
}

} // namespace
