#pragma once
// The station screens that sell, over the game's real content: the repository's captain,
// skill and language files scrambled into a package of the test's own (the pictures,
// sounds and scene files come from Resources/ itself), a fresh save, the captains loaded
// as the status bar loads them for the captain screen, a 640 x 960 window on a manual
// clock, and the desktop host answering purchases from its own thread through the native
// entry a phone host calls. A stand-in status bar records what the screens ask of it.
// The teardown checks that nothing made in a test outlives its scene.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Model/PackageFiles.h"
#include "Classes/Model/ScrambledPackage.h"
#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "GameObject/Captain.h"
#include "Language/Language.h"
#include "Model/Data.h"
#include "Model/MainInterfaceManager.h"
#include "Model/PendingPurchase.h"
#include "UI/IAPMaskLayer.h"
#include "UI/StationCalls.h"
#include "Utils/AudioManager.h"
#include "Utils/HostEntries.h"
#include "Utils/Pay.h"
#include "StageFixture.h"
#include "engine/base/Log.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "host/DesktopHostBridge.h"

namespace stationtest {

using namespace std::chrono_literals;

using stagetest::kFrame;
const eng::Size kWindow(640, 960);

// Keeps the events it hears, with their int data.
class EventLog : public eng::Object {
public:
    struct Entry {
        int id;
        std::vector<int> data;
    };
    EventLog() { makeStatic(); }
    ~EventLog() override {
        for (int id : ids_) gEventDispatcher.removeHandler(id, this);
    }
    void listen(std::initializer_list<int> ids) {
        for (int id : ids) {
            ids_.push_back(id);
            gEventDispatcher.registerHandler(id, this, &EventLog::onEvent);
        }
    }
    void onEvent(int id, const void* data) {
        Entry e{id, {}};
        const int* v = static_cast<const int*>(data);
        const int n = id == kEventCapUpgrade ? 2 : id == kEventCapSkillUpgrade ? 3 : id == kEventUpdateDiamon ? 3 : 0;
        if (v) e.data.assign(v, v + n);
        entries.push_back(e);
    }
    int count(int id) const {
        int n = 0;
        for (const Entry& e : entries) n += e.id == id;
        return n;
    }
    std::vector<int> last(int id) const {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->id == id) return it->data;
        return {};
    }
    std::vector<Entry> entries;

private:
    std::vector<int> ids_;
};

// What the status bar was asked to do.
struct StatusbarRecord {
    int touchBacks = 0;
    std::vector<bool> menuEnabled;
    std::vector<int> headsReplaced;
    std::vector<bool> backKeyEnabled;
    int hangarRefreshes = 0;
};

