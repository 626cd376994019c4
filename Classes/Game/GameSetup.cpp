// Setting a battle up: loading it for a map, starting it on a new battle layer (also at a
// restart, which keeps the loaded map, scheduler, build bar and wave AI), the moment it
// begins running, and the calls the map view makes while it places the stations.
#include <cstdlib>
#include <vector>

#include "Animation/AnimManager.h"
#include "Animation/AnimPlayer.h"
#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "Game/BattleAssert.h"
#include "Game/FighterSlot.h"
#include "Game/Game.h"
#include "Game/GameDirector.h"
#include "Game/GameJudge.h"
#include "Game/MarchAI.h"
#include "GameObject/AchievementGalaxy.h"
#include "GameObject/AchievementType.h"
#include "GameObject/BaseFacility.h"
#include "GameObject/BlackHole.h"
#include "GameObject/Captain.h"
#include "GameObject/FighterType.h"
#include "GameObject/GemPlanet.h"
#include "Layers/GameLayer.h"
#include "Layers/MapLayer.h"
#include "Map/GameMap.h"
#include "Model/CommonSave.h"
#include "Model/Data.h"
#include "Model/DataLoader.h"
#include "Model/DataManager.h"
#include "Model/FighterManager.h"
#include "Model/GalaxyData.h"
#include "Model/GalaxyManager.h"
#include "Model/MainInterfaceManager.h"
#include "Utils/AudioManager.h"
#include "Weapon/WeaponLoader.h"
#include "Weapon/WeaponType.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace {
using battle::kGameSource;

// The tutorial loads this captain directly instead of asking which one is on duty.
constexpr int kTutorialCaptain = 4;
constexpr int kTutorialCaptainLevel = 15;
constexpr int kGuardianFreeBuilds = 2;
constexpr float kTutorialStepDelay = 3.0f;
constexpr int kEndlessAchievementKind = 2;

bool isTutorialBattle() { return gGameDirector.isTutorial(); }
} // namespace

