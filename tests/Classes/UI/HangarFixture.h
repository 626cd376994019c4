#pragma once
// The hangar over the game's real content: a throw-away package holding scrambled copies
// of the repository's fighter, captain, galaxy and fighter-list files (the pictures and
// sounds come from Resources/ itself), a fresh save, the English texts, a running 640 x
// 960 scene with a manual clock and silent audio that records what it was asked to play.
// The page sits in a stand node where the status bar would hang it. Everything is put
// back afterwards, and nothing made in a test may outlive it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../Model/PackageFiles.h"
#include "../Model/ScrambledPackage.h"
#include "StageFixture.h"
#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "GameObject/FighterType.h"
#include "Language/Language.h"
#include "Model/Data.h"
#include "Model/DataLoader.h"
#include "Classes/Model/TestDataLoader.h"
#include "Model/FighterManager.h"
#include "Model/GalaxyManager.h"
#include "Model/MainInterfaceManager.h"
#include "UI/PlainInfoLayer.h"
#include "engine/base/Log.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace hangartest {

using stagetest::kFrame;
const eng::Size kWindow(640, 960);
// The player's list as the package ships it.
const std::string kShippedList = "pf1,1,0,0\npf21,21,0,0\npf41,41,1,3\npf61,61,1,6\npf81,81,1,9\npf23,23,2,5\n";

// The events the windows send, copied during the dispatch: "8 1 15", "9 pf1 pf2", "27".
class WindowEvents : public eng::Object {
public:
    WindowEvents() {
        makeStatic();
        for (int id : {kEventFighterUpgrade, kEventFighterReform, kEventSaveProgress})
            gEventDispatcher.registerHandler(id, this, &WindowEvents::onEvent);
    }
    ~WindowEvents() override {
        for (int id : {kEventFighterUpgrade, kEventFighterReform, kEventSaveProgress})
            gEventDispatcher.removeHandler(id, this);
    }
    void onEvent(int id, const void* data) {
        std::string line = std::to_string(id);
        if (id == kEventFighterUpgrade && data) {
            const int* v = static_cast<const int*>(data);
            line += " " + std::to_string(v[0]) + " " + std::to_string(v[1]);
        } else if (id == kEventFighterReform && data) {
            const char* const* names = static_cast<const char* const*>(data);
            line += std::string(" ") + names[0] + " " + names[1];
        }
        lines.push_back(line);
    }
    std::vector<std::string> lines;
};

class HangarTest : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        typesBaseline = FighterType::liveCount();

        package = std::make_unique<ScrambledPackage>("vm-hangar", ScrambledPackage::kResourcesBehind);
        root = package->root;
        savedGalaxies = gGalaxyManager;
        gGalaxyManager = new GalaxyManager();

        for (const char* unit : {"pf1", "pf2", "pf21", "pf22", "pf23", "pf41", "pf42", "pf61", "pf81", "pf82",
                                 "Captain01"})
            copyScrambled(std::string("Units/") + unit);
        copyScrambled("Maps/galaxy");
        const std::string english = packagefiles::resource("Lang/lang.en");
        gLanguage.load(english.data(), static_cast<unsigned>(english.size()), kLangEn);

        {
            eng::LogCapture quiet;
            ASSERT_TRUE(gData.init());
            ASSERT_TRUE(gData.checkAndFixDefaults());
        }
        setWindow(kWindow);
        audio.setEffectsVolume(1);
        audio.clearRecord();
        scene = eng::Scene::create();
        d.runWithScene(scene);
        d.mainLoop(kFrame);
        // Where the status bar's stand puts its pages: the top 156 points of a 274-high
        // stand hanging from the top of the window.
        stand = eng::Node::create();
        stand->setPosition(kWindow.width / 2 - 314, kWindow.height - 156);
        scene->addChild(stand);
    }

    void TearDown() override {
        endStage();
        EXPECT_EQ(nullptr, PlainInfoLayer::getInstance());
        EXPECT_FALSE(eng::NotificationCenter::instance().hasObserver(PlainInfoLayer::kUpgradedNotification));
        gFighterManager.removeAllFighterType();
        gMainInterfaceManager.removeAllCaptain();
        gMainInterfaceManager.captainOnDutyId = 1;
        delete gGalaxyManager;
        gGalaxyManager = savedGalaxies;
        gData.clearFighterList();
        gData.close();
        gLanguage.purge();
        package.reset();
        EXPECT_EQ(FighterType::liveCount(), typesBaseline) << "fighter types left alive";
        StageTest::TearDown();
    }

    // --- Content ---

    void writeScrambled(const std::string& relative, const std::string& text) const {
        package->writeScrambled(relative, text);
    }
    void copyScrambled(const std::string& relative) const { package->copyScrambled(relative); }

    // The player's list and its fighter types, loaded the way start-up loads them.
    void loadFighters(const std::string& list = kShippedList) {
        eng::LogCapture quiet;
        writeScrambled("Units/player_fighter_list", list);
        gData.clearFighterList();
        ASSERT_TRUE(gData.loadFighterList());
        ASSERT_TRUE(testDataLoader().loadFighterTypesOfList());
    }
    void loadCaptain() {
        eng::LogCapture quiet;
        ASSERT_TRUE(testDataLoader().loadCaptain(1));
    }
    void loadGalaxies() {
        eng::LogCapture quiet;
        ASSERT_TRUE(testDataLoader().loadGalaxyMap());
    }
    static void setGems(int gems) { ASSERT_TRUE(gData.updateGem(gems)); }
    static int gems() {
        int n = -1;
        gData.getGem(n);
        return n;
    }
    static void setLevel(int fighterId, int level) { ASSERT_TRUE(gData.unlockFighter(fighterId, level)); }
    static int level(int fighterId) {
        int n = -1;
        gData.getFighterLevel(fighterId, n);
        return n;
    }
    static FighterType* type(const char* name) { return gFighterManager.findFighterType(name); }

    // --- The page ---

    PlainInfoLayer* openHangar() {
        PlainInfoLayer* page = PlainInfoLayer::initLayer();
        EXPECT_NE(nullptr, page);
        if (page) stand->addChild(page);
        return page;
    }
    // Lets the page slide in (0.4 s).
    PlainInfoLayer* openHangarAndSettle() {
        PlainInfoLayer* page = openHangar();
        frames(15);
        return page;
    }

    static void tapOn(const eng::Node* node) { tap(centreOf(node)); }

    eng::Scene* scene = nullptr;
    eng::Node* stand = nullptr;
    std::unique_ptr<ScrambledPackage> package;
    std::filesystem::path root;   // the package's: package/ and writable/
    int typesBaseline = 0;

private:
    GalaxyManager* savedGalaxies = nullptr;
};

} // namespace hangartest
