#pragma once
// Whole battles of the real package, headless: a fresh save made the way a first start
// makes it (fighters 1 and 21 at level 1, captain 1), the package's data files scrambled
// into a folder of their own, and one battle world per stage, set up as the loading scene
// sets it up (load, battle layer, start) and then run on the main scheduler at 30 frames
// a second without drawing: the battle layer's opening places the stations and makes the
// battle ready, its update runs the world, and after the end its result window pays and
// unlocks. A scripted player acts between frames through the world's own entry points:
// the build bar, the guardian grid and the captain's skills. A battle ends when a core
// falls or when the time cap is reached.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Animation/AnimManager.h"
#include "Classes/Model/PackageFiles.h"
#include "Classes/Model/TestDataLoader.h"
#include "Game/FighterBuilder.h"
#include "Game/FighterSlot.h"
#include "Game/Game.h"
#include "Game/GameDirector.h"
#include "Game/GameJudge.h"
#include "GameObject/BaseCore.h"
#include "GameObject/BaseFacility.h"
#include "GameObject/Captain.h"
#include "GameObject/Fighter.h"
#include "GameObject/FighterLevel.h"
#include "GameObject/FighterType.h"
#include "GameObject/SkillType.h"
#include "Game/FighterBuildTimer.h"
#include "Layers/GameLayer.h"
#include "Map/GameMap.h"
#include "Map/GridMap.h"
#include "Model/CaptainSkillsLoader.h"
#include "Model/CommonSave.h"
#include "Model/Data.h"
#include "Model/DataManager.h"
#include "Model/FighterInfo.h"
#include "Model/DataLoader.h"
#include "Model/FighterManager.h"
#include "Model/GalaxyData.h"
#include "Model/GalaxyManager.h"
#include "Model/MainInterfaceManager.h"
#include "Model/TuningGlobals.h"
#include "Utils/AudioManager.h"
#include "engine/app/Clock.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/SettingsStore.h"

namespace campaign {

constexpr float kFrame = 1.0f / 30;   // the game's frame
constexpr const char* kKey = "Camp#Key-25!";
const eng::Size kWindow(640, 960);

// What a scripted player sees of a battle once per frame, before the frame runs.
class Player {
public:
    virtual ~Player() = default;
    virtual void act(Game& world) = 0;
};

// Builds nothing and uses no skill: only the map's initial collectors fly.
class IdlePlayer : public Player {
public:
    void act(Game&) override {}
};

struct BattleResult {
    bool ended = false;    // a core fell before the cap
    bool won = false;
    float seconds = 0;     // battle time when it ended (or the cap)
    int kills = 0;
    int losses = 0;
    int joined = 0;
    int medals = 0;
    int gems = 0;
    int enemyCoresLeft = 0;
    int ownCoresLeft = 0;
    bool resultShown = false;   // the result window opened after the end
};

// Live own and enemy fighters of a class (-1 any), registered ones only.
inline int liveFighters(Game& world, int side, int fighterClass = -1) {
    int n = 0;
    for (GameObj* unit : world.getSideList(side)) {
        auto* fighter = dynamic_cast<Fighter*>(unit);
        if (!fighter || !fighter->isAlive() || fighter->getHp() == 0) continue;
        if (fighterClass < 0 || (fighter->getType() && fighter->getType()->type == fighterClass)) ++n;
    }
    return n;
}

inline int liveCores(Game& world, int side) {
    int n = 0;
    for (GameObj* unit : world.getSideList(side))
        if (unit->getKind() == GameObj::kKindCore && unit->getHp() > 0) ++n;
    return n;
}

// Builds slots of a class that are still being built.
inline int buildsOf(Game& world, int fighterClass) {
    int n = 0;
    for (FighterBuildTimer* timer : world.getBuilder().runningTimers())
        if (timer->getSlot() && timer->getSlot()->getType() && timer->getSlot()->getType()->type == fighterClass) ++n;
    return n;
}

// Own fighters of a class that fly, wait at the station's doors or are being built.
inline int ownFighters(Game& world, int fighterClass) {
    int n = liveFighters(world, 0, fighterClass) + buildsOf(world, fighterClass);
    if (BaseFacility* station = world.getStation(0))
        for (GameObj* unit : station->getLaunchQueue()) {
            auto* fighter = dynamic_cast<Fighter*>(unit);
            if (fighter && fighter->getType() && fighter->getType()->type == fighterClass) ++n;
        }
    return n;
}

// The first slot of the bar whose fighter is of the class, or null.
inline FighterSlot* slotOf(Game& world, int fighterClass) {
    for (int i = 1; i <= world.fighterSlotCount(); ++i) {
        FighterSlot* slot = world.getFighterSlot(i);
        if (slot->getType() && slot->getType()->type == fighterClass) return slot;
    }
    return nullptr;
}

// How a player's decisions reach the battle: straight through the world's entry points,
// or (TouchHands) as taps on the battle screen.
class Hands {
public:
    virtual ~Hands() = default;
    // Called before every frame of the battle.
    virtual void tick(Game&) {}
    // True when a build of the slot started.
    virtual bool build(Game& world, FighterSlot* slot) { return world.getBuilder().tryScheduleBuild(slot) == 0; }
    // Launches the captain's skill of a slot (at `point` when it wants one).
    virtual void launchSkill(Game& world, int slot, eng::Vec2 point) {
        if (world.onLaunchSkill(slot) == 2) world.launchSkill(point);
    }
    // Places a guardian of the slot on a free cell of the grid.
    virtual void placeGuardian(Game& world, FighterSlot* guard, int column, int row) {
        world.onSelectSlot(guard);
        world.onGuardianLocationSet(eng::Vec2(static_cast<float>(column), static_cast<float>(row)));
    }
};

// A player who builds the way the build bar invites: a few collectors first; attackers
// at once while enemies are in the own half of the map, otherwise saved up and sent in
// groups so that they reach the enemy together; a repairer behind every few attackers;
// the guardians' free builds on the cells in front of the own station; and each captain
// skill as soon as the energy is full. It looks at the battle four times a second.
class SensiblePlayer : public Player {
public:
    int collectors = 4;     // collectors to keep flying
    int group = 3;          // attackers sent together
    int repairerEvery = 4;  // one repairer per this many attackers
    int guardians = 2;      // guardians to keep on the grid

