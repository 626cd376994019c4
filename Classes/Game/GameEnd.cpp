// The end of a battle: a core destroyed, game over with the judge's awards saved and
// reported, and the stop and purge that a restart, the next stage or the way back to
// the station go through. Also the energy prices of a restart and of the next stage.
#include <initializer_list>
#include <vector>

#include "Animation/AnimPlayer.h"
#include "Components/CaptainSkill.h"
#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "Game/BattleAssert.h"
#include "Game/FighterSlot.h"
#include "Game/Game.h"
#include "Game/GameDirector.h"
#include "Game/GameJudge.h"
#include "GameObject/BaseCore.h"
#include "GameObject/BaseFacility.h"
#include "GameObject/BlackHole.h"
#include "GameObject/Captain.h"
#include "GameObject/DropItem.h"
#include "GameObject/Fighter.h"
#include "GameObject/GameObj.h"
#include "GameObject/Giant.h"
#include "GameObject/ShieldAttack.h"
#include "Layers/GameLayer.h"
#include "Layers/MapLayer.h"
#include "Map/GameMap.h"
#include "Model/CommonSave.h"
#include "Model/Data.h"
#include "Model/GalaxyData.h"
#include "Model/GalaxyManager.h"
#include "Weapon/WeaponFactory.h"
#include "engine/base/Log.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/sprite/Sprite.h"

namespace {
using battle::kGameSource;

constexpr float kWindowDelay = 2;        // seconds before the result window
constexpr float kFinalScrollSeconds = 0.2f;
constexpr int kFreeRestartSeconds = 30;

void send(int id, std::initializer_list<int> values) {
    std::vector<int> data(values);
    gEventDispatcher.dispatchEvent(id, data.data());
}
} // namespace

int Game::galaxyNumber() const { return galaxy_ ? galaxy_->number : (map_ ? map_->galaxy : 0); }

void Game::onObjKilled(GameObj* obj, GameObj* killer) {
    if (!obj) return;
    if (obj->getKind() == GameObj::kKindCore) onBaseDestroyed(static_cast<BaseCore*>(obj));
    else if (obj->getKind() == GameObj::kKindFighter) onFighterKilled(static_cast<Fighter*>(obj), killer);
}

void Game::onBaseDestroyed(BaseCore* core) {
    if (state_ != kGsPlay || !core) return;
    eng::Retained<BaseCore> keep(core);
    // A copy: ending a unit may change the lists.
    std::vector<eng::Retained<GameObj>> side;
    for (GameObj* obj : getSideList(core->getSide())) side.emplace_back(obj);
    for (auto& obj : side) obj->selfTerminate();
    if (BaseFacility* station = core->getFacility()) {
        eng::RefArray<BaseCore> cores(station->getCores());
        for (BaseCore* other : cores)
            if (other != core) other->selfTerminate();
    }
    if (gGameJudge) gGameJudge->won = core->getSide() == GameObj::kSideEnemy;
    gEventDispatcher.dispatchEvent(kEventBaseDestroyed, nullptr);
    gameOver();
}

void Game::gameOver() {
    if (state_ == kGsGameOver || state_ == kGsActionStopped) return;
    changeGameSpeed(1);
    if (gGameJudge) gGameJudge->battleTime = clock_.getWholeSeconds();
    setState(kGsGameOver);
    // The clock runs on until the window shows: an endless goal reached in that time was
    // not held.
    endlessTarget_ = 0;
    clearBullets();
    if (gGameJudge) gGameJudge->calcAwards(map_.get());

    if (gGameDirector.isTutorial()) {
        if (layer_) layer_->scheduleTutorialOver(kWindowDelay);
    } else {
        if (layer_) layer_->scheduleGameOverUI(kWindowDelay);
        saveResult();
    }
    if (gCommonSave.getInt(kSettingTutorial1) == 0) gCommonSave.setInt(kSettingTutorial1, 1);
    if (!layer_) return;
    layer_->setTouchEnabled(false);

    MapLayer* mapView = getMapLayer();
    if (!mapView) return;
    bool won = gGameJudge && gGameJudge->won;
    float y = mapView->position().y;
    if (!map_ || map_->isEndless() || !won) {
        if (y < layer_->getMapMinPositionY())
            layer_->scrollTo(eng::Vec2(0, layer_->getMapMinPositionY()), kFinalScrollSeconds);
    } else if (y > layer_->getMapMaxPositionY()) {
        layer_->scrollTo(eng::Vec2(0, layer_->getMapMaxPositionY()), kFinalScrollSeconds);
    }
}

