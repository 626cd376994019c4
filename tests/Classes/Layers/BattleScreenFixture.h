#pragma once
// The battle screen for the screen tests: a fresh settings store, the repository's package
// (pictures, scene files, map files), the English texts, silent audio, a manual clock, a
// 640-wide window, and a battle world for a packaged map with a captain of three skills,
// set up as the loading scene and the battle's start leave it: the battle scene made by
// GameLayer::scene, the view built, the layer's update scheduled, state 2. The scene runs
// from the first frame, so the opening starts then. Frames go through the director, which
// runs the layer's update and so the world. The teardown checks that nothing made in a
// test outlives the world and its scene.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Game/BattleFixture.h"
#include "Classes/Model/PackageFiles.h"
#include "Classes/Model/TestDataLoader.h"
#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "Game/FighterSlot.h"
#include "Game/Game.h"
#include "Game/GameDirector.h"
#include "GameObject/Captain.h"
#include "GameObject/SkillType.h"
#include "Language/Language.h"
#include "Layers/GameLayer.h"
#include "Layers/MapLayer.h"
#include "Map/GameMap.h"
#include "Map/MapLoader.h"
#include "Model/CommonSave.h"
#include "Model/Data.h"
#include "Model/GalaxyData.h"
#include "Model/MainInterfaceManager.h"
#include "Utils/AudioManager.h"
#include "engine/app/Clock.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/input/BackKeyDispatcher.h"
#include "engine/input/TiltDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/SettingsStore.h"