    SensiblePlayer() : hands_(&direct_) {}
    explicit SensiblePlayer(Hands& hands) : hands_(&hands) {}

    void act(Game& world) override {
        hands_->tick(world);
        float t = world.getGameTime();
        if (t < next_) return;
        next_ = t + 0.25f;
        skills(world);
        if (FighterSlot* guard = slotOf(world, 3)) placeGuardian(world, guard);
        FighterSlot* a = slotOf(world, 1);
        FighterSlot* s = slotOf(world, 2);
        FighterSlot* attacker = (s && (built_ % 2 == 1 || !a)) ? s : a;
        int threats = intruders(world);
        int defenders = liveFighters(world, 0, 1) + liveFighters(world, 0, 2) + buildsOf(world, 1) + buildsOf(world, 2);
        // Defence comes first: every intruder gets an answer.
        if (attacker && threats > 0 && defenders < threats + 1) {
            if (hands_->build(world, attacker)) ++built_;
            return;
        }
        FighterSlot* collector = slotOf(world, 0);
        if (collector && ownFighters(world, 0) < collectors) {
            hands_->build(world, collector);
            return;
        }
        if (!attacker) return;
        FighterSlot* repairer = slotOf(world, 4);
        if (repairer && built_ >= repairerEvery * (repairers_ + 1)) {
            if (hands_->build(world, repairer)) ++repairers_;
            return;
        }
        // Save up for a group, then send it.
        if (pending_ == 0 && world.getMoney() >= group * attacker->buildCost()) pending_ = group;
        if (pending_ > 0 && hands_->build(world, attacker)) {
            --pending_;
            ++built_;
        }
    }

private:
    void skills(Game& world) {
        Captain* captain = world.getCaptain();
        if (!captain || captain->getSkillEnergy() < 100) return;
        for (int slot = 1; slot <= captain->getTotalSkills(); ++slot) {
            Skill* skill = captain->getSkill(slot);
            if (!skill || skill->getLevel() < 1 || !skill->getSkillType()) continue;
            hands_->launchSkill(world, slot, target(world));
            return;
        }
    }
    // The enemy fighter nearest to the own station, or the enemy cores.
    static eng::Vec2 target(Game& world) {
        GameObj* best = nullptr;
        for (GameObj* unit : world.getEnemyUnits())
            if (unit->getHp() > 0 && (!best || unit->position().y < best->position().y)) best = unit;
        return best ? best->position() : eng::Vec2(320, world.getMap()->size.height - 200);
    }
    void placeGuardian(Game& world, FighterSlot* guard) {
        if (liveFighters(world, 0, 3) + static_cast<int>(world.getLandRequests().size()) >= guardians) return;
        GridMap* grid = world.getMap()->getGridMap();
        if (!grid || !world.getBuilder().readyForNextBuild(guard)) return;
        // The middle cells of the rows just above the own station, nearest first.
        static const int kCells[][2] = {{3, 3}, {4, 3}, {2, 4}, {5, 4}, {3, 5}, {4, 5}, {1, 3}, {6, 3}};
        for (const auto& cell : kCells) {
            if (grid->getCode(cell[0], cell[1]) != 0) continue;
            hands_->placeGuardian(world, guard, cell[0], cell[1]);
            return;
        }
    }

