#pragma once
// The station for the screen tests: a fresh save and settings store, a package whose data
// files (the galaxy file) the test writes, scrambled, in front of the repository's own
// pictures and sounds, the English texts, a host that says the network is up, silent
// audio, a manual clock and a 640 x 1136 window (960 on request). The progress registry
// listens to its events as at start-up. Everything is put back afterwards, and nothing
// made in a test may outlive it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../Model/PackageFiles.h"
#include "../Utils/FakeHostBridge.h"
#include "Game/GameDirector.h"
#include "Language/Language.h"
#include "Model/CommonSave.h"
#include "Model/Data.h"
#include "Game/Game.h"
#include "Game/GameJudge.h"
#include "Model/DataLoader.h"
#include "Model/PendingPurchase.h"
#include "Classes/Model/TestDataLoader.h"
#include "Model/GalaxyManager.h"
#include "Model/MainInterfaceManager.h"
#include "UI/ListLayer.h"
#include "UI/MainButtonList.h"
#include "UI/SpaceStationScene.h"
#include "UI/Statusbar.h"
#include "Utils/AudioManager.h"
#include "Utils/NetConnection.h"
#include "engine/app/Clock.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/input/BackKeyDispatcher.h"
#include "engine/input/TiltDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/SettingsStore.h"

namespace stationtest {

constexpr float kFrame = 1.0f / 30;
constexpr char kKey[] = "St4tion-K3y!";
// 2024-03-14 12:00 UTC.
constexpr long long kStartMs = 1710417600000LL;

// One galaxy of the galaxy file.
struct Galaxy {
    int number;
    std::string name;
    float x, y;
    int stages = 10;
    int link = 0;
    std::string drops = "";
    int cost = 0;
};

// Three finite galaxies in a row and two black holes, as the real file lays them out.
inline std::vector<Galaxy> standardGalaxies() {
    return {
        {1, "galaxy_1", 140, -440, 10, 2},
        {2, "galaxy_2", 390, -330, 10, 3},
        {3, "galaxy_3", 640, -470, 10, 0},
        {100, "blackhole_1", 260, -150, 0, -1, "100,20,101,20", 3},
        {101, "blackhole_2", 560, -170, 0, -1, "300,15", 5},
    };
}

class StationTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        static std::atomic<int> serial{0};
        root = fs::temp_directory_path() / ("vm-station-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(serial++));
        fs::remove_all(root);
        fs::create_directories(root / "package");
        fs::create_directories(root / "writable");
        eng::FileSystem& files = eng::FileSystem::instance();
        savedSearchPaths_ = files.searchPaths();
        files.setSearchPaths({(root / "package").string(), packagefiles::resources().string()});
        files.setWritableDir((root / "writable").string());
        eng::SettingsStore::instance().openAt((root / "writable").string());
        savedKey_ = testDataLoader().getScrambleKey();
        testDataLoader().setScrambleKey(kKey);

        d.end();
        eng::TouchDispatcher::instance().removeAll();
        eng::BackKeyDispatcher::instance().removeAll();
        eng::Clock::setManual(kStartMs);
        audio.useSilentBackend();
        gAudioManager.setEffectsVolume(1);
        gAudioManager.setMusicVolume(1);
        // The purchase record listens for the whole process: it is there before the count.
        PendingPurchase::instance().reset();
        baseline_ = eng::Object::liveCount();
        setWindow(1136);

        ASSERT_TRUE(gData.init());
        ASSERT_TRUE(gData.checkAndFixDefaults());
        gCommonSave.resetCommonSave();
        gCommonSave.setInt(kSettingTutorial2, 1);   // the station guide has run unless a test says otherwise
        const std::string english = packagefiles::resource("Lang/lang.en");
        gLanguage.load(english.data(), static_cast<unsigned>(english.size()), kLangEn);
        savedGalaxies_ = gGalaxyManager;
        gGalaxyManager = nullptr;
        writeGalaxies(standardGalaxies());
        // The captain screen reads the captains as the packaging tool writes them.
        for (const char* file : {"Units/captain_list", "Units/Captain01", "Units/Captain02", "Units/Captain03",
                                 "Units/Captain04", "Units/captainSkills_list"})
            writeScrambled(file, packagefiles::resource(file));
        gMainInterfaceManager.registerEventObserve();
        NetConnection::setServerBase("");
        audio.clearRecord();
    }

