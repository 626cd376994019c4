#pragma once
// A whole battle run headless, the way the game runs one, for the battle tests and the
// battle benchmark (no test framework here). Everything the program's start-up would
// provide is made for the run alone: a temporary package folder holding the repository's
// data files scrambled with a key of the run's own (the images come from Resources/), a
// fresh save with every tutorial done and the music off, the galaxies, captain skills,
// the player's fighter list and the captain on duty. The battle is then set up through
// the real path: the scene director makes the world and the judge, the map is loaded
// from the package and handed to Game::startLoadGame, the battle scene's layer goes to
// Game::startGame, the stations stand where the opening leaves them and
// Game::onReadyToBattle starts the fight. Frames run through the engine's main loop at
// 1/30 s on the null renderer.
//
// The scripted player acts at fixed frames through the calls the battle screen makes:
// build buttons (readyForNextBuild, tryScheduleBuild, onSelectSlot), guardian placement
// (onSelectSlot, onGuardianLocationSet) and captain skills (onLaunchSkill, launchSkill).
// All randomness is seeded with srand48 before the load, so two runs of one script come
// out the same, frame by frame.
//
// One run at a time per process; the destructor puts every global back.

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Animation/AnimManager.h"
#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "Game/FighterBuilder.h"
#include "Game/FighterSlot.h"
#include "Game/Game.h"
#include "Game/GameDirector.h"
#include "Game/GameJudge.h"
#include "GameApplication.h"
#include "GameObject/AllyBase.h"
#include "GameObject/BaseCore.h"
#include "GameObject/BaseFacility.h"
#include "GameObject/EnemyBase.h"
#include "GameObject/Fighter.h"
#include "GameObject/FighterType.h"
#include "GameObject/GameObj.h"
#include "GameObject/Mineral.h"
#include "Layers/GameLayer.h"
#include "Layers/MapLayer.h"
#include "Map/GameMap.h"
#include "Map/GridMap.h"
#include "Model/CaptainSkillsLoader.h"
#include "Model/CommonSave.h"
#include "Model/Data.h"
#include "Model/DataLoader.h"
#include "Model/FighterManager.h"
#include "Model/GalaxyManager.h"
#include "Model/MainInterfaceManager.h"
#include "Model/TuningGlobals.h"
#include "engine/app/Clock.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Object.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/SettingsStore.h"

