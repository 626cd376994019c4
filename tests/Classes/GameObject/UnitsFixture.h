#pragma once
// Stations, cores, minerals, transporters and giants in a headless battle: the battle
// fixture plus the steps the map view and the world's set-up take for them (placing a
// station, turning its runway and gem point into map space, handing out its cores).

#include <string>
#include <vector>

#include "../Game/BattleFixture.h"
#include "Game/Game.h"
#include "GameObject/AllyBase.h"
#include "GameObject/BaseCore.h"
#include "GameObject/EnemyBase.h"
#include "GameObject/FighterLoader.h"
#include "GameObject/GiantLoader.h"
#include "GameObject/GiantType.h"
#include "Map/BaseConfig.h"
#include "Map/GameMap.h"
#include "Model/FighterManager.h"
#include "Weapon/WeaponLoader.h"
#include "Weapon/WeaponType.h"
#include "Utils/AudioManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/sprite/Sprite.h"

namespace unitstest {

constexpr const char* kBlastSound = "Sounds/sound_missile_explode.mp3";

// The size the packaged image has.
inline eng::Size imageSize(const char* path) {
    eng::Sprite* sprite = eng::Sprite::create(path);
    return sprite ? sprite->contentSize() : eng::Size();
}

// Records what the units tell their observers.
class EventLog : public UnitObserver {
public:
    void onEvent(EventObserver event, GameObj*, const void*) override { events.push_back(event); }
    int count(EventObserver event) const {
        int n = 0;
        for (EventObserver e : events) n += e == event ? 1 : 0;
        return n;
    }
    std::vector<EventObserver> events;
};

class UnitsTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        savedVolume = gAudioManager.getEffectsVolume();
        gAudioManager.setEffectsVolume(1);
        eng::AudioEngine::instance().clearRecord();
    }
    void TearDown() override {
        if (weaponsLoaded) gFighterManager.removeAllWeaponType();
        gFighterManager.removeBattleFighterTypes();
        gAudioManager.setEffectsVolume(savedVolume);
        eng::AudioEngine::instance().clearRecord();
        BattleTest::TearDown();
    }

    BaseConfig* config(int side, int maxHp) {
        BaseConfig* c = mapPtr->getOrCreateBaseConfig(side);
        c->maxHp = maxHp;
        c->defence = 3;
        return c;
    }

    // As the map view leaves the stations once the own one has arrived, and as the world's
    // set-up then reads their runways: in map space.
    template <class Station>
    Station* place(Station* station, int side, eng::Vec2 anchor, eng::Vec2 at) {
        station->setAnchorPoint(anchor);
        station->setPosition(at);
        world->getElementLayer()->addChild(station, 40);
        GameTestAccess::setStation(*world, side, station);
        BaseConfig* c = station->getConfig();
        c->launchRect.origin = world->convertToMapSpace(station->convertToWorldSpace(c->launchRect.origin));
        c->gemPoint = world->convertToMapSpace(station->convertToWorldSpace(c->gemPoint));
        return station;
    }
    AllyBase* ownStation(int maxHp = 100) {
        return place(AllyBase::create(config(0, maxHp)), 0, eng::Vec2(0, 0), eng::Vec2(0, 136));
    }
    EnemyBase* enemyStation(int maxHp = 100) {
        return place(EnemyBase::create(config(1, maxHp)), 1, eng::Vec2(0, 1), eng::Vec2(0, battletest::kMapSize.height));
    }

    // Five cores as the map view hands them out, registered with the world.
    std::vector<BaseCore*> giveCores(BaseFacility* station, int side, int n = 5) {
        eng::RefArray<BaseCore> list;
        std::vector<BaseCore*> cores;
        for (int i = 0; i < n; ++i) {
            BaseCore* core = BaseCore::create();
            core->setSide(side);
            core->setHomeSide(side);
            core->init(station);
            core->setPosition(eng::Vec2(270.0f + 18 * i, side == 0 ? 250.0f : 1800.0f));
            world->registerGameObj(core);
            list.push(core);
            cores.push_back(core);
        }
        station->setCores(list);
        return cores;
    }

    // The map-space line a unit of that side must cross to leave the runway.
    float runwayLine(int side) {
        const eng::Rect& r = mapPtr->getBaseConfig(side)->launchRect;
        return side == 0 ? r.origin.y + r.size.height : r.origin.y - r.size.height;
    }

    int blastSounds() const {
        int n = 0;
        for (const eng::AudioRecordEntry& e : eng::AudioEngine::instance().record())
            if (e.kind == eng::AudioKind::Effect && e.action == eng::AudioAction::Play && e.path == kBlastSound) ++n;
        return n;
    }

    // Frames until `done` holds, at most `limit`; the number run, or -1.
    template <class Done>
    int framesUntil(Done done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (done()) return i;
        }
        return -1;
    }

    // The package's weapons, in the fighter registry while the test runs.
    void loadWeapons() {
        WeaponLoader loader;
        WeaponLoader::TypeList list;
        std::string xml = packagefiles::resource("weapons.xml");
        ASSERT_TRUE(loader.parseFromXml(list, xml.data(), xml.size()));
        gFighterManager.addWeaponTypes(list);
        weaponsLoaded = true;
    }
    // A fighter file of the package, registered as a battle's type.
    FighterType* loadFighter(const std::string& name) {
        auto type = std::make_unique<FighterType>();
        FighterLoader loader;
        loader.setFighterType(type.get(), 1);
        std::string xml = packagefiles::resource("Units/" + name);
        EXPECT_TRUE(loader.parseFromXml(xml.data(), xml.size())) << name;
        return gFighterManager.addFighterType(std::move(type), FighterManager::Origin::Battle);
    }
    // A giant file of the package.
    std::unique_ptr<GiantType> loadGiant(const std::string& name) {
        auto type = std::make_unique<GiantType>();
        GiantLoader loader;
        loader.setGiantType(type.get());
        std::string xml = packagefiles::resource("Units/" + name);
        EXPECT_TRUE(loader.parseFromXml(xml.data(), xml.size())) << name;
        return type;
    }

    float savedVolume = 1;
    bool weaponsLoaded = false;
};

} // namespace unitstest