// Takes the map over first, then builds galaxy, captain, fighter types, weapons, animations, slots
// and wave AI on it. A null map, no data loader or no captain ends the load with false; in the
// last two cases map_ already holds the new map.
bool Game::startLoadGame(GameMap* map) {
    BATTLE_ASSERT(kGameSource, map, "");
    if (!map) return false;
    map_.reset(map);
    BATTLE_ASSERT(kGameSource, gDataLoader, "No Data Loader!");
    if (!gDataLoader) return false;
    map_->initGridMap();
    // A galaxy that is not found does not stop the load, so later code has to test galaxy_ before
    // using it.
    galaxy_ = gGalaxyManager ? gGalaxyManager->findGalaxyData(map_->galaxy) : nullptr;
    BATTLE_ASSERT(kGameSource, galaxy_, "");

    int captainId = kTutorialCaptain;
    if (isTutorialBattle()) {
        gDataLoader->loadCaptain(kTutorialCaptain);
    } else {
        // A negative id means no captain is on duty, and the load stops.
        captainId = Captain::getCaptainOnDuty();
        if (captainId < 0) {
            eng::log("Get Active Captain Failed!");
            return false;
        }
    }
    captain_ = gMainInterfaceManager.findCaptain(captainId);
    BATTLE_ASSERT(kGameSource, captain_, "Null Captain");
    if (!captain_) return false;
    if (isTutorialBattle()) {
        captain_->setCaptainLevelIndex(kTutorialCaptainLevel);
        const int levels[Captain::kMaxSkills] = {0, 0, 10};
        // Slots count from 1 and the array from 0, so slots 1 and 2 get level 0 and slot 3 gets
        // level 10.
        for (int slot = 1; slot <= Captain::kMaxSkills; ++slot)
            if (Skill* skill = captain_->getSkill(slot)) skill->setLevel(levels[slot - 1]);
    }
    // While the first tutorial setting is still 0 the captain starts with full energy, otherwise
    // with none.
    captain_->setSkillEnergy(gCommonSave.getInt(kSettingTutorial1) == 0 ? Captain::kMaxSkillEnergy : 0);

    eng::SpriteFrameCache::instance().addFramesFromFile("img/fighter_life_pro.plist");
    eng::SpriteFrameCache::instance().addFramesFromFile("img/map_elements.plist");
    scheduler_ = eng::Scheduler::create();
    // Emptied before new stations are placed, because setStation asserts that the place it fills
    // is free.
    for (auto& station : stations_) station.reset();
    blackHoles_.clear();

    gDataLoader->loadMapFighters(map_.get());
    if (map_->hasBoss()) gDataLoader->loadGiant(map_->boss.c_str());
    // Map fighters count from 1. An unknown type is asserted on and passed over; it does not make
    // the load return false.
    for (int i = 1; i <= map_->getFighterCount(); ++i) {
        FighterType* type = gFighterManager.findFighterType(map_->getFighterType(i));
        BATTLE_ASSERT(kGameSource, type, "Null Map Fighter!");
        if (type) BATTLE_ASSERT(kGameSource, type->getLevel(map_->getFighterLevel(i)), "");
    }

    WeaponLoader::TypeList weapons;
    WeaponLoader().loadFromRawFileNamed("weapons.xml", weapons);
    // Counted before the list is handed over, so the log does not depend on what addWeaponTypes
    // does with it.
    long weaponCount = static_cast<long>(weapons.size());
    gFighterManager.addWeaponTypes(weapons);
    eng::log("Weapons Loaded: %ld", weaponCount);
    BATTLE_ASSERT(kGameSource, gAnimManager, "");
    if (gAnimManager) {
        gAnimManager->loadFromRawFileNamed("animations.xml", nullptr);
        eng::log("Animations Loaded: %d", gAnimManager->getTotalAnimations());
    }

    initFighterSlots();

    BATTLE_ASSERT(kGameSource, !marchAI_, "");
    marchAI_ = std::make_unique<MarchAI>();
    marchAI_->initWithMap();
    return true;
}

// Rebuilds the build bar: collects the unlocked fighters as id and level pairs, then walks the
// fighter list and makes one slot for each entry that has both a pair and a known type.
void Game::initFighterSlots() {
    // The vector holds plain pointers that it owns, so the slots are deleted before it is cleared.
    for (FighterSlot* slot : fighterSlots_) delete slot;
    fighterSlots_.clear();
    fighterSlots_.shrink_to_fit();

    std::vector<int> unlocked;   // fighter type id, level, ...
    if (isTutorialBattle()) {
        // Three pairs: type 1 at level 9, type 21 at level 12 and type 41 at level 12.
        unlocked = {1, 9, 21, 12, 41, 12};
    } else if (!gData.allUnlockedFighters(unlocked) || unlocked.size() % 2 != 0) {
        // A failed read or an odd count cannot be split into pairs. The old slots are already
        // gone, so the bar stays empty.
        gData.onDataError(0);
        return;
    }
    gData.loadFighterList();
    int entries = gData.getFighterListSize();
    // A negative size is turned into 0 first, as the cast to size_t would make it a huge number.
    fighterSlots_.reserve(static_cast<size_t>(entries > 0 ? entries : 0));
    // The bar keeps the order of the fighter list, not of the unlocked pairs.
    for (int i = 1; i <= entries; ++i) {
        FighterInfo* info = gData.getFighterInfo(i);
        if (!info) continue;
        // -1 stands for not unlocked, so a level of 0 still gets a slot. The search does not stop
        // at a hit: if an id occurs twice, its last pair decides the level.
        int level = -1;
        for (size_t k = 0; k + 1 < unlocked.size(); k += 2)
            if (unlocked[k] == info->fighterId) level = unlocked[k + 1];
        if (level < 0) continue;
        FighterType* type = gFighterManager.findFighterType(info->name.c_str());
        BATTLE_ASSERT(kGameSource, type, "");
        if (!type) continue;
        auto* slot = new FighterSlot();
        slot->setType(type, static_cast<unsigned char>(level), this);
        fighterSlots_.push_back(slot);
    }
}