void Game::saveResult() {
    if (!map_) return;
    int galaxy = galaxyNumber();
    bool won = gGameJudge && gGameJudge->won;
    if (map_->isFinite() && won) {
        int stage = map_->stage;
        int medals = gGameJudge->getMedalResult();
        eng::log("medal result: %d", medals);
        int saved = gData.getStageScore(galaxy, stage);
        BATTLE_ASSERT(kGameSource, saved != Data::kStageUnreadable && saved != Data::kStageLocked, "");
        // A score that cannot be read counts as none, so the win writes it again.
        bool kept = saved != Data::kStageUnreadable && saved >= medals;
        if (!kept && !gData.unlockGalaxy(galaxy, stage, medals)) {
            BATTLE_ASSERT(kGameSource, false, "Save Stage Score Failed!");
            return;
        }
        send(kEventWin, {galaxy, stage, medals, 0});
        if (!galaxy_) return;   // without the galaxy's record its last stage is unknown
        if (stage >= galaxy_->stages) {
            int next = gGalaxyManager ? gGalaxyManager->nextFiniteGalaxy(galaxy) : -1;
            bool more = gGalaxyManager && galaxy < gGalaxyManager->getFiniteGalaxyCount() && next > 0;
            if (more && !gData.isGalaxyUnlocked(next)) {
                if (!gData.unlockGalaxy(next, 1, -1)) {
                    BATTLE_ASSERT(kGameSource, false, "Unlock Galaxy Error!");
                } else if (gData.setCurrentGalaxy(next)) {
                    send(kEventGalaxyUnlocked, {next});
                } else {
                    BATTLE_ASSERT(kGameSource, false, "Set Current Galaxy Error!");
                }
                send(kEventGalaxyClearance, {galaxy});
            }
        } else if (!gData.isStageUnlocked(galaxy, stage + 1)) {
            if (gData.unlockGalaxy(galaxy, stage + 1, -1)) send(kEventStageUnlocked, {galaxy, stage + 1});
            else BATTLE_ASSERT(kGameSource, false, "Unlock next stage Error!");
        }
        return;
    }
    if (map_->isEndless()) {
        int held = clock_.getWholeSeconds();
        int best = gData.getEndlessTime(galaxy);
        // A best time that cannot be read counts as none.
        bool beaten = best == Data::kStageUnreadable || best < held;
        if (beaten && !gData.setEndlessTime(galaxy, held)) {
            BATTLE_ASSERT(kGameSource, false, "Save Endless Score Failed!");
            return;
        }
        send(kEventWin, {galaxy, 0, held, 1});
    }
}

void Game::stopGame(bool) {
    pauseGame();
    if (layer_) {
        layer_->unscheduleAllTimers();
        layer_->unregisterAnimObserver();
    }
    purgeGame();
    stopAllAnimation();
    // The scheduler outlives a restart: nothing the last run left on it may fire in the next.
    if (scheduler_) scheduler_->unscheduleEverything();
}

void Game::purgeGame() {
    // A restart starts without a waiting point skill or a chosen guardian slot.
    cancelCurrSkill();
    pendingSkill_ = nullptr;
    cancelSelecteSlot();
    if (layer_) {
        layer_->clearBuildSlots();
        layer_->clearFighterList();
    }
    if (captain_) captain_->setSkillEnergy(0);
    builder_.cancleAllBuilds();
    if (giant_) {
        giant_->removeFromParent(true);
        giant_.reset();
    }
    for (FighterSlot* slot : fighterSlots_) slot->removeAllObservers();
    drops_.clear();
    clearGuardianQueue();
    unregisterAllShields();
    for (CaptainSkill* skill : activeSkills_) delete skill;
    activeSkills_.clear();
    blackHoles_.clear();
    ownUnits_.clear();
    enemyUnits_.clear();
    {
        std::vector<eng::Retained<GameObj>> leaving;
        for (GameObj* obj : allUnits_) leaving.emplace_back(obj);
        for (auto& obj : leaving) obj->onQuitGame();
        allUnits_.clear();
        for (auto& obj : leaving) obj->invalidateRefs();
    }
    flushRecycledActions();
    if (weaponFactory_) weaponFactory_->removeAllWeapons();
    for (auto& station : stations_) station.reset();
    {
        std::vector<eng::Retained<GameObj>> leaving;
        for (GameObj* obj : minerals_) leaving.emplace_back(obj);
        minerals_.clear();
        for (auto& obj : leaving) obj->invalidateRefs();
    }
    maskSources_.clear();
    maskSprite_.reset();
}

int Game::getEnergyToRestart() const {
    // After the end the judge holds the time played; the clock runs on behind the window.
    bool over = state_ == kGsGameOver || state_ == kGsActionStopped;
    int played = over && gGameJudge ? gGameJudge->battleTime : clock_.getWholeSeconds();
    if (played < kFreeRestartSeconds) return 0;
    if (galaxy_ && galaxy_->isEndless()) return galaxy_->endless ? galaxy_->endless->cost : 0;
    return 1;
}
