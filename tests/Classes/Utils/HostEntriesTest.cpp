/*
 * Checks the entry points through which the host reports to the game. A payment type may come from
 * a foreign thread and waits in the main-thread queue before it is saved, while an event reaches a
 * listening inbox directly. The fixture installs the entries over an empty settings store in a
 * temporary directory named after the process, and undoes both afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

#include "Utils/EventCenter.h"
#include "Utils/HostEntries.h"
#include "Utils/HostEventQueue.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/platform/HostBridge.h"
#include "engine/storage/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

class HostEntriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("host-entries-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        eng::SettingsStore::instance().openAt(dir_.string());
        eng::MainThreadQueue::instance().runPending();   // nothing of earlier tests may run late
        installHostEntries();
    }
    void TearDown() override {
        uninstallHostEntries();
        eng::SettingsStore::instance().resetForTests();
        fs::remove_all(dir_);
        eng::AutoreleasePool::instance().drain();
    }
    fs::path dir_;
};

TEST_F(HostEntriesTest, PaymentTypeFromTheHostThreadIsSavedOnTheMainThread) {
    eng::SettingsStore& store = eng::SettingsStore::instance();
    store.setInt("startGame", 0);
    std::thread hostThread([] { eng::HostBridge::deliverPaymentType(7, 2); });
    // With the host thread finished, an unchanged store shows that the write is waiting in the
    // queue, not merely late.
    hostThread.join();

    // Nothing is written from the host's thread.
    EXPECT_FALSE(store.has("appId"));
    EXPECT_EQ(store.getInt("startGame", -1), 0);

    EXPECT_GE(eng::MainThreadQueue::instance().runPending(), 1u);
    EXPECT_EQ(store.getInt("appId", -1), 7);
    EXPECT_EQ(store.getInt("phoneType", -1), 2);
    EXPECT_EQ(store.getInt("startGame", -1), 1);
    EXPECT_EQ(store.getInt("thirdPayUpgradeApp", -1), 1);

    store.openAt(dir_.string());   // and they are in the file
    EXPECT_EQ(store.getInt("appId", -1), 7);
    EXPECT_EQ(store.getInt("thirdPayUpgradeApp", -1), 1);
}

TEST_F(HostEntriesTest, AfterUninstallTheHostIsNoLongerHeard) {
    eng::Retained<HostEventQueue> inbox(HostEventQueue::create());
    inbox->listen(kCenterEventPayResult);
    eng::HostTable paid{{"waresid", "1"}, {"state", "102"}};

    eng::HostBridge::deliverEvent(kCenterEventPayResult, &paid);
    // The event is there without runPending(), unlike the payment type.
    EXPECT_EQ(inbox->pending(), 1u);

    // TearDown() uninstalls again, so a second call has to be harmless.
    uninstallHostEntries();
    eng::LogCapture log;
    eng::HostBridge::deliverEvent(kCenterEventPayResult, &paid);
    eng::HostBridge::deliverPaymentType(7, 2);
    // Still the one event from before the uninstall; the payment type likewise leaves nothing in
    // the main-thread queue.
    EXPECT_EQ(inbox->pending(), 1u);
    EXPECT_EQ(eng::MainThreadQueue::instance().pending(), 0u);
    EXPECT_TRUE(log.contains("HostBridge: host event 500 dropped, nothing receives host events"));
    inbox->stopListening();
}

} // namespace