void Game::setGameLayer(GameLayer* layer) { layer_ = layer; }

// Needs both the layer and the map, and does nothing without them. It resets the run's own values
// and reuses what startLoadGame made, so it can be called again for a restart.
void Game::startGame() {
    BATTLE_ASSERT(kGameSource, layer_, "GameLayer not ready yet");
    BATTLE_ASSERT(kGameSource, map_, "Game map not ready yet");
    if (!layer_ || !map_) return;
    clock_.reset();
    // A restart starts on a free grid: the last run's guards, guardians and deposits
    // do not hold their cells.
    map_->initGridMap();
    map_->chooseGuards();
    if (animPlayer_ && scheduler_) animPlayer_->setScheduler(scheduler_.get());
    changeGameSpeed(1);
    for (FighterSlot* slot : fighterSlots_) {
        FighterType* type = slot->getType();
        // Set anew at each start, so free builds used in the last run are given back.
        slot->setFreeBuilds(type && type->type == kFighterGuardian ? kGuardianFreeBuilds : 0);
    }
    // A negative amount in the map counts as 0.
    money_ = map_->mineral < 0 ? 0 : map_->mineral;
    // The battle stays paused until onReadyToBattle; until then scheduleSpawn and onLaunchSkill
    // return without doing anything.
    setState(kGsPaused);
    windowSize_ = eng::Director::instance().winSize();
    // Comes after money_ and the free builds are set, so a flag that depends on them sees the new
    // values.
    for (FighterSlot* slot : fighterSlots_) slot->refreshFlag();
    layer_->initGameWorld();
    if (map_->isEndless() && gemPlanet_) {
        if (scheduler_) gemPlanet_->setScheduler(scheduler_.get());
        gemPlanet_->setHitPool(map_->drop_hp);
    }
    // Touch stays off while the world is being set up; onReadyToBattle turns it on or starts a
    // tutorial instead.
    layer_->setTouchEnabled(false);
    if (marchAI_) marchAI_->reset();
    if (gGameJudge) gGameJudge->reset();
    layer_->scheduleUpdate();

    bool music = gCommonSave.getInt(kSettingMusic) != 0;
    if (music && gAudioManager.getMusicVolume() > 0)
        eng::AudioEngine::instance().playMusic(map_->isEndless() ? "Sounds/music_blackhole.mp3"
                                                                 : "Sounds/music_galaxy.mp3");
    gAudioManager.setMusicVolume(music ? 1.0f : 0.0f);
}

// Switches to play, sends out the starting gatherers, then takes one branch: one of three
// tutorials, or plain touch and tilt control.
void Game::onReadyToBattle() {
    setState(kGsPlay);
    if (map_ && map_->init_collect > 0) {
        FighterSlot* collector = nullptr;
        // The first gatherer in bar order is used, with its slot's level. Without one, no starting
        // gatherers are made.
        for (FighterSlot* slot : fighterSlots_)
            if (slot->getType() && slot->getType()->type == kFighterGatherer) {
                collector = slot;
                break;
            }
        if (collector) {
            // createAlly ignores this point and picks its own start on the runway; it only needs a
            // variable to bind to. The direct call also goes past builder_, so these units take no
            // build slot time.
            eng::Vec2 unused(0, 0);
            for (int i = 0; i < map_->init_collect; ++i)
                createAlly(collector->getType()->name.c_str(), collector->getLevel(), unused, true);
        }
    }
    if (layer_) {
        if (gCommonSave.getInt(kSettingTutorial1) == 0) {
            gDataManager.spendEnergy(1, true);
            // Kept in the layer because checkTutorialEnd uses the same delay for the following
            // panel.
            layer_->tutorialStepDelay = kTutorialStepDelay;
            layer_->tutorialStep = 1;
            layer_->setTouchEnableOnShowTutorial(false);
            layer_->scheduleOnce(&GameLayer::showTutorialPanel, kTutorialStepDelay);
        } else if (gCommonSave.getInt(kSettingTutorial3) == 0 && map_ && map_->stage == 1 && galaxy_ &&
                   galaxy_->number <= 1) {
            layer_->unlockSpeedTutorial();
        } else if (gCommonSave.getInt(kSettingUnlockGuard) == 0 && fighterSlotCount() >= 5) {
            layer_->guardTutorial();
        } else {
            layer_->setTouchEnabled(true);
            layer_->setTiltEnabled(true);
        }
    }
    getEndlessAchievementTime();
}