namespace screentest {

constexpr float kFrame = 1.0f / 30;
constexpr long long kStartMs = 1710417600000LL;
constexpr long kSeed = 20240601;

// Event ids with the time of the battle screen's clock (seconds since the scene ran).
struct TimedEvent {
    int id;
    int value;      // the first int of the data, -1 without data
    double at;
};

class EventLog : public eng::Object {
public:
    EventLog() { makeStatic(); }   // lives in the fixture
    ~EventLog() override { stop(); }
    void listen(std::initializer_list<int> ids, const double* clock) {
        clock_ = clock;
        for (int id : ids) {
            ids_.push_back(id);
            gEventDispatcher.registerHandler(id, this, &EventLog::onEvent);
        }
    }
    void stop() {
        for (int id : ids_) gEventDispatcher.removeHandler(id, this);
        ids_.clear();
    }
    void onEvent(int id, const void* data) {
        entries.push_back({id, data ? *static_cast<const int*>(data) : -1, clock_ ? *clock_ : 0});
    }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (const TimedEvent& e : entries) out.push_back(e.id);
        return out;
    }
    const TimedEvent* find(int id, int value = -2) const {
        for (const TimedEvent& e : entries)
            if (e.id == id && (value == -2 || e.value == value)) return &e;
        return nullptr;
    }
    std::vector<TimedEvent> entries;

private:
    std::vector<int> ids_;
    const double* clock_ = nullptr;
};

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        static std::atomic<int> serial{0};
        root = fs::temp_directory_path() / ("vm-battle-screen-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(serial++));
        fs::remove_all(root);
        fs::create_directories(root / "writable");
        eng::FileSystem& files = eng::FileSystem::instance();
        savedPaths = files.searchPaths();
        files.setSearchPaths({packagefiles::resources().string()});
        files.setWritableDir((root / "writable").string());
        eng::SettingsStore::instance().openAt((root / "writable").string());

        d.end();
        eng::TouchDispatcher::instance().removeAll();
        eng::BackKeyDispatcher::instance().removeAll();
        eng::TiltDispatcher::instance().removeAll();
        eng::Clock::setManual(kStartMs);
        audio.useSilentBackend();
        gAudioManager.setEffectsVolume(1);
        gAudioManager.setMusicVolume(1);
        baseline = eng::Object::liveCount();

        savedKey = testDataLoader().getScrambleKey();
        testDataLoader().setScrambleKey("B4ttle-Scr33n!");
        ASSERT_TRUE(gData.init());
        ASSERT_TRUE(gData.checkAndFixDefaults());
        gCommonSave.resetCommonSave();
        // No tutorial unless a test asks for one.
        gCommonSave.setInt(kSettingTutorial1, 1);
        gCommonSave.setInt(kSettingTutorial3, 1);
        gCommonSave.setInt(kSettingUnlockGuard, 1);
        const std::string english = packagefiles::resource("Lang/lang.en");
        gLanguage.load(english.data(), static_cast<unsigned>(english.size()), kLangEn);
        d.setAnimationInterval(1.0 / 30);
        srand48(kSeed);
        savedOmega = gFighterMoveOmega;
        savedBaseOmega = gFighterMoveOmega_;
        gFighterMoveOmega = gFighterMoveOmega_ = kFighterMoveOmega;
        audio.clearRecord();
    }

    void TearDown() override {
        events.stop();
        delete world;
        world = nullptr;
        gGame = nullptr;
        d.end();
        eng::TouchDispatcher::instance().removeAll();
        eng::BackKeyDispatcher::instance().removeAll();
        eng::TiltDispatcher::instance().removeAll();
        eng::MainThreadQueue::instance().runPending();
        eng::AutoreleasePool::instance().drain();
        GameLayer::setTutorialPanelHooks({});
        captain.reset();
        galaxy.reset();
        gMainInterfaceManager.removeAllSkillTypes();
        eng::SpriteFrameCache::instance().removeAll();
        eng::TextureCache::instance().removeAll();
        eng::AutoreleasePool::instance().drain();
        gLanguage.purge();
        gData.close();
        testDataLoader().setScrambleKey(savedKey.c_str());
        gFighterMoveOmega = savedOmega;
        gFighterMoveOmega_ = savedBaseOmega;
        eng::SettingsStore::instance().resetForTests();
        eng::FileSystem& files = eng::FileSystem::instance();
        files.setWritableDir("");
        files.setSearchPaths(savedPaths);
        eng::Clock::setReal();
        d.setAnimationInterval(1.0 / 60);
        audio.clearRecord();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        EXPECT_EQ(eng::Object::liveCount(), baseline) << "objects left alive after the battle ended";
    }

    void setWindow(float height) {
        d.attachView(eng::Size(640, height));
        d.setDesignResolution(eng::Size(640, height), eng::ResolutionPolicy::ShowAll);
    }

    // Captain 1 with the packaged skills 3 (a beam aimed at a point), 6 (shield) and 9
    // (turning an enemy): slots at levels 1, 0 and 2.
    void makeCaptain() {
        auto add = [](int code, int kind, int target) {
            SkillType* type = SkillType::createSkillType(kind);
            type->setCode(code);
            type->setTarget(target);
            type->setHighestLevel(10);
            gMainInterfaceManager.addSkillType(type);
        };
        add(3, kSkillKindAttack, 2);
        add(6, kSkillKindArmor, 0);
        add(9, kSkillKindRebel, 0);
        captain = std::make_unique<Captain>();
        captain->setId(1);
        captain->addCaptainSkillType(0, 3, 0);
        captain->addCaptainSkillType(1, 6, 0);
        captain->addCaptainSkillType(2, 9, 0);
        captain->getSkill(1)->setLevel(1);
        captain->getSkill(2)->setLevel(0);
        captain->getSkill(3)->setLevel(2);
    }

    // The world for a packaged map, with the battle scene built and the view made. The
    // scene starts running at the next frame.
    void build(const char* mapFile = "Maps/map1_1", float windowHeight = 960, int money = 200) {
        setWindow(windowHeight);
        // Textures are made for the renderer that is set when they load.
        d.setRenderer(drawWith);
        eng::SpriteFrameCache::instance().addFramesFromFile("img/fighter_life_pro.plist");
        eng::SpriteFrameCache::instance().addFramesFromFile("img/map_elements.plist");
        if (!captain) makeCaptain();
        world = new Game();
        gGame = world;
        auto map = std::make_unique<GameMap>();
        const std::string text = packagefiles::resource(mapFile);
        MapLoader loader;
        ASSERT_TRUE(loader.parseFromXml(map.get(), text.data(), static_cast<unsigned>(text.size()))) << mapFile;
        map->initGridMap();
        map->chooseGuards();
        mapPtr = map.get();
        GameTestAccess::setMap(*world, std::move(map));
        GameTestAccess::setWindowSize(*world, d.winSize());
        scheduler = eng::Scheduler::create();
        GameTestAccess::setScheduler(*world, scheduler);
        GameTestAccess::setCaptain(*world, captain.get());
        // The galaxy's name key, as the galaxy file gives it (map100 is the first black hole).
        galaxy = std::make_unique<GalaxyData>(mapPtr->galaxy, mapPtr->isEndless()
                                                                  ? "blackhole_" + std::to_string(mapPtr->galaxy - 99)
                                                                  : "galaxy_" + std::to_string(mapPtr->galaxy));
        GameTestAccess::setGalaxy(*world, galaxy.get());
        GameTestAccess::setMoney(*world, money);
        // As the battle's start leaves the bar: the money flags set before the view is built.
        for (FighterSlot* slot : slots) {
            GameTestAccess::slots(*world).push_back(slot);   // the world deletes them
            slot->refreshFlag();
        }
        slots.clear();
        world->setState(kGsPaused);   // as the battle's start leaves it until ready

        scene = GameLayer::scene();
        ASSERT_NE(scene, nullptr);
        layer = dynamic_cast<GameLayer*>(scene->getChildByTag(GameLayer::kSceneTag));
        ASSERT_NE(layer, nullptr);
        GameTestAccess::setLayer(*world, layer);
        layer->initGameWorld();
        layer->scheduleUpdate();
        d.runWithScene(scene);
    }

    // Frames of the director; the screen's clock counts them.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            d.mainLoop(kFrame);
            now += kFrame;
        }
    }
    void seconds(double s) { frames(static_cast<int>(s * 30 + 0.5)); }

    static void began(eng::Vec2 p) { eng::TouchDispatcher::instance().handleBegan(1, p); }
    static void moved(eng::Vec2 p) { eng::TouchDispatcher::instance().handleMoved(1, p); }
    static void ended(eng::Vec2 p) { eng::TouchDispatcher::instance().handleEnded(1, p); }
    static void tap(eng::Vec2 p) {
        began(p);
        ended(p);
    }
    // The centre of a node in world space.
    static eng::Vec2 centre(const eng::Node* node) {
        const eng::Rect r = node->worldBoundingBox();
        return eng::Vec2(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    }

    // Through the opening, noting its events.
    void runOpening() {
        events.listen({kEventStationReady, kEventPreviewEnded, kEventMedalIntroFinished}, &now);
        seconds(6);
    }

    eng::Director& d = eng::Director::instance();
    eng::AudioEngine& audio = eng::AudioEngine::instance();
    eng::NullRenderer renderer;
    eng::Renderer* drawWith = &renderer;   // the renderer build() sets
    std::filesystem::path root;
    std::vector<std::string> savedPaths;
    std::string savedKey;
    long baseline = 0;
    float savedOmega = 0;
    float savedBaseOmega = 0;
    std::unique_ptr<Captain> captain;
    std::unique_ptr<GalaxyData> galaxy;
    std::vector<std::unique_ptr<FighterType>> types;   // outlive the world's slots
    std::vector<FighterSlot*> slots;   // handed to the world by build()
    Game* world = nullptr;
    GameMap* mapPtr = nullptr;
    eng::Scheduler* scheduler = nullptr;
    eng::Scene* scene = nullptr;
    GameLayer* layer = nullptr;
    double now = 0;
    EventLog events;
};

} // namespace screentest