    // Enemy attackers in the own half of the map.
    static int intruders(Game& world) {
        float half = world.getMap()->size.height * 0.5f;
        int n = 0;
        for (GameObj* unit : world.getEnemyUnits()) {
            auto* fighter = dynamic_cast<Fighter*>(unit);
            if (!fighter || fighter->getHp() == 0 || !fighter->getType()) continue;
            int cls = fighter->getType()->type;
            if ((cls == 1 || cls == 2) && fighter->position().y < half) ++n;
        }
        return n;
    }

    Hands direct_;
    Hands* hands_;
    float next_ = 0;
    int pending_ = 0;
    int built_ = 0;
    int repairers_ = 0;
};

class CampaignTest : public ::testing::Test {
protected:
    void SetUp() override {
        d.end();
        eng::Clock::setManual(0);
        baseline = eng::Object::liveCount();
        static std::atomic<int> serial{0};
        root = std::filesystem::temp_directory_path() /
               ("campaign-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "save");
        savedPaths = eng::FileSystem::instance().searchPaths();
        scramblePackage();
        std::vector<std::string> paths{(root / "package").string(), packagefiles::resources().string()};
        paths.insert(paths.end(), savedPaths.begin(), savedPaths.end());
        eng::FileSystem::instance().setSearchPaths(paths);
        eng::FileSystem::instance().setWritableDir((root / "save").string());
        eng::SettingsStore::instance().openAt((root / "save").string());
        savedKey = testDataLoader().getScrambleKey();
        testDataLoader().setScrambleKey(kKey);

        d.attachView(kWindow);
        d.setDesignResolution(kWindow, eng::ResolutionPolicy::ShowAll);
        d.setRenderer(&renderer);
        eng::AudioEngine::instance().useSilentBackend();
        // Silent: the silent backend keeps every effect it was asked to play.
        savedVolume = gAudioManager.getEffectsVolume();
        gAudioManager.setEffectsVolume(0);
        savedOmega = gFighterMoveOmega;
        savedBaseOmega = gFighterMoveOmega_;
        gFighterMoveOmega = gFighterMoveOmega_ = kFighterMoveOmega;

        // A first start: the save with its starting values, every tutorial done.
        ASSERT_TRUE(gData.init());
        ASSERT_TRUE(gData.checkAndFixDefaults());
        for (const char* key : {kSettingTutorial1, kSettingTutorial3, kSettingUnlockGuard}) gCommonSave.setInt(key, 1);
        gCommonSave.setInt(kSettingMusic, 0);
        savedGalaxies = gGalaxyManager;
        gGalaxyManager = nullptr;
        ASSERT_TRUE(testDataLoader().loadGalaxyMap());
        ASSERT_TRUE(CaptainSkillsLoader().loadFromRawFileNamed("Units/captainSkills_list"));
        ASSERT_TRUE(testDataLoader().loadFighterList());
        testDataLoader().loadCaptain(false);
        if (!gAnimManager) {
            gAnimManager = new AnimManager();
            ownAnimations = true;
        }
        scene = eng::Scene::create();
        d.runWithScene(scene);
        d.mainLoop(kFrame);
    }

    void TearDown() override {
        endBattle();
        if (ownAnimations) {
            delete gAnimManager;
            gAnimManager = nullptr;
        }
        gGameDirector = GameDirector();
        gMainInterfaceManager.removeGameObserver();
        gMainInterfaceManager.removeAllAchievementGalaxy();
        gMainInterfaceManager.removeAllCaptain();
        gMainInterfaceManager.removeAllSkillTypes();
        gMainInterfaceManager.captainOnDutyId = 1;
        gFighterManager.removeAllFighterType();
        gFighterManager.removeAllWeaponType();
        delete gGalaxyManager;
        gGalaxyManager = savedGalaxies;
        gData.clearFighterList();
        gData.close();
        gFighterMoveOmega = savedOmega;
        gFighterMoveOmega_ = savedBaseOmega;
        gAudioManager.setEffectsVolume(savedVolume);
        d.end();
        eng::AutoreleasePool::instance().drain();
        eng::SpriteFrameCache::instance().removeAll();
        eng::TextureCache::instance().removeAll();
        testDataLoader().setScrambleKey(savedKey.c_str());
        eng::SettingsStore::instance().resetForTests();
        eng::FileSystem::instance().setWritableDir("");
        eng::FileSystem::instance().setSearchPaths(savedPaths);
        eng::AutoreleasePool::instance().drain();
        eng::Clock::setReal();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        EXPECT_EQ(eng::Object::liveCount(), baseline) << "objects left alive after the battles";
    }

    // Sets up the stage's battle as a new battle from the stage list does (the world and
    // judge, the load, the battle layer, the start) and puts the layer on the stage, where
    // its opening begins.
    bool startBattle(int galaxy, int stage, long seed) {
        endBattle();
        srand48(seed);
        GalaxyData* data = gGalaxyManager->findGalaxyData(galaxy);
        if (!data) return false;
        GameMap* map = testDataLoader().loadMap(data, stage);
        if (!map) return false;
        world = new Game();
        gGame = world;
        gGameJudge = new GameJudge();
        if (!world->startLoadGame(map)) return false;
        layer = GameLayer::create();
        world->setGameLayer(layer);
        world->startGame();
        scene->addChild(layer, 0, GameLayer::kSceneTag);
        return world->getState() == kGsPaused;
    }

    // One frame of the main loop without drawing: the main scheduler runs the opening and
    // the battle layer's update, which runs the world.
    void frame() {
        eng::Scheduler::main()->update(kFrame);
        eng::AutoreleasePool::instance().drain();
    }

    // Runs the opening, then the battle until a core falls or `capSeconds` of battle time
    // have passed, the player acting before every frame of the battle; a finished battle
    // runs on until the result window has opened.
    BattleResult run(Player& player, float capSeconds) {
        BattleResult r;
        if (!world) return r;
        for (int i = 0; i < 30 * 30 && world->getState() == kGsPaused; ++i) frame();
        if (world->getState() != kGsPlay) {
            ADD_FAILURE() << "the opening did not end";
            return r;
        }
        while (world->getState() == kGsPlay && world->getGameTime() < capSeconds) {
            player.act(*world);
            frame();
        }
        r.ended = world->getState() == kGsGameOver;
        r.won = r.ended && gGameJudge->won;
        r.seconds = world->getGameTime();
        r.kills = gGameJudge->getKillCount();
        r.losses = gGameJudge->getLossCount();
        r.joined = gGameJudge->unitsJoined;
        r.medals = gGameJudge->getMedalResult();
        r.gems = gGameJudge->gems;
        r.enemyCoresLeft = liveCores(*world, 1);
        r.ownCoresLeft = liveCores(*world, 0);
        for (int i = 0; r.ended && i < 30 * 5 && world->getState() != kGsActionStopped; ++i) frame();
        r.resultShown = world->getState() == kGsActionStopped;
        return r;
    }

    BattleResult play(int galaxy, int stage, Player& player, float capSeconds, long seed = 20250101) {
        if (!startBattle(galaxy, stage, seed)) {
            ADD_FAILURE() << "stage " << galaxy << "-" << stage << " did not start";
            return BattleResult();
        }
        return run(player, capSeconds);
    }

    // What a player does in the hangar after the result window paid: level up the
    // lowest-levelled unlocked fighter of the list while the gems last (attackers before
    // the others on equal levels).
    void upgradeInHangar() {
        gData.loadFighterList();
        for (;;) {
            int gems = 0;
            gData.getGem(gems);
            int bestId = 0, bestLevel = 99, bestCost = 0, bestRank = 99;
            for (int i = 1; i <= gData.getFighterListSize(); ++i) {
                const FighterInfo* info = gData.getFighterInfo(i);
                int level = 0;
                if (!gData.getFighterLevel(info->fighterId, level) || level < 1 || level >= 15) continue;
                FighterType* type = gFighterManager.findFighterType(info->name.c_str());
                FighterLevel* record = type ? type->getLevel(static_cast<unsigned char>(level)) : nullptr;
                if (!record) continue;
                int rank = type->type == 1 || type->type == 2 ? 0 : 1;
                if (level < bestLevel || (level == bestLevel && rank < bestRank)) {
                    bestId = info->fighterId, bestLevel = level, bestCost = record->upgCost, bestRank = rank;
                }
            }
            if (!bestId || gems < bestCost || gDataManager.spendGem(bestCost, false) != 0) return;
            gData.unlockFighter(bestId, bestLevel + 1);
        }
    }

    // The saved level of every unlocked fighter of the list, as "id:level ...".
    static std::string levels() {
        std::string text;
        for (int i = 1; i <= gData.getFighterListSize(); ++i) {
            const FighterInfo* info = gData.getFighterInfo(i);
            int level = 0;
            if (!gData.getFighterLevel(info->fighterId, level)) continue;
            text += (text.empty() ? "" : " ") + std::to_string(info->fighterId) + ":" + std::to_string(level);
        }
        return text;
    }

    // The fighters a player has on reaching the stage by winning every stage before it:
    // those of the first start and those unlocked by earlier stages, all at `level`.
    void loadoutFor(int galaxy, int stage, int level) {
        gData.loadFighterList();
        for (int i = 1; i <= gData.getFighterListSize(); ++i) {
            const FighterInfo* info = gData.getFighterInfo(i);
            bool earlier = info->galaxy < galaxy || (info->galaxy == galaxy && info->stage < stage);
            bool start = info->fighterId == 1 || info->fighterId == 21;
            if (start || earlier) gData.unlockFighter(info->fighterId, level);
        }
    }

    // As the scene director leaves a battle for the station.
    void endBattle() {
        if (world) {
            world->stopGame(false);
            std::vector<std::string> mapFighters;
            if (GameMap* map = world->getMap())
                for (const MapFighter& f : map->getMapFighters()) mapFighters.push_back(f.type);
            delete world;
            world = nullptr;
            gGame = nullptr;
            for (const std::string& name : mapFighters) gFighterManager.removeBattleFighterType(name.c_str());
        }
        delete gGameJudge;
        gGameJudge = nullptr;
        if (layer) {
            layer->removeFromParent();
            layer = nullptr;
        }
        eng::AutoreleasePool::instance().drain();
    }

    Game* world = nullptr;
    GameLayer* layer = nullptr;

private:
    void scramblePackage() {
        namespace fs = std::filesystem;
        fs::path resources = packagefiles::resources();
        size_t keyLength = std::strlen(kKey);
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(resources)) {
            if (!e.is_regular_file()) continue;
            std::string relative = fs::relative(e.path(), resources).generic_string();
            bool data = relative.rfind("Units/", 0) == 0 || relative.rfind("Maps/", 0) == 0 ||
                        (relative.find('/') == std::string::npos && e.path().extension() == ".xml");
            if (!data) continue;
            std::string text = packagefiles::read(e.path());
            for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(text[i] ^ kKey[i % keyLength]);
            fs::path out = root / "package" / relative;
            fs::create_directories(out.parent_path());
            std::ofstream(out, std::ios::binary) << text;
        }
    }

    eng::Director& d = eng::Director::instance();
    eng::NullRenderer renderer;
    eng::Scene* scene = nullptr;
    std::filesystem::path root;
    std::vector<std::string> savedPaths;
    std::string savedKey;
    GalaxyManager* savedGalaxies = nullptr;
    long baseline = 0;
    float savedOmega = 0;
    float savedBaseOmega = 0;
    float savedVolume = 0;
    bool ownAnimations = false;
};

} // namespace campaign