// Endless galaxies only: announces the start, then takes endlessTarget_ from the first achievement
// page whose goal for this galaxy is not yet met.
void Game::getEndlessAchievementTime() {
    if (!map_ || !galaxy_ || !galaxy_->isEndless()) return;
    // The array lives on the stack, so a listener must copy what it wants to keep. The event goes
    // out before the search, which therefore sees changes made by listeners.
    int start[4] = {galaxy_->number, 0, 0, 1};
    gEventDispatcher.dispatchEvent(kEventWin, start);
    int pages = gMainInterfaceManager.getAchievementGalaxyCount();
    for (int index = 1; index <= pages; ++index) {
        AchievementGalaxy* page = gMainInterfaceManager.findAchievementGalaxy(index);
        AchievementType* goal =
            page ? page->findAchievementType(kEndlessAchievementKind, galaxy_->name.c_str(), nullptr) : nullptr;
        // Pages without such a goal, or with one already met, are passed over. If none is left,
        // endlessTarget_ is not changed.
        if (!goal || goal->getIsMeetExchangeConditions()) continue;
        endlessTarget_ = goal->getTarget();
        break;
    }
}

void Game::checkTutorialEnd() {
    if (layer_ && layer_->tutorialStep > 0)
        layer_->scheduleOnce(&GameLayer::showTutorialPanel, layer_->tutorialStepDelay);
}

// Index 0 is the own station and 1 the enemy's, as onPostLaunch reads them; other values are
// ignored.
void Game::setStation(int index, BaseFacility* station) {
    if (index != 0 && index != 1) return;
    BATTLE_ASSERT(kGameSource, !stations_[index], "");
    stations_[index] = station;
}

namespace {
// A point of the station's own space in the map view's space.
eng::Vec2 toMapView(BaseFacility* station, MapLayer* mapView, eng::Vec2 point) {
    // Goes through world space, the one space both nodes share. Without a map view the world point
    // is returned as it is.
    eng::Vec2 world = station->convertToWorldSpace(point);
    return mapView ? mapView->convertToNodeSpace(world) : world;
}

// The converted points overwrite the station's own config, so a second run on the same config
// would convert them twice. Only the rectangle's origin moves; its size is kept.
void convertRunway(BaseFacility* station, MapLayer* mapView) {
    BaseConfig* config = station ? station->getConfig() : nullptr;
    if (!config) return;
    eng::Vec2 origin = toMapView(station, mapView, config->launchRect.origin);
    config->launchRect.origin = origin;
    config->gemPoint = toMapView(station, mapView, config->gemPoint);
}
} // namespace

void Game::initRunwayPosition() {
    MapLayer* mapView = getMapLayer();
    convertRunway(stations_[0].get(), mapView);
    // The enemy runway is used on finite maps only; on endless ones createEnemy brings fighters
    // out of black holes.
    if (map_ && map_->isFinite()) convertRunway(stations_[1].get(), mapView);
}

void Game::registerBlackHole(BlackHole* hole) {
    BATTLE_ASSERT(kGameSource, hole, "Null BlackHole!");
    if (!hole) return;
    if (MapLayer* mapView = getMapLayer()) {
        eng::Node* hpLayer = mapView->createHpLayer();
        // One step below the HP layer, so the life bars are drawn over the hole.
        mapView->addChild(hole, hpLayer->zOrder() - 1);
    }
    blackHoles_.push(hole);
}
