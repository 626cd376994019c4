#pragma once
// A battle world running headless: a 640 x 960 window on the null renderer, the
// repository's Resources/ on the search path (real image sizes), a running scene with the
// battle layer built for a 640 x 2000 finite map, the world's own scheduler, and the world
// in state 1 (running). Units are probes made in the test: plain GameObj subclasses and
// fighters built straight from a FighterType and FighterLevel. The teardown checks that
// nothing made in a test outlives the world and its scene.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Model/EventRecorder.h"
#include "Classes/Model/PackageFiles.h"
#include "Game/Game.h"
#include "Game/MarchAI.h"
#include "GameObject/BaseFacility.h"
#include "GameObject/Fighter.h"
#include "GameObject/FighterLevel.h"
#include "GameObject/FighterType.h"
#include "GameObject/GameObj.h"
#include "GameObject/Giant.h"
#include "Layers/GameLayer.h"
#include "Map/GameMap.h"
#include "Model/TuningGlobals.h"
#include "engine/app/Clock.h"
#include "engine/app/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/storage/FileSystem.h"

class Captain;
class GalaxyData;
class CaptainSkill;
class FighterSlot;
class Skill;

// Reaches the world's parts that set-up and the rules normally fill.
class GameTestAccess {
public:
    // The rules' parts.
    static std::vector<FighterSlot*>& slots(Game& g) { return g.fighterSlots_; }
    static void setMoney(Game& g, int money) { g.money_ = money; }
    static void setPendingSkill(Game& g, Skill* skill) { g.pendingSkill_ = skill; }
    static void setSelectedSlot(Game& g, FighterSlot* slot) { g.selectedSlot_ = slot; }
    static eng::Vec2 launchStart(const Game& g, int station) { return g.launchStart(station); }
    static float launchDistance(const Game& g, int station) { return g.launchDistance(station); }
    static void setBurst(MarchAI& ai, bool on, int wavesLeft, float nextBurst) {
        ai.burstMode_ = on;
        ai.burstWavesLeft_ = wavesLeft;
        ai.nextBurstTime_ = nextBurst;
    }
    static void setWaves(MarchAI& ai, int wave, float next, float last) {
        ai.wave_ = wave;
        ai.nextWaveTime_ = next;
        ai.lastWaveTime_ = last;
    }
    static void setSpawnIndex(MarchAI& ai, int index, int wavesLeft) {
        ai.spawnIndex_ = index;
        ai.wavesLeft_ = wavesLeft;
    }
    static void setEmergency(MarchAI& ai, float countdown, bool pending) {
        ai.emergencyCountdown_ = countdown;
        ai.emergencyPending_ = pending;
    }
    static void setMap(Game& g, std::unique_ptr<GameMap> map) { g.map_ = std::move(map); }
    static void setLayer(Game& g, GameLayer* layer) { g.layer_ = layer; }
    static void setScheduler(Game& g, eng::Scheduler* s) { g.scheduler_ = s; }
    static void setCaptain(Game& g, Captain* c) { g.captain_ = c; }
    static void setGalaxy(Game& g, GalaxyData* galaxy) { g.galaxy_ = galaxy; }
    static void setWindowSize(Game& g, eng::Size size) { g.windowSize_ = size; }
    static void setMarchAI(Game& g, std::unique_ptr<MarchAI> ai) { g.marchAI_ = std::move(ai); }
    static void setGrowth(MarchAI& ai, int hp, int attack) {
        ai.hpGrowth_ = hp;
        ai.attackGrowth_ = attack;
    }
    static void addSkill(Game& g, CaptainSkill* skill) { g.activeSkills_.push_back(skill); }
    static void setSpeedOnly(Game& g, unsigned short speed) { g.speed_ = speed; }
    static void setStation(Game& g, int index, BaseFacility* station) { g.stations_[index] = station; }
    static void setGiant(Game& g, Giant* giant) { g.giant_ = giant; }
};

namespace battletest {

constexpr float kFrame = 1.0f / 32;   // binary-exact, below the 1/30 clamp
const eng::Size kWindow(640, 960);
const eng::Size kMapSize(640, 2000);

// A unit of any kind with no behaviour of its own; it notes what the world does to it.
class ProbeUnit : public GameObj {
public:
    ProbeUnit(int kind, int side, unsigned hp) {
        kind_ = kind;
        side_ = homeSide_ = static_cast<int16_t>(side);
        hp_ = hp;
        maxHp_ = static_cast<int>(hp);
        alive_ = 1;
        mode_ = kModeTargetable;
    }
    static ProbeUnit* make(int kind, int side, unsigned hp, eng::Vec2 at) {
        auto* u = new ProbeUnit(kind, side, hp);
        u->autorelease();
        u->setPosition(at);
        return u;
    }
    void swayTo(const eng::Vec2& d) override { sways.push_back(d); }
    void onHpLost(int amount) override { lost.push_back(amount); }
    void onHpUpdated() override { ++hpUpdates; }
    void onKilled() override { journal.push_back("killed"); }
    // As fighters do: a unit that explodes is no longer alive.
    void onExplode() override {
        journal.push_back("explode");
        alive_ = 0;
    }
    void update(float dt) override {
        ++updates;
        if (onUpdate) onUpdate(dt);
    }
    void setTargetable(bool on) { setMode(kModeTargetable, on); }

