#pragma once
// Fighters of the real package in a headless battle: the battle fixture's world plus the
// weapon file and the fighter files of the repository's Resources/, the own station's gem
// point and runway, and a probe station in each side's slot. Fighters are made as the
// world makes them (initWithType, a position, registerGameObj).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/Game/BattleFixture.h"
#include "Classes/Model/PackageFiles.h"
#include "Animation/AnimManager.h"
#include "GameObject/BaseFacility.h"
#include "GameObject/FActions/FAction.h"
#include "GameObject/Fighter.h"
#include "GameObject/FighterLoader.h"
#include "GameObject/FighterType.h"
#include "Map/GameMap.h"
#include "Model/FighterManager.h"
#include "Weapon/WeaponFactory.h"
#include "Weapon/WeaponLoader.h"
#include "Weapon/WeaponType.h"
#include "engine/base/Log.h"

namespace fightertest {

using namespace battletest;

// Where the own station takes its ore and where each side's runway ends.
const eng::Vec2 kOwnGem(320, 80);
const eng::Rect kOwnRunway(230, 79, 180, 110);     // line at y 189
const eng::Rect kEnemyRunway(230, 1900, 180, 110); // line at y 1790

// A station with no art: what the launch action asks of a side's station.
class ProbeStation : public BaseFacility {
public:
    void setHpRemain(float) override {}
};

class FighterTest : public BattleTest {
protected:
    void SetUp() override {
        // The world's animation player reads the process-wide catalogue: this one.
        savedCatalogue = gAnimManager;
        gAnimManager = &catalogue;
        BattleTest::SetUp();
        {
            eng::LogCapture quiet;
            std::string animations = packagefiles::resource("animations.xml");
            catalogue.parseFromXml(animations.data(), animations.size(), nullptr);
        }
        // The package's tuning values, whatever an earlier test left in the globals.
        for (size_t i = 0; i < kTuningCount; ++i) {
            savedTuning[i] = *kTuning[i].global;
            *kTuning[i].global = kTuning[i].value;
        }
        {
            eng::LogCapture quiet;
            std::string xml = packagefiles::resource("weapons.xml");
            WeaponLoader loader;
            WeaponLoader::TypeList list;
            ASSERT_TRUE(loader.parseFromXml(list, xml.data(), xml.size()));
            gFighterManager.addWeaponTypes(list);
        }
        setUpStations();
    }

    // The map's station records and a probe station on each side.
    void setUpStations() {
        BaseConfig* own = mapPtr->getOrCreateBaseConfig(GameMap::kBaseOwn);
        own->gemPoint = kOwnGem;
        own->launchRect = kOwnRunway;
        BaseConfig* enemy = mapPtr->getOrCreateBaseConfig(GameMap::kBaseEnemy);
        enemy->gemPoint = eng::Vec2(320, 1950);
        enemy->launchRect = kEnemyRunway;
        for (int side = 0; side < 2; ++side) {
            stations[side] = new ProbeStation();
            stations[side]->autorelease();
            stations[side]->init(side == 0 ? own : enemy);
            GameTestAccess::setStation(*world, side, stations[side]);
        }
    }
    // A new world in place of the fixture's (same map, layer and stations), for a test
    // that runs one battle twice.
    void freshWorld() {
        layer->removeFromParent(true);
        delete world;
        world = new Game();
        gGame = world;
        world->getUnitIndex().setPlainScanBelow(0);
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
        setUpStations();
    }

    void TearDown() override {
        // The world goes before the catalogue its player reads, and the catalogue's
        // frame animations before the fixture counts what is left alive.
        delete world;
        world = nullptr;
        gGame = nullptr;
        catalogue.removeAllAnimations();
        gAnimManager = savedCatalogue;
        BattleTest::TearDown();
        gFighterManager.removeAllWeaponType();
        for (size_t i = 0; i < kTuningCount; ++i) *kTuning[i].global = savedTuning[i];
    }

    struct Tuning {
        float* global;
        float value;
    };
    static constexpr size_t kTuningCount = 8;
    const Tuning kTuning[kTuningCount] = {
        {&gDistanceTolerance, 4},    {&gDecelerateDistance, 20},    {&gFighterSpeedVaryRate, 0.4f},
        {&gAlliesOffsetKeep, 20},    {&gRotationTolerance, 5},      {&gFighterPosXLeft, 20},
        {&gAttTarSearchFreq, 0.1f},  {&gAttTarSearchRegulator, 0.05f},
    };
    float savedTuning[kTuningCount] = {};

    // A type read from the package's fighter file "Units/<name>".
    FighterType* packaged(const std::string& name) {
        auto type = std::make_unique<FighterType>();
        std::string xml = packagefiles::resource("Units/" + name);
        FighterLoader loader;
        loader.setFighterType(type.get());
        eng::LogCapture quiet;
        EXPECT_TRUE(loader.parseFromXml(xml.data(), xml.size())) << name;
        types.push_back(std::move(type));
        return types.back().get();
    }

    // Made, placed and registered as the world does it; autoreleased.
    Fighter* fighter(FighterType* t, int side, eng::Vec2 at, int level = 1, float rotation = -1) {
        Fighter* f = Fighter::create();
        EXPECT_EQ(1, f->initWithType(t, level, side));
        f->setRotation(rotation >= 0 ? rotation : (side == 0 ? 0.0f : 180.0f));
        f->setPosition(at);
        world->registerGameObj(f);
        return f;
    }
    // Made and placed, not registered (a fighter about to launch).
    Fighter* unregistered(FighterType* t, int side, eng::Vec2 at) {
        Fighter* f = Fighter::create();
        EXPECT_EQ(1, f->initWithType(t, 1, side));
        f->setRotation(side == 0 ? 0.0f : 180.0f);
        f->setPosition(at);
        return f;
    }

    template <class T>
    T* make(int code) {
        return static_cast<T*>(world->allocFAction(code));
    }

    ProbeStation* stations[2] = {};
    AnimManager catalogue;
    AnimManager* savedCatalogue = nullptr;
};

} // namespace fightertest
