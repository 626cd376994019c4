#pragma once
// The station for the screen tests: a fresh save and settings store, a package whose data
// files (the galaxy file) the test writes, scrambled, in front of the repository's own
// pictures and sounds, the English texts, a host that says the network is up, silent
// audio, a manual clock and a 640 x 1136 window (960 on request). The progress registry
// listens to its events as at start-up. Everything is put back afterwards, and nothing
// made in a test may outlive it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../Model/PackageFiles.h"
#include "../Model/ScrambledPackage.h"
#include "../Utils/FakeHostBridge.h"
#include "StageFixture.h"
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
#include "engine/base/MainThreadQueue.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/Scene.h"

namespace stationtest {

using stagetest::kFrame;
using stagetest::kStartMs;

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

class StationTest : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        package = std::make_unique<ScrambledPackage>("vm-station", ScrambledPackage::kResourcesBehind);
        root = package->root;
        gAudioManager.setEffectsVolume(1);
        gAudioManager.setMusicVolume(1);
        // The purchase record listens for the whole process: it is there before the count.
        PendingPurchase::instance().reset();
        countObjectsFromHere();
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
            package->copyScrambled(file);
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
        clearStage();
        eng::MainThreadQueue::instance().runPending();
        endStage();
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
        package.reset();
        StageTest::TearDown();
        PendingPurchase::instance().stopListening();
    }

    void setWindow(float height) { StageTest::setWindow(eng::Size(640, height)); }

    // A package data file as the packaging tool writes it.
    void writeScrambled(const std::string& relative, const std::string& text) const {
        package->writeScrambled(relative, text);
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
    static int savedEnergy() {
        int e = -1;
        gData.getEnergy(e);
        return e;
    }

    FakeHostBridge host;
    std::unique_ptr<ScrambledPackage> package;
    std::filesystem::path root;   // the package's: package/ and writable/

private:
    GalaxyManager* savedGalaxies_ = nullptr;
};

} // namespace stationtest