    void TearDown() override {
        // A stage started from the station made a battle world and a judge.
        delete gGame;
        gGame = nullptr;
        delete gGameJudge;
        gGameJudge = nullptr;
        gGameDirector = GameDirector();
        d.end();
        eng::TouchDispatcher::instance().removeAll();
        eng::BackKeyDispatcher::instance().removeAll();
        eng::TiltDispatcher::instance().removeAll();
        eng::MainThreadQueue::instance().runPending();
        eng::TextureCache::instance().removeAll();
        eng::AutoreleasePool::instance().drain();
        Statusbar::setGuidePanelHooks({});
        gMainInterfaceManager.removeEventObserve();
        gMainInterfaceManager.removeAllAchievementGalaxy();
        gMainInterfaceManager.removeAllCaptain();
        gMainInterfaceManager.captainOnDutyId = 1;
        delete gGalaxyManager;
        gGalaxyManager = savedGalaxies_;
        gLanguage.purge();
        gData.close();
        NetConnection::setServerBase("");
        eng::SettingsStore::instance().resetForTests();
        testDataLoader().setScrambleKey(savedKey_.c_str());
        eng::FileSystem& files = eng::FileSystem::instance();
        files.setWritableDir("");
        files.setSearchPaths(savedSearchPaths_);
        eng::Clock::setReal();
        audio.clearRecord();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        EXPECT_EQ(eng::Object::liveCount(), baseline_) << "objects left alive after the station ended";
        PendingPurchase::instance().stopListening();
    }

    void setWindow(float height) {
        d.attachView(eng::Size(640, height));
        d.setDesignResolution(eng::Size(640, height), eng::ResolutionPolicy::ShowAll);
    }

    // A package data file as the packaging tool writes it.
    void writeScrambled(const std::string& relative, std::string text) const {
        const size_t n = std::strlen(kKey);
        for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(text[i] ^ kKey[i % n]);
        const std::filesystem::path p = root / "package" / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

    // Writes the galaxy file and loads it, as the station does on opening the map.
    void writeGalaxies(const std::vector<Galaxy>& galaxies) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<galaxies>\n";
        for (const Galaxy& g : galaxies) {
            xml += "  <g num=\"" + std::to_string(g.number) + "\" name=\"" + g.name + "\" pos=\"" +
                   std::to_string(g.x) + "," + std::to_string(g.y) + "\"";
            if (g.number < 100) {
                xml += " levels=\"" + std::to_string(g.stages) + "\" link=\"" + std::to_string(g.link) + "\"";
            } else {
                xml += " drops=\"" + g.drops + "\" cost=\"" + std::to_string(g.cost) + "\"";
            }
            xml += "/>\n";
        }
        xml += "</galaxies>\n";
        writeScrambled("Maps/galaxy", xml);
        ASSERT_TRUE(testDataLoader().loadGalaxyMap());
    }

    // The hub as the loading scene shows it, run until the galaxy map is open.
    SpaceStationScene* openHub() {
        SpaceStationScene* hub = SpaceStationScene::scene();
        EXPECT_NE(hub, nullptr);
        if (!hub) return nullptr;
        d.runWithScene(hub);
        frames(30);
        return hub;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) d.mainLoop(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s * 30 + 0.5f)); }
    static void began(eng::Vec2 p, int id = 1) { eng::TouchDispatcher::instance().handleBegan(id, p); }
    static void moved(eng::Vec2 p, int id = 1) { eng::TouchDispatcher::instance().handleMoved(id, p); }
    static void ended(eng::Vec2 p, int id = 1) { eng::TouchDispatcher::instance().handleEnded(id, p); }
    static void tap(eng::Vec2 p) {
        began(p);
        ended(p);
    }
    // A drag in `steps` moves taking `ms` milliseconds of process clock in all.
    static void drag(eng::Vec2 from, eng::Vec2 to, int steps = 4, double ms = 40) {
        began(from);
        for (int i = 1; i <= steps; ++i) {
            eng::Clock::advanceMs(ms / steps);
            moved(from + (to - from) * (static_cast<float>(i) / steps));
        }
        ended(to);
    }
    // Where a node's anchor is on the screen.
    static eng::Vec2 world(const eng::Node* node) {
        return node->parent() ? node->parent()->convertToWorldSpace(node->position()) : node->position();
    }
    // The centre of a node's box on the screen.
    static eng::Vec2 centre(const eng::Node* node) {
        const eng::Size s = node->contentSize();
        return node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
    }
    static int savedEnergy() {
        int e = -1;
        gData.getEnergy(e);
        return e;
    }
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> out;
        for (const auto& e : audio.record())
            if (e.kind == eng::AudioKind::Effect && e.action == eng::AudioAction::Play) out.push_back(e.path);
        return out;
    }

    eng::Director& d = eng::Director::instance();
    eng::AudioEngine& audio = eng::AudioEngine::instance();
    FakeHostBridge host;
    std::filesystem::path root;

private:
    std::vector<std::string> savedSearchPaths_;
    std::string savedKey_;
    GalaxyManager* savedGalaxies_ = nullptr;
    long baseline_ = 0;
};

} // namespace stationtest
