#pragma once
// The hangar over the game's real content: a throw-away package holding scrambled copies
// of the repository's fighter, captain, galaxy and fighter-list files (the pictures and
// sounds come from Resources/ itself), a fresh save, the English texts, a running 640 x
// 960 scene with a manual clock and silent audio that records what it was asked to play.
// The page sits in a stand node where the status bar would hang it. Everything is put
// back afterwards, and nothing made in a test may outlive it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../Model/PackageFiles.h"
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
#include "engine/app/Clock.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/input/BackKeyDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace hangartest {

constexpr float kFrame = 1.0f / 30;
const eng::Size kWindow(640, 960);
constexpr const char* kKey = "Hgr#Test+K3y";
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

class HangarTest : public ::testing::Test {
protected:
    void SetUp() override {
        d.end();
        eng::TouchDispatcher::instance().removeAll();
        eng::BackKeyDispatcher::instance().removeAll();
        eng::Clock::setManual(1710417600000LL);
        baseline = eng::Object::liveCount();
        typesBaseline = FighterType::liveCount();

        static std::atomic<int> serial{0};
        root = std::filesystem::temp_directory_path() /
               ("vm-hangar-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "package");
        std::filesystem::create_directories(root / "writable");
        eng::FileSystem& files = eng::FileSystem::instance();
        savedSearchPaths = files.searchPaths();
        files.setSearchPaths({(root / "package").string(), packagefiles::resources().string()});
        files.setWritableDir((root / "writable").string());
        eng::SettingsStore::instance().openAt((root / "writable").string());
        savedKey = testDataLoader().getScrambleKey();
        testDataLoader().setScrambleKey(kKey);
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
        d.attachView(kWindow);
        d.setDesignResolution(kWindow, eng::ResolutionPolicy::ShowAll);
        audio.useSilentBackend();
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
        d.end();
        eng::TouchDispatcher::instance().removeAll();
        eng::BackKeyDispatcher::instance().removeAll();
        eng::TextureCache::instance().removeAll();
        eng::AutoreleasePool::instance().drain();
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
        audio.clearRecord();
        testDataLoader().setScrambleKey(savedKey.c_str());
        eng::SettingsStore::instance().resetForTests();
        eng::FileSystem& files = eng::FileSystem::instance();
        files.setWritableDir("");
        files.setSearchPaths(savedSearchPaths);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        eng::Clock::setReal();
        EXPECT_EQ(FighterType::liveCount(), typesBaseline) << "fighter types left alive";
        EXPECT_EQ(eng::Object::liveCount(), baseline) << "objects left alive after the scene ended";
    }

    // --- Content ---

    void writeScrambled(const std::string& relative, std::string text) const {
        const size_t n = std::strlen(kKey);
        for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(text[i] ^ kKey[i % n]);
        const std::filesystem::path path = root / "package" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void copyScrambled(const std::string& relative) const { writeScrambled(relative, packagefiles::resource(relative)); }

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

    void frames(int n) {
        for (int i = 0; i < n; ++i) d.mainLoop(kFrame);
    }
    static void began(eng::Vec2 p, int id = 1) { eng::TouchDispatcher::instance().handleBegan(id, p); }
    static void moved(eng::Vec2 p, int id = 1) { eng::TouchDispatcher::instance().handleMoved(id, p); }
    static void ended(eng::Vec2 p, int id = 1) { eng::TouchDispatcher::instance().handleEnded(id, p); }
    static void tap(eng::Vec2 p) {
        began(p);
        ended(p);
    }
    // The centre of a node in window coordinates.
    static eng::Vec2 centreOf(const eng::Node* node) {
        const eng::Size s = node->contentSize();
        return node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
    }
    static void tapOn(const eng::Node* node) { tap(centreOf(node)); }

    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> out;
        for (const auto& e : audio.record())
            if (e.kind == eng::AudioKind::Effect && e.action == eng::AudioAction::Play) out.push_back(e.path);
        return out;
    }
    bool played(const std::string& path) const {
        for (const std::string& p : effectsPlayed())
            if (p == path) return true;
        return false;
    }

    eng::Director& d = eng::Director::instance();
    eng::AudioEngine& audio = eng::AudioEngine::instance();
    eng::Scene* scene = nullptr;
    eng::Node* stand = nullptr;
    std::filesystem::path root;
    long baseline = 0;
    int typesBaseline = 0;

private:
    std::vector<std::string> savedSearchPaths;
    std::string savedKey;
    GalaxyManager* savedGalaxies = nullptr;
};

} // namespace hangartest
