/*
 * Checks how the desktop host answers purchases, and its few other services. A request returns at
 * once, and its answer comes later as an event to the installed handler, either from another
 * thread after a real delay or, on the engine clock, from the caller of giveDueAnswers. The
 * fixture's handler stores each event with its thread and time, and the tests wait for those
 * records or read them directly. A mutex guards the records, since handler and test may run on
 * different threads.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/app/Clock.h"
#include "engine/base/Log.h"
#include "host/DesktopHostBridge.h"

using host::DesktopHostBridge;
using host::PurchaseAnswer;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

struct Received {
    int eventId;
    eng::HostTable data;
    std::thread::id thread;
    Clock::time_point at;
};

// Stands where the game's event centre will: receives on the host's thread, copies, returns.
class DesktopHostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::HostBridge::setEventHandler([this](int id, const eng::HostTable* data) {
            std::lock_guard<std::mutex> lock(mutex_);
            received_.push_back({id, data ? *data : eng::HostTable{}, std::this_thread::get_id(), Clock::now()});
        });
    }
    // The handler captures this fixture, so it must be gone before the fixture is.
    void TearDown() override { eng::HostBridge::setEventHandler({}); }

    // Polls briefly; at most about two seconds.
    std::vector<Received> waitForEvents(size_t count) {
        for (int i = 0; i < 400; ++i) {
            {
                // The inner block frees the lock before the sleep; held through it, the lock would
                // keep the handler from storing the very event awaited.
                std::lock_guard<std::mutex> lock(mutex_);
                if (received_.size() >= count) return received_;
            }
            std::this_thread::sleep_for(5ms);
        }
        // After the time runs out, whatever has come is returned, so the caller must check the
        // count itself.
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

    std::vector<Received> receivedNow() {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

    void clearReceived() {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.clear();
    }

    static DesktopHostBridge::Options quick(PurchaseAnswer answer) {
        DesktopHostBridge::Options o;
        o.purchases = answer;
        o.answerDelay = 40ms;
        return o;
    }

private:
    std::mutex mutex_;
    std::vector<Received> received_;
};

TEST_F(DesktopHostBridgeTest, PurchaseIsAnsweredLaterFromAnotherThread) {
    struct Case {
        PurchaseAnswer answer;
        eng::PaymentRequest request;
        int eventId;
        eng::HostTable data;
    };
    // The answer's waresid comes from feeid, whether it was given as a number (3) or as a string
    // ("1004"). Without a feeid it is empty, though the purchase still succeeds. A failure carries
    // a different event and no data.
    const std::vector<Case> cases{
        {PurchaseAnswer::Succeed, {{{"feename", "gems_3"}}, {{"price", 5}, {"feeid", 3}}}, 500,
         {{"waresid", "3"}, {"state", "102"}}},
        {PurchaseAnswer::Succeed, {{{"feeid", "1004"}}, {}}, 500, {{"waresid", "1004"}, {"state", "102"}}},
        {PurchaseAnswer::Succeed, {{{"feename", "captain_4"}}, {}}, 500, {{"waresid", ""}, {"state", "102"}}},
        {PurchaseAnswer::Fail, {{{"feename", "gems_3"}}, {{"feeid", 3}}}, 998, {}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // The bridge of the previous round is already destroyed here, so no late answer of its can
        // land in the cleared list.
        clearReceived();
        const Case& c = cases[i];
        DesktopHostBridge bridge(quick(c.answer));
        // Taken before the request, so the measured wait cannot come out shorter than the real
        // delay.
        const Clock::time_point asked = Clock::now();
        ASSERT_TRUE(bridge.startIAPay(c.request));
        std::vector<Received> got = waitForEvents(1);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].eventId, c.eventId);
        EXPECT_EQ(got[0].data, c.data);
        EXPECT_NE(got[0].thread, std::this_thread::get_id());
        EXPECT_GE(got[0].at - asked, 40ms);
    }
}

TEST_F(DesktopHostBridgeTest, SeveralPurchasesAreAnsweredInTheOrderAsked) {
    DesktopHostBridge bridge(quick(PurchaseAnswer::Succeed));
    for (int item : {1, 2, 3}) ASSERT_TRUE(bridge.startIAPay({{}, {{"feeid", item}}}));
    std::vector<Received> got = waitForEvents(3);
    ASSERT_EQ(got.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(got[i].data.at("waresid"), std::to_string(i + 1));
}

TEST_F(DesktopHostBridgeTest, ShutdownDropsUnansweredPurchasesAtOnce) {
    // Declared outside the block below, because the message it must catch is written when the
    // bridge is destroyed.
    eng::LogCapture log;
    const Clock::time_point start = Clock::now();
    {
        DesktopHostBridge::Options slow;
        slow.answerDelay = 60s;
        DesktopHostBridge bridge(slow);
        ASSERT_TRUE(bridge.startIAPay({{{"feename", "gems_1"}}, {{"feeid", 1}}}));
    }
    // The bound lies well under the 60 s delay yet leaves a slow machine plenty of room.
    EXPECT_LT(Clock::now() - start, 30s);   // did not wait out the delay
    EXPECT_TRUE(receivedNow().empty());
    EXPECT_TRUE(log.contains("host: 1 purchase answer(s) dropped at shutdown"));
}

TEST_F(DesktopHostBridgeTest, OnTheEngineClockAnswersComeFromTheHostLoopOnceTheirDelayHasPassed) {
    // The destructor restores the real clock even when an ASSERT leaves the test early. Being
    // declared before the bridge, it also outlives it.
    struct ManualClock {
        ManualClock() { eng::Clock::setManual(1700000000000); }
        ~ManualClock() { eng::Clock::setReal(); }
    } clock;
    DesktopHostBridge::Options o = quick(PurchaseAnswer::Succeed);   // 40 ms
    o.onEngineClock = true;
    DesktopHostBridge bridge(o);
    // With a 40 ms delay, this request made at 0 is due at 40, and the next one, made at 20, is
    // due at 60. The calls to giveDueAnswers come at 20, 40 and 140, so they deliver nothing, then
    // the first, then the second. An answer is due at exactly its delay, not only after it.
    ASSERT_TRUE(bridge.startIAPay({{}, {{"feeid", 1}}}));
    eng::Clock::advanceMs(20);
    ASSERT_TRUE(bridge.startIAPay({{}, {{"feeid", 2}}}));
    std::this_thread::sleep_for(80ms);   // real time passing gives nothing
    bridge.giveDueAnswers();
    EXPECT_TRUE(receivedNow().empty());

    eng::Clock::advanceMs(20);   // the first is due
    bridge.giveDueAnswers();
    std::vector<Received> got = receivedNow();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].data.at("waresid"), "1");
    // The handler runs inside giveDueAnswers, on the calling thread, so no waiting is needed
    // before reading.
    EXPECT_EQ(got[0].thread, std::this_thread::get_id());

    eng::Clock::advanceMs(100);
    bridge.giveDueAnswers();
    got = receivedNow();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].data.at("waresid"), "2");
}

TEST_F(DesktopHostBridgeTest, OtherServicesOfTheDesktopHost) {
    eng::LogCapture log;
    DesktopHostBridge::Options o;
    o.version = "3.1.4";
    DesktopHostBridge bridge(o);
    EXPECT_TRUE(bridge.isNetReachable());
    EXPECT_EQ(bridge.getVersion(), "3.1.4");
    EXPECT_FALSE(bridge.checkAppVersion().has_value());
    bridge.openWebBrowser("http://127.0.0.1/credits");
    EXPECT_TRUE(log.contains("host: not opening http://127.0.0.1/credits on the desktop"));
    EXPECT_FALSE(bridge.quitRequested());
    bridge.quitGame();
    EXPECT_TRUE(bridge.quitRequested());
}

TEST(PurchaseAnswerNamedTest, CommandLineWords) {
    EXPECT_EQ(host::purchaseAnswerNamed("succeed"), PurchaseAnswer::Succeed);
    EXPECT_EQ(host::purchaseAnswerNamed("fail"), PurchaseAnswer::Fail);
    // The words are matched with their case, and an unknown or empty word gives no value instead
    // of a default.
    EXPECT_FALSE(host::purchaseAnswerNamed("Fail").has_value());
    EXPECT_FALSE(host::purchaseAnswerNamed("").has_value());
}

} // namespace