    std::vector<eng::Vec2> sways;
    std::vector<int> lost;
    std::vector<std::string> journal;
    int hpUpdates = 0;
    int updates = 0;
    std::function<void(float)> onUpdate;
};

// A fighter built straight from a type and level, without the fighter's own set-up.
class ProbeFighter : public Fighter {
public:
    ProbeFighter(FighterType* type, FighterLevel* level, int side) {
        type_ = type;
        level_ = level;
        side_ = homeSide_ = static_cast<int16_t>(side);
        maxHp_ = level ? level->maxHp : 100;
        hp_ = static_cast<unsigned>(maxHp_);
        attack_ = level ? level->attack : 0;
        alive_ = 1;
        mode_ = kModeTargetable;
    }
    static ProbeFighter* make(FighterType* type, int side, eng::Vec2 at) {
        auto* f = new ProbeFighter(type, type ? type->getLevel(1) : nullptr, side);
        f->autorelease();
        f->setPosition(at);
        return f;
    }
    void onExplode() override { alive_ = 0; }
};

// A fighter type of one class with one level.
inline std::unique_ptr<FighterType> makeType(const std::string& name, int cls, unsigned char flags, int hp = 100,
                                             int attack = 10) {
    auto type = std::make_unique<FighterType>();
    type->name = name;
    type->type = cls;
    type->flags = flags;
    auto level = std::make_unique<FighterLevel>(1);
    level->maxHp = hp;
    level->attack = attack;
    type->setLevel(1, std::move(level));
    return type;
}

class BattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        d.end();
        eng::Clock::setManual(0);
        savedPaths = eng::FileSystem::instance().searchPaths();
        std::vector<std::string> paths{packagefiles::resources().string()};
        paths.insert(paths.end(), savedPaths.begin(), savedPaths.end());
        eng::FileSystem::instance().setSearchPaths(paths);
        baseline = eng::Object::liveCount();
        eng::SpriteFrameCache::instance().addFramesFromFile("img/fighter_life_pro.plist");
        eng::SpriteFrameCache::instance().addFramesFromFile("img/map_elements.plist");   // minimap figures
        d.attachView(kWindow);
        d.setDesignResolution(kWindow, eng::ResolutionPolicy::ShowAll);
        d.setRenderer(&renderer);
        srand48(20240601);
        savedOmega = gFighterMoveOmega;
        savedBaseOmega = gFighterMoveOmega_;
        gFighterMoveOmega = gFighterMoveOmega_ = kFighterMoveOmega;   // as start-up sets them

        scene = eng::Scene::create();
        d.runWithScene(scene);
        d.mainLoop(kFrame);

        world = new Game();
        gGame = world;
        world->getUnitIndex().setPlainScanBelow(0);   // the few units of a test still go through the grid
        auto map = std::make_unique<GameMap>();
        map->size = kMapSize;
        map->type = GameMap::kTypeFinite;
        map->stage = 3;
        mapPtr = map.get();
        GameTestAccess::setMap(*world, std::move(map));
        GameTestAccess::setWindowSize(*world, kWindow);
        scheduler = eng::Scheduler::create();
        GameTestAccess::setScheduler(*world, scheduler);
        layer = GameLayer::create();
        GameTestAccess::setLayer(*world, layer);
        scene->addChild(layer);
        layer->initGameWorld();
        world->setState(kGsPlay);
    }

    void TearDown() override {
        delete world;
        gGame = nullptr;
        gFighterMoveOmega = savedOmega;
        gFighterMoveOmega_ = savedBaseOmega;
        d.end();
        eng::AutoreleasePool::instance().drain();
        eng::SpriteFrameCache::instance().removeAll();
        eng::TextureCache::instance().removeAll();
        eng::FileSystem::instance().setSearchPaths(savedPaths);
        eng::AutoreleasePool::instance().drain();
        eng::Clock::setReal();
        EXPECT_EQ(eng::Object::liveCount(), baseline) << "objects left alive after the battle ended";
    }

    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) world->update(dt);
    }

    ProbeUnit* unit(int side, eng::Vec2 at, unsigned hp = 100, int kind = GameObj::kKindTransporter) {
        ProbeUnit* u = ProbeUnit::make(kind, side, hp, at);
        register_(u);
        return u;
    }
    // Registration as the world files its kinds, without the kinds' own set-up steps.
    void register_(GameObj* u) {
        world->getSideList(u->getSide()).push(u);
        world->getAllUnits().push(u);
    }

    FighterType* type(const std::string& name, int cls, unsigned char flags, int hp = 100, int attack = 10) {
        types.push_back(makeType(name, cls, flags, hp, attack));
        return types.back().get();
    }

    eng::Director& d = eng::Director::instance();
    eng::NullRenderer renderer;
    std::vector<std::string> savedPaths;
    long baseline = 0;
    float savedOmega = 0;
    float savedBaseOmega = 0;
    eng::Scene* scene = nullptr;
    Game* world = nullptr;
    GameMap* mapPtr = nullptr;
    eng::Scheduler* scheduler = nullptr;
    GameLayer* layer = nullptr;
    std::vector<std::unique_ptr<FighterType>> types;
};

} // namespace battletest
