#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/base/Log.h"
#include "engine/platform/HostBridge.h"

using eng::HostBridge;
using eng::HostTable;

namespace {

// Waits for a flag another thread sets; bounded so a fault fails instead of hanging.
bool waitFor(const std::atomic<bool>& flag) {
    // At most 400 waits of 5 ms, about two seconds. The flag is read once more after the loop, so
    // a change during the last wait still counts.
    for (int i = 0; i < 400 && !flag.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return flag.load();
}

// A host that stores the arguments it was given and returns fixed answers, so a test can tell that
// a call arrived and with what.
class RecordingHost : public HostBridge {
public:
    void openWebBrowser(const std::string& url) override { opened = url; }
    void quitGame() override { quit = true; }
    std::string getVersion() override { return "2.5"; }
    std::optional<HostTable> checkAppVersion() override { return HostTable{{"VersionID", "7"}}; }
    bool startIAPay(const eng::PaymentRequest& r) override {
        paid = r;
        return true;
    }
    bool isNetReachable() override { return true; }

    std::string opened;
    bool quit = false;
    eng::PaymentRequest paid;
};

class HostBridgeTest : public ::testing::Test {
protected:
    // Tests install hosts and handlers that refer to their own local variables. Clearing them here
    // also covers a test that stopped at an ASSERT before its own removal.
    void TearDown() override {
        HostBridge::install(nullptr);
        HostBridge::setEventHandler({});
        HostBridge::setPaymentTypeHandler({});
    }
};

TEST_F(HostBridgeTest, WithoutHostEveryCallIsNeutralAndLogged) {
    eng::LogCapture log;
    HostBridge& none = HostBridge::current();
    EXPECT_FALSE(HostBridge::hasHost());
    none.openWebBrowser("http://127.0.0.1/help");
    none.quitGame();
    EXPECT_EQ(none.getVersion(), "");
    EXPECT_FALSE(none.checkAppVersion().has_value());
    // The first group of braces fills the request's texts, the second its integers.
    EXPECT_FALSE(none.startIAPay({{{"feename", "gems_1"}}, {{"price", 1}}}));
    EXPECT_FALSE(none.isNetReachable());
    // Comparing the whole list fixes the order and shows that each call logs one line and no more.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "HostBridge: no host to open http://127.0.0.1/help",
                               "HostBridge: no host to quit",
                               "HostBridge: no host; version unknown",
                               "HostBridge: no host; no update offer",
                               "HostBridge: no host; payment request not sent",
                               "HostBridge: no host; network taken as unreachable",
                           }));
}

TEST_F(HostBridgeTest, InstalledHostTakesTheCallsUntilRemoved) {
    RecordingHost host;
    HostBridge::install(&host);
    ASSERT_TRUE(HostBridge::hasHost());
    HostBridge::current().openWebBrowser("http://127.0.0.1/x");
    EXPECT_TRUE(HostBridge::current().startIAPay({{{"feename", "gems_2"}}, {{"feeid", 2}}}));
    EXPECT_EQ(host.opened, "http://127.0.0.1/x");
    EXPECT_EQ(host.paid.texts.at("feename"), "gems_2");
    EXPECT_EQ(host.paid.integers.at("feeid"), 2);

    HostBridge::install(nullptr);
    eng::LogCapture log;
    HostBridge::current().quitGame();
    // The host object still exists but is no longer installed, so it must not see the call.
    EXPECT_FALSE(host.quit);
    EXPECT_TRUE(log.contains("HostBridge: no host to quit"));
}

TEST_F(HostBridgeTest, EventsReachTheReceiverWithTheirDataOrNull) {
    // The optional keeps a null table apart from an empty one; both are possible for a receiver.
    std::vector<std::pair<int, std::optional<HostTable>>> got;
    HostBridge::setEventHandler([&](int id, const HostTable* data) {
        // The table is copied because the pointer belongs to the caller of deliverEvent.
        got.emplace_back(id, data ? std::optional<HostTable>(*data) : std::nullopt);
    });
    HostTable paid{{"waresid", "3"}, {"state", "102"}};
    HostBridge::deliverEvent(500, &paid);
    HostBridge::deliverEvent(998, nullptr);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, 500);
    EXPECT_EQ(got[0].second, paid);
    EXPECT_EQ(got[1].first, 998);
    EXPECT_FALSE(got[1].second.has_value());

    HostBridge::setEventHandler({});
    eng::LogCapture log;
    HostBridge::deliverEvent(500, &paid);
    // Still two: the event went to the log and not to the receiver that was removed.
    EXPECT_EQ(got.size(), 2u);
    EXPECT_TRUE(log.contains("HostBridge: host event 500 dropped, nothing receives host events"));
}

TEST_F(HostBridgeTest, PaymentTypeReachesItsReceiver) {
    std::pair<int, int> got{0, 0};
    HostBridge::setPaymentTypeHandler([&](int appId, int phoneType) { got = {appId, phoneType}; });
    // Delivered from a second thread, as a host may do. Joining before got is read makes the plain
    // pair free of a data race.
    std::thread host([] { HostBridge::deliverPaymentType(7, 2); });
    host.join();
    EXPECT_EQ(got, std::make_pair(7, 2));

    HostBridge::setPaymentTypeHandler({});
    eng::LogCapture log;
    HostBridge::deliverPaymentType(8, 1);
    EXPECT_EQ(got, std::make_pair(7, 2));
    EXPECT_TRUE(log.contains("HostBridge: payment type 8/1 dropped, nothing receives it"));
}

// A screen removes its receiver when it leaves; a host event in flight must finish
// before the removal returns, or it would run on a freed screen.
TEST_F(HostBridgeTest, RemovingTheReceiverWaitsForACallInFlight) {
    std::atomic<bool> entered{false}, release{false}, removed{false};
    // The handler reports that it is running and then stays inside until it is released, which
    // keeps the delivery in flight for as long as the test needs.
    HostBridge::setEventHandler([&](int, const HostTable*) {
        entered = true;
        waitFor(release);
    });
    std::thread host([] { HostBridge::deliverEvent(500, nullptr); });
    ASSERT_TRUE(waitFor(entered));
    // The removal gets its own thread because it is meant to block; on the test's thread nothing
    // could then set release.
    std::thread remover([&] {
        HostBridge::setEventHandler({});
        removed = true;
    });
    // Gives the remover time to return too early. A slow thread start cannot make this check fail,
    // and 20 ms is far below the two seconds the handler is ready to wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(removed.load());
    // Release comes before both joins: the delivery ends first, and that lets the removal return.
    release = true;
    host.join();
    remover.join();
    EXPECT_TRUE(removed.load());
}

} // namespace