class StationScreenTest : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        package = std::make_unique<ScrambledPackage>("station-screens", ScrambledPackage::kResourcesBehind);
        for (const char* file : {"Units/captain_list", "Units/Captain01", "Units/Captain02", "Units/Captain03",
                                 "Units/Captain04", "Units/captainSkills_list", "Lang/lang.en", "Lang/lang.zh"})
            package->copyScrambled(file);

        {
            eng::LogCapture quiet;
            ASSERT_TRUE(gData.init());
            ASSERT_TRUE(gData.checkAndFixDefaults());
        }
        gData.setCaptainOnDuty(1);
        useLanguage(kLangEn);
        ASSERT_TRUE(Pay::setPaymentAccount("123456789012", "987654321"));
        gAudioManager.setEffectsVolume(1);
        installHostEntries();

        StationCalls& calls = stationCalls();
        calls.statusbarTouchBack = [this] {
            ++statusbar.touchBacks;
            if (onTouchBack) onTouchBack();
        };
        calls.statusbarEnabledAllMenu = [this](bool on) { statusbar.menuEnabled.push_back(on); };
        calls.statusbarReplaceCaptainHead = [this](int id) { statusbar.headsReplaced.push_back(id); };
        calls.statusbarSetBackKeyEnabled = [this](bool on) { statusbar.backKeyEnabled.push_back(on); };
        calls.hangarCensorUpgradeTipArrow = [this] { ++statusbar.hangarRefreshes; };

        // The purchase record listens for the whole process: it is there before the count.
        PendingPurchase::instance().reset();
        countObjectsFromHere();

        setWindow(kWindow);
        scene = eng::Scene::create();
        d.runWithScene(scene);
        d.mainLoop(kFrame);
        ASSERT_TRUE(scene->isRunning());
        loadCaptainsForTheScreen();
    }

    void TearDown() override {
        clearStage();
        bridge.reset();
        eng::HostBridge::install(nullptr);
        uninstallHostEntries();
        PendingPurchase::instance().reset();
        StageTest::TearDown();   // counts what is left alive
        PendingPurchase::instance().stopListening();
        stationCalls() = StationCalls();
        eng::NotificationCenter::instance().removeAll();
        gMainInterfaceManager.removeAllCaptain();
        gMainInterfaceManager.removeAllSkillTypes();
        gMainInterfaceManager.captainOnDutyId = 1;
        gData.close();
        Pay::clearPaymentAccount();
        gLanguage.purge();
        package.reset();
    }

    // As the status bar does before it opens the captain screen.
    static void loadCaptainsForTheScreen() {
        eng::LogCapture quiet;
        gMainInterfaceManager.removeAllSkillTypes();
        ASSERT_TRUE(gMainInterfaceManager.loadAllSkillsType());
        ASSERT_TRUE(gMainInterfaceManager.reloadAllCaptain());
        ASSERT_EQ(gMainInterfaceManager.getCaptainCount(), 4);
    }

    static void useLanguage(VDLangCode code) {
        ASSERT_TRUE(gLanguage.load(code == kLangZh ? "Lang/lang.zh" : "Lang/lang.en", code));
    }

    void useDesktopHost(host::PurchaseAnswer answer) {
        host::DesktopHostBridge::Options options;
        options.purchases = answer;
        options.answerDelay = 10ms;
        bridge = std::make_unique<host::DesktopHostBridge>(options);
        eng::HostBridge::install(bridge.get());
    }

    // The native entry a phone host calls, from a thread of its own.
    static void hostReports(int eventId, const eng::HostTable& table) {
        std::thread host([&] { eng::HostBridge::deliverEvent(eventId, &table); });
        host.join();
    }

    // Frames until the condition holds, the host's thread given time to answer; at most ~3 s.
    template <class F>
    bool framesUntil(F condition) {
        for (int i = 0; i < 300; ++i) {
            if (condition()) return true;
            std::this_thread::sleep_for(2ms);
            d.mainLoop(kFrame);
        }
        return condition();
    }

    // Where a node's anchor is on the screen.
    static eng::Vec2 centreOf(const eng::Node* node) { return node->convertToWorldSpaceAR(eng::Vec2(0, 0)); }
    using StageTest::tap;
    static void tap(const eng::Node* node) { tap(centreOf(node)); }

    static int diamonds() {
        int n = -1;
        gData.getDiamon(n);
        return n;
    }
    static int gems() {
        int n = -1;
        gData.getGem(n);
        return n;
    }
    static int energy() {
        int n = -1;
        gData.getEnergy(n);
        return n;
    }
    static bool unlocked(int captainId) {
        bool flag = false;
        return gData.isCaptainUnlocked(captainId, flag) && flag;
    }
    static int savedExperience(int captainId) {
        int n = -1;
        gData.getCaptainExperience(captainId, n);
        return n;
    }
    static int savedLevel(int captainId) {
        int n = -1;
        gData.getCaptainLevel(captainId, n);
        return n;
    }
    static bool maskShown() { return IAPMaskLayer::getInstance() != nullptr; }

    std::unique_ptr<ScrambledPackage> package;
    std::unique_ptr<host::DesktopHostBridge> bridge;
    eng::Scene* scene = nullptr;
    StatusbarRecord statusbar;
    std::function<void()> onTouchBack;   // what the status bar's back button does
};

} // namespace stationtest