namespace scriptedbattle {

constexpr float kFrame = 1.0f / 30;

// What one frame of the world looked like, and the hash of all of it.
struct FrameDigest {
    uint64_t hash = 0;
    int units = 0;
    int own = 0;
    int enemy = 0;
    int minerals = 0;
    int money = 0;
    int clockSeconds = 0;
    int events = 0;
    bool operator==(const FrameDigest& o) const {
        return hash == o.hash && units == o.units && own == o.own && enemy == o.enemy && minerals == o.minerals &&
               money == o.money && clockSeconds == o.clockSeconds && events == o.events;
    }
    bool operator!=(const FrameDigest& o) const { return !(*this == o); }
};

struct Options {
    int galaxy = 3;
    int stage = 10;               // the last stage of galaxy 3: both stations, guards, deposits, a giant
    unsigned seed = 20240917;
    bool spatialIndex = true;
    bool indexAlways = false;     // the grid also for short lists (the index test)
    // The script's battle is bigger than the stage's own: the player can afford whatever
    // it taps, the wave AI sends larger waves more often, the giant comes after two
    // minutes and the stations hold out for the whole script.
    int startMoney = 1000000;
    int fighterLevel = 12;        // of every fighter on the player's bar
    int enemyCap = 150;           // living enemy attackers the wave AI tops up to
    int enemyWaveSize = 25;
    int enemyWaveInterval = 1000; // ms
    int giantAfter = 120000;      // ms
    int ownHpTimes = 100;
    int enemyHpTimes = 100;
    int buildEvery = 15;          // frames between two build taps
    int guardianEvery = 600;      // frames between two guardian placements; 0 none
    int skillEvery = 1500;        // frames between two skill taps; 0 none
};

namespace detail {

inline std::filesystem::path repositoryRoot() {
    // tests/support/ -> the repository root.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

inline uint64_t mix(uint64_t h, uint64_t v) {
    // FNV-1a over the eight bytes of v.
    for (int i = 0; i < 8; ++i) {
        h ^= (v >> (8 * i)) & 0xffu;
        h *= 1099511628211ull;
    }
    return h;
}
inline uint64_t bits(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Listens to every battle event and keeps its id and payload until taken.
class EventLog : public eng::Object {
public:
    EventLog() {
        makeStatic();
        for (int id = kEventTimeUpdated; id <= kEventSkillEnergyFull; ++id) {
            if (id == 5) continue;
            gEventDispatcher.registerHandler(id, this, &EventLog::onEvent);
            ids_.push_back(id);
        }
    }
    ~EventLog() override {
        for (int id : ids_) gEventDispatcher.removeHandler(id, this);
    }
    void onEvent(int id, const void* data) {
        ++count;
        values.push_back(id);
        if (!data) return;
        const int* ints = static_cast<const int*>(data);
        for (int i = 0; i < intsOf(id); ++i) values.push_back(ints[i]);
    }
    std::vector<int> values;
    int count = 0;
    int total = 0;

private:
    static int intsOf(int id) {
        switch (id) {
        case kEventUpdateEnergy:
        case kEventStationReady:
        case kEventGalaxyClearance:
        case kEventGalaxyUnlocked:
        case kEventFighterUnlock: return 1;
        case kEventTimeUpdated:
        case kEventStageUnlocked:
        case kEventArticleDropped:
        case kEventFighterUpgrade: return 2;
        case kEventEnemyKill:
        case kEventAllyKilled:
        case kEventUpdateGem:
        case kEventUpdateDiamon:
        case kEventCapSkillUpgrade: return 3;
        case kEventWin:
        case kEventUpdateTatter: return 4;
        default: return 0;
        }
    }
    std::vector<int> ids_;
};

// The repository's data files scrambled with the runs' key, as the packaging tool
// writes them: made once per process, removed when it ends.
class PackageFolder {
public:
    static constexpr const char* kKey = "Battle#Run-9";
    static const std::filesystem::path& path() {
        static PackageFolder folder;
        return folder.path_;
    }

private:
    PackageFolder() {
        namespace fs = std::filesystem;
        path_ = fs::temp_directory_path() / ("battle-package-" + std::to_string(::getpid()));
        fs::remove_all(path_);
        const fs::path resources = repositoryRoot() / "Resources";
        const size_t keyLength = std::strlen(kKey);
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(resources)) {
            if (!e.is_regular_file()) continue;
            std::string relative = fs::relative(e.path(), resources).generic_string();
            bool data = relative.rfind("Units/", 0) == 0 || relative.rfind("Maps/", 0) == 0 ||
                        (relative.find('/') == std::string::npos && e.path().extension() == ".xml");
            if (!data) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(text[i] ^ kKey[i % keyLength]);
            fs::path out = path_ / relative;
            fs::create_directories(out.parent_path());
            std::ofstream(out, std::ios::binary) << text;
        }
    }
    ~PackageFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path path_;
};

// Makes no loading scene: the run performs the load itself.
inline eng::Scene* noLoadingScene(int, int) { return nullptr; }

} // namespace detail

class ScriptedBattle {
public:
    static constexpr int kOwnStationRestY = 136;

    explicit ScriptedBattle(const Options& options = Options()) : options_(options) {
        setUpProcess();
        setUpBattle();
    }
    ~ScriptedBattle() { tearDown(); }
    ScriptedBattle(const ScriptedBattle&) = delete;
    ScriptedBattle& operator=(const ScriptedBattle&) = delete;

    // False when a step of the set-up failed; failure() says which.
    bool ready() const { return failure_.empty(); }
    const std::string& failure() const { return failure_; }
    Game& world() const { return *gGame; }
    int frame() const { return frame_; }

    // The scripted player's taps of this frame, then the frame itself.
    void step() {
        ++frame_;
        play();
        eng::Director::instance().mainLoop(kFrame);
    }
    // Only the world's own frame (no input, no main loop): what the benchmark times.
    void updateWorldOnly() { gGame->update(kFrame); }
    // A fighter of a packaged type put straight into the battle at a point.
    Fighter* spawn(const char* type, int level, int side, eng::Vec2 at) {
        return gGame->createFighter(type, level, side, &at, true);
    }

    // Every unit's kind, side, hit points and position (the minerals' amounts too), the
    // money, the clock, the state and the events sent since the last digest.
    FrameDigest digest() {
        Game& g = *gGame;
        FrameDigest d;
        uint64_t h = 1469598103934665603ull;
        h = detail::mix(h, g.getState());
        h = detail::mix(h, static_cast<uint64_t>(g.getClock().getWholeSeconds()));
        h = detail::mix(h, detail::bits(g.getClock().getFraction()));
        h = detail::mix(h, static_cast<uint64_t>(g.getMoney()));
        for (GameObj* u : g.getAllUnits()) {
            h = detail::mix(h, static_cast<uint64_t>(u->getKind()) | static_cast<uint64_t>(u->getSide() & 0xff) << 8);
            h = detail::mix(h, u->getHp());
            h = detail::mix(h, detail::bits(u->position().x) | detail::bits(u->position().y) << 32);
        }
        for (GameObj* m : g.getMinerals()) {
            h = detail::mix(h, static_cast<uint64_t>(static_cast<Mineral*>(m)->getAmount()));
            h = detail::mix(h, detail::bits(m->position().x) | detail::bits(m->position().y) << 32);
        }
        for (int v : events_->values) h = detail::mix(h, static_cast<uint64_t>(static_cast<int64_t>(v)));
        d.events = static_cast<int>(events_->values.size());
        events_->total += events_->count;
        events_->values.clear();
        events_->count = 0;
        d.hash = h;
        d.units = static_cast<int>(g.getAllUnits().size());
        d.own = static_cast<int>(g.getOwnUnits().size());
        d.enemy = static_cast<int>(g.getEnemyUnits().size());
        d.minerals = static_cast<int>(g.getMinerals().size());
        d.money = g.getMoney();
        d.clockSeconds = g.getClock().getWholeSeconds();
        return d;
    }
    int eventsSent() const { return events_->total + events_->count; }
    int mostUnits() const { return mostUnits_; }
    bool giantCame() const { return giantCame_; }
    int guardiansLanded() const { return guardiansLanded_; }
    int skillsLaunched() const { return skillsLaunched_; }

private:
    // --- The process's part of start-up, for this run ---
    void setUpProcess() {
        namespace fs = std::filesystem;
        eng::Director& d = eng::Director::instance();
        d.end();
        eng::Clock::setManual(0);
        static std::atomic<int> serial{0};
        root_ = fs::temp_directory_path() /
                ("battle-save-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        fs::remove_all(root_);
        fs::create_directories(root_ / "save");
        eng::FileSystem& files = eng::FileSystem::instance();
        savedSearchPaths_ = files.searchPaths();
        files.setSearchPaths({detail::PackageFolder::path().string(), (detail::repositoryRoot() / "Resources").string()});
        files.setWritableDir((root_ / "save").string());
        eng::SettingsStore::instance().openAt((root_ / "save").string());
        eng::AudioEngine::instance().useSilentBackend();

        d.attachView(eng::Size(720, 1280));
        d.setDesignResolution(GameApplication::designResolutionFor(eng::Size(720, 1280)), eng::ResolutionPolicy::ShowAll);
        d.setAnimationInterval(1.0 / 30);
        d.setRenderer(&renderer_);
        for (float* g : tuning()) savedTuning_.push_back(*g);
        gFighterMoveOmega = gFighterMoveOmega_ = kFighterMoveOmega;   // as start-up sets them

        if (!gDataLoader) gDataLoader = new DataLoader();
        savedKey_ = gDataLoader->getScrambleKey();
        gDataLoader->setScrambleKey(detail::PackageFolder::kKey);
        if (!gData.init() || !gData.checkAndFixDefaults()) return fail("the save did not open");
        for (const char* key : {kSettingTutorial1, kSettingTutorial3, kSettingUnlockGuard}) gCommonSave.setInt(key, 1);
        gCommonSave.setInt(kSettingMusic, 0);
        if (!gAnimManager) {
            gAnimManager = new AnimManager();
            ownAnimations_ = true;
        }
        savedGalaxies_ = gGalaxyManager;
        gGalaxyManager = nullptr;
        if (!gDataLoader->loadGalaxyMap()) return fail("the galaxies did not load");
        if (!CaptainSkillsLoader().loadFromRawFileNamed("Units/captainSkills_list"))
            return fail("the captain skills did not load");
        // Every fighter of the player's list.
        for (int id : {1, 21, 41, 61, 81, 23}) gData.unlockFighter(id, options_.fighterLevel);
        gData.clearFighterList();
        if (!gDataLoader->loadFighterList()) return fail("the fighter list did not load");
        gDataLoader->loadCaptain(false);
        savedMaker_ = gGameDirector.getLoadingSceneMaker();
        gGameDirector.setLoadingSceneMaker(&detail::noLoadingScene);
        baseline_ = eng::Object::liveCount();
    }

    // --- The battle, as the scene director and the loading scene set it up ---
    void setUpBattle() {
        if (!ready()) return;
        eng::Director& d = eng::Director::instance();
        srand48(options_.seed);
        events_ = std::make_unique<detail::EventLog>();
        gGameDirector.startGame(options_.galaxy, options_.stage);
        if (!gGame) return fail("the director made no world");
        gGame->setSpatialIndexEnabled(options_.spatialIndex);
        if (options_.indexAlways) gGame->getUnitIndex().setPlainScanBelow(0);
        GalaxyData* galaxy = gGalaxyManager->findGalaxyData(options_.galaxy);
        GameMap* map = galaxy ? gDataLoader->loadMap(galaxy, options_.stage) : nullptr;
        if (!map) return fail("the map did not load");
        // The script's battle is bigger than the stage's own: more money, a larger enemy.
        map->mineral = options_.startMoney;
        map->aiData.attackerCap = options_.enemyCap;
        map->aiData.waveSizeLimit = options_.enemyWaveSize;
        map->aiData.waveInterval = options_.enemyWaveInterval;
        map->aiData.bossTime = options_.giantAfter;
        if (BaseConfig* own = map->getBaseConfig(GameMap::kBaseOwn)) own->maxHp *= options_.ownHpTimes;
        if (BaseConfig* enemy = map->getBaseConfig(GameMap::kBaseEnemy)) enemy->maxHp *= options_.enemyHpTimes;
        if (!gGame->startLoadGame(map)) return fail("startLoadGame refused the map");

        eng::Scene* scene = GameLayer::scene();
        layer_ = scene ? scene->getChildByTagAs<GameLayer>(GameLayer::kSceneTag) : nullptr;
        if (!layer_) return fail("no battle layer");
        gGame->setGameLayer(layer_);
        gGame->startGame();
        d.runWithScene(scene);
        d.mainLoop(kFrame);
        placeAsTheOpeningLeavesThem();
        if (!gGame->getStation(0) || !gGame->getStation(1)) return fail("the stations are missing");
        gGame->onReadyToBattle();
        if (!gGame->isRunning()) return fail("the battle does not run");
        for (int i = 1; i <= gGame->fighterSlotCount(); ++i) {
            FighterSlot* slot = gGame->getFighterSlot(i);
            if (slot->getType()->type == kFighterGuardian) guardianSlot_ = slot;
            else buildSlots_.push_back(slot);
        }
        if (buildSlots_.empty()) return fail("the build bar is empty");
    }

    // What the map view has done once the opening ends: deposits, stations, guards,
    // cores and runways. A map view that placed them at the start leaves only the own
    // station's arrival to finish.
    void placeAsTheOpeningLeavesThem() {
        Game& g = *gGame;
        MapLayer* mapView = g.getMapLayer();
        if (g.getStation(0)) {
            g.getStation(0)->setPosition(eng::Vec2(0, kOwnStationRestY));
            mapView->onAllyStationReady();
            return;
        }
        GameMap* map = g.getMap();
        GridMap* grid = map->getGridMap();
        auto uniform = [] { return static_cast<float>(lrand48()) * (1.0f / 2147483648.0f); };
        for (const SMineralGroup& cell : map->getMineralGroup()) {
            grid->setGrid(eng::Vec2(cell.column, cell.row), 'm');
            eng::Vec2 c = grid->getGlobalGridCenter(static_cast<int>(cell.column), static_cast<int>(cell.row));
            bool one = lrand48() % 2 == 0;
            float r = one ? 0 : uniform() * 180;
            for (int i = 0; i < (one ? 1 : 2); ++i) {
                eng::Vec2 at = c;
                if (!one) {
                    float a = (r + i * 180 + (-4 + uniform() * 8)) * 3.14159265f / 180;
                    at = c + eng::Vec2(std::sin(a) * 30, std::cos(a) * 30);
                }
                Mineral* mineral = Mineral::create();
                mineral->setMineralGroup(const_cast<SMineralGroup*>(&cell), map->ore_rate, at);
                mineral->setRotation(-6 + uniform() * 12);
                mineral->setScale(0.7f + uniform() * 0.3f);
                g.registerGameObj(mineral);
            }
        }
        eng::Node* elements = g.getElementLayer();
        AllyBase* own = AllyBase::create(map->getBaseConfig(GameMap::kBaseOwn));
        EnemyBase* enemy = EnemyBase::create(map->getBaseConfig(GameMap::kBaseEnemy));
        if (!own || !enemy) return;
        own->setAnchorPoint(eng::Vec2(0, 0));
        own->setPosition(eng::Vec2(0, kOwnStationRestY));
        elements->addChild(own, 40);
        g.setStation(0, own);
        enemy->setAnchorPoint(eng::Vec2(0, 1));
        enemy->setPosition(eng::Vec2(0, map->size.height));
        elements->addChild(enemy, 40);
        g.setStation(1, enemy);
        if (const GameMap::GuardGroup* guards = map->getChosenGuards())
            for (const GuardianPoint& guard : *guards)
                if (Fighter* f = g.putEnemyGuard(guard.fighterTypeId, guard.position))
                    f->setRotation(static_cast<float>(lrand48() % 360));
        // The cores stand on the stations' platforms.
        const eng::Vec2 platforms[2] = {eng::Vec2(80, kOwnStationRestY + 107), eng::Vec2(0, map->size.height - 80)};
        BaseFacility* stations[2] = {own, enemy};
        for (int s = 0; s < 2; ++s) {
            eng::RefArray<BaseCore> cores;
            for (int i = 0; i < 5; ++i) {
                BaseCore* core = BaseCore::create();
                core->setSide(s);
                core->setHomeSide(s);
                core->init(stations[s]);
                eng::Vec2 offset = s == 0 ? eng::Vec2(270 + 18.0f * i, 114) : eng::Vec2(206 + 18.0f * i, -114);
                core->setPosition(offset + platforms[s]);
                g.registerGameObj(core);
                cores.push(core);
            }
            stations[s]->setCores(cores);
        }
        g.initRunwayPosition();
    }

    // --- The scripted player ---
    void play() {
        Game& g = *gGame;
        if (!g.isRunning()) return;
        if (g.getGiant()) giantCame_ = true;
        if (static_cast<int>(g.getAllUnits().size()) > mostUnits_) mostUnits_ = static_cast<int>(g.getAllUnits().size());
        if (frame_ % 30 == 0) {
            int guardians = g.countFighters(0, kFighterGuardian);
            if (guardians > guardiansLanded_) guardiansLanded_ = guardians;
        }
        FighterBuilder& builder = g.getBuilder();
        // A guardian is due every so often; the player saves for it, building nothing
        // else until it is placed, as the bar's builds would otherwise spend every coin.
        if (guardianSlot_ && options_.guardianEvery > 0 && frame_ % options_.guardianEvery == 0) guardianDue_ = true;
        if (guardianDue_ && builder.readyForNextBuild(guardianSlot_)) {
            GridMap* grid = g.getMap()->getGridMap();
            // The first free cell of the three rows nearest the own station.
            for (int tried = 0; grid && tried < 3 * grid->getColumns(); ++tried) {
                int row = 1 + (nextCell_ / grid->getColumns()) % 3;
                int column = 1 + (nextCell_++ % grid->getColumns());
                if (grid->getCode(column, row) != 0) continue;
                g.onSelectSlot(guardianSlot_);
                g.onGuardianLocationSet(eng::Vec2(static_cast<float>(column), static_cast<float>(row)));
                ++guardiansPlaced_;
                guardianDue_ = false;
                break;
            }
        }
        if (!guardianDue_ && options_.buildEvery > 0 && frame_ % options_.buildEvery == 0) {
            // The bar's buttons in turn, as a player taps along it.
            FighterSlot* slot = buildSlots_[static_cast<size_t>(nextSlot_++) % buildSlots_.size()];
            if (builder.readyForNextBuild(slot)) {
                builder.tryScheduleBuild(slot);
                g.onSelectSlot(slot);
            }
        }
        if (options_.skillEvery > 0 && frame_ % options_.skillEvery == 0) {
            int slot = 1 + (nextSkill_++ % 3);
            int answer = g.onLaunchSkill(slot);
            if (answer == 2) {
                // A skill that waits for a point: the middle of the map, towards the enemy.
                eng::Size size = g.getMap()->size;
                g.launchSkill(eng::Vec2(size.width / 2, size.height * 0.6f));
            }
            if (answer == 1 || answer == 2) ++skillsLaunched_;
        }
    }

    // --- Taking it all down again ---
    void tearDown() {
        eng::Director& d = eng::Director::instance();
        if (gGame) gGameDirector.enterSpaceStation(3);   // deletes the world and the judge
        delete gGameJudge;
        gGameJudge = nullptr;
        gGameDirector = GameDirector();
        if (savedMaker_) gGameDirector.setLoadingSceneMaker(savedMaker_);
        events_.reset();
        d.end();
        eng::AutoreleasePool::instance().drain();
        gMainInterfaceManager.removeGameObserver();
        gMainInterfaceManager.removeAllCaptain();
        gMainInterfaceManager.removeAllSkillTypes();
        gFighterManager.removeAllFighterType();
        gFighterManager.removeAllWeaponType();
        if (ownAnimations_) {
            delete gAnimManager;
            gAnimManager = nullptr;
        }
        delete gGalaxyManager;
        gGalaxyManager = savedGalaxies_;
        gData.clearFighterList();
        gData.close();
        eng::SpriteFrameCache::instance().removeAll();
        eng::TextureCache::instance().removeAll();
        eng::AutoreleasePool::instance().drain();
        if (gDataLoader) gDataLoader->setScrambleKey(savedKey_.c_str());
        eng::SettingsStore::instance().resetForTests();
        eng::FileSystem& files = eng::FileSystem::instance();
        files.setWritableDir("");
        files.setSearchPaths(savedSearchPaths_);
        std::vector<float*> g = tuning();
        for (size_t i = 0; i < g.size() && i < savedTuning_.size(); ++i) *g[i] = savedTuning_[i];
        eng::Clock::setReal();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    static std::vector<float*> tuning() {
        return {&gDistanceTolerance, &gDecelerateDistance, &gMinDecelerateSpeed, &gStandbyRadius,
                &gFighterSpeedVaryRate, &gRangeSpeedVaryRateTop, &gRangeSpeedVaryRateBottom, &gAlliesOffsetKeep,
                &gFighterMoveOmega_, &gFighterMoveOmega, &gRotationTolerance, &gFighterPosXLeft,
                &gAttTarSearchFreq, &gAttTarSearchRegulator, &gFixTarSearchFreq, &gFixTarSearchRegulator,
                &gAttackWeight, &gAttackRangeWeight, &gAttackIntervalWeight, &gMaxHpWeight,
                &gHpRemainWeight, &gDefenceWeight};
    }

    void fail(const std::string& why) {
        if (failure_.empty()) failure_ = why;
    }

    Options options_;
    std::string failure_;
    std::filesystem::path root_;
    std::vector<std::string> savedSearchPaths_;
    std::string savedKey_;
    std::vector<float> savedTuning_;
    GalaxyManager* savedGalaxies_ = nullptr;
    GameDirector::LoadingSceneMaker savedMaker_ = nullptr;
    bool ownAnimations_ = false;
    long baseline_ = 0;
    eng::NullRenderer renderer_;
    std::unique_ptr<detail::EventLog> events_;
    GameLayer* layer_ = nullptr;
    std::vector<FighterSlot*> buildSlots_;
    FighterSlot* guardianSlot_ = nullptr;
    int frame_ = 0;
    int nextSlot_ = 0;
    int nextCell_ = 0;
    int nextSkill_ = 0;
    int mostUnits_ = 0;
    bool giantCame_ = false;
    int guardiansPlaced_ = 0;
    bool guardianDue_ = false;
    int guardiansLanded_ = 0;   // the most standing at once
    int skillsLaunched_ = 0;
};

} // namespace scriptedbattle
