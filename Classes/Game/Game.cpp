// The battle world's core: construction and teardown, the registry, states and speed,
// the frame update in the order it runs, the battle clock and the small services units
// use. Set-up, spawning, the end, money, skills, rewards, the script hook and the
// queries live in the other Game*.cpp files.
#include "Game/Game.h"

#include <cstdio>

#include "Animation/AnimManager.h"
#include "Animation/AnimPlayer.h"
#include "Components/CaptainSkill.h"
#include "Components/ShakeAlgorithm.h"
#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "Game/BattleAssert.h"
#include "Game/FighterSlot.h"
#include "Game/GameJudge.h"
#include "Game/LandRequest.h"
#include "Game/MarchAI.h"
#include "GameObject/BaseFacility.h"
#include "GameObject/BlackHole.h"
#include "GameObject/Captain.h"
#include "GameObject/DropItem.h"
#include "GameObject/FActions/FActionAttack.h"
#include "GameObject/FActions/FActionFollow.h"
#include "GameObject/FActions/FActionGather.h"
#include "GameObject/FActions/FActionHeal.h"
#include "GameObject/FActions/FActionLaunch.h"
#include "GameObject/FActions/FActionMove.h"
#include "GameObject/FActions/FActionPatrol.h"
#include "GameObject/FActions/FActionReturn.h"
#include "GameObject/FActions/FActionTeleport.h"
#include "GameObject/FActions/FActionTransport.h"
#include "GameObject/Fighter.h"
#include "GameObject/FighterHpSlot.h"
#include "GameObject/FighterType.h"
#include "GameObject/GemPlanet.h"
#include "GameObject/Giant.h"
#include "GameObject/Mineral.h"
#include "GameObject/ShieldAttack.h"
#include "GameObject/SkillType.h"
#include "Language/Language.h"
#include "Layers/CaptainPanel.h"
#include "Layers/GameLayer.h"
#include "Layers/MapLayer.h"
#include "Map/GameMap.h"
#include "Map/MiniMap.h"
#include "Model/GalaxyData.h"
#include "Model/TuningGlobals.h"
#include "UI/DropTipList.h"
#include "Weapon/Weapon.h"
#include "Weapon/WeaponFactory.h"
#include "engine/base/Log.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/sprite/Sprite.h"

Game* gGame = nullptr;

namespace {
using battle::kGameSource;

constexpr int kShieldSkill = 6;
constexpr int kBoostSkill = 8;

bool isAttackerClass(int cls) { return cls == kFighterBloodA || cls == kFighterBloodS; }
} // namespace

Game::Game() : weaponFactory_(std::make_unique<WeaponFactory>()), animPlayer_(std::make_unique<AnimPlayer>(gAnimManager)) {
    // The three unit lists share one index, whose bounds syncIndexBounds has to set before a unit
    // is pushed.
    allUnits_.attachIndex(&index_);
    ownUnits_.attachIndex(&index_);
    enemyUnits_.attachIndex(&index_);
    builder_.setWorld(this);
    clock_.reset();
}

Game::~Game() {
    // Has to come first: from here on recycleFAction deletes an action at once, rather than
    // leaving it in the bin for a later frame.
    destroying_ = true;
    purgeGame();
    // What a purge would have emptied, in case it could not.
    ownUnits_.clear();
    enemyUnits_.clear();
    allUnits_.clear();
    minerals_.clear();
    unregisterAllShields();
    // Skills, land requests and slots are held as raw pointers, so clearing the lists would not
    // free them; each one is deleted first.
    for (CaptainSkill* skill : activeSkills_) delete skill;
    activeSkills_.clear();
    for (LandRequest* request : landRequests_) delete request;
    landRequests_.clear();
    for (FighterSlot* slot : fighterSlots_) delete slot;
    fighterSlots_.clear();
    for (auto& station : stations_) station.reset();
    blackHoles_.clear();
    drops_.clear();
    layer_.reset();
    maskSprite_.reset();
    maskSources_.clear();
    giant_.reset();
    gemPlanet_.reset();
    weaponFactory_.reset();
    animPlayer_.reset();
    marchAI_.reset();
    map_.reset();
    scheduler_.reset();
    // Actions that were queued before destroying_ was set may still be in the bin and are deleted
    // here.
    flushRecycledActions();
    eng::log("Game Released!");
    // Another world may already have taken the pointer, so it is cleared only when it still names
    // this one.
    if (gGame == this) gGame = nullptr;
}

// --- The frame ---

void Game::update(float dt) {
    // At speed 3 a frame of 0.02 s counts as 0.06 s in the steps below.
    float t = speed_ * dt;
    syncIndexBounds();
    // Timers go on in this state, but the steps below are skipped: units are not updated and the
    // battle clock does not advance.
    if (state_ == kGsActionStopped) {
        if (scheduler_) scheduler_->update(t);
        return;
    }
    // Game over still runs the whole frame except the wave AI; a paused world leaves here, and not
    // even its scheduler moves.
    if (state_ != kGsPlay && state_ != kGsGameOver) return;

    // 1. The battle scheduler, with its own time scale (the speed) on top: its timers run
    //    at speed squared.
    if (scheduler_) scheduler_->update(t);
    // 2. Weapons in flight.
    if (weaponFactory_) weaponFactory_->update(t);
    flushRecycledActions();
    // 3. The build queue.
    builder_.update(t);
    // 4. The battle layer's build-queue widgets.
    if (layer_) layer_->updateBuildSlots(t);
    // 5. The build bar, in bar order.
    for (FighterSlot* slot : fighterSlots_) slot->update(t);
    // 6. Active captain skills; a finished one is deleted and the last takes its place.
    for (size_t i = 0; i < activeSkills_.size();) {
        CaptainSkill* skill = activeSkills_[i];
        skill->update(t);
        if (skill->isActive()) {
            ++i;
            continue;
        }
        // The entry is overwritten and popped before the delete, so the list no longer holds the
        // skill while its destructor runs.
        activeSkills_[i] = activeSkills_.back();
        activeSkills_.pop_back();
        delete skill;
    }
    // 7. The skill timers.
    if (layer_) layer_->updateSkillTimer(t);
    // 8. Every registered unit, in list order. An action a unit replaced during its update
    //    is deleted only once that update has returned.
    for (size_t i = 0; i < allUnits_.size(); ++i) {
        allUnits_[i]->update(t);
        flushRecycledActions();
    }
    // 9. The sweep of dead units.
    sweepDeadUnits();
    // 10. The stations, own then enemy.
    for (int i = 0; i < 2; ++i)
        if (stations_[i]) stations_[i]->update(t);
    // 11. The giant; gone once its fade and blasts have ended.
    if (giant_) {
        giant_->update(t);
        if (!giant_->isActive()) {
            giant_->removeFromParent(true);
            giant_.reset();
        }
    }
    // 12. Minerals.
    updateMinerals(t);
    // 13. The minimap.
    if (MiniMap* minimap = getMiniMap()) minimap->update(t);
    // 14. Drops in flight.
    updateDrops(t);
    // 15. The drop list.
    if (CaptainPanel* panel = layer_ ? layer_->getCaptainPanel() : nullptr)
        if (DropTipList* list = panel->getDropTipList()) list->update(t);
    // 16. Black holes.
    for (BlackHole* hole : blackHoles_) hole->update(t);
    // 17. The wave AI, only while the battle runs.
    if (state_ == kGsPlay && marchAI_) marchAI_->update(t);
    // 18. The battle clock.
    if (clock_.tick(t)) onTimeUpdated();
    // Catches the actions dropped after step 8, so that they do not wait for the next frame.
    flushRecycledActions();
}

void Game::sweepDeadUnits() {
    for (size_t i = 0; i < allUnits_.size();) {
        GameObj* obj = allUnits_[i];
        if (obj->isAlive() || obj->getKind() == GameObj::kKindCore) {
            ++i;
            continue;
        }
        // The countdown counts sweeps, not seconds, so the game speed does not shorten it: a dead
        // unit with 3 left stays through two sweeps and goes in the third, one with 0 or 1 goes in
        // the first.
        obj->setRemovalCountdown(obj->getRemovalCountdown() - 1);
        if (obj->getRemovalCountdown() > 0) {
            ++i;
            continue;
        }
        eng::log("Unit Removed: %p", static_cast<void*>(obj));
        // Keeps the unit alive to the end of this pass: the scene and the side list let go of it
        // first, and invalidateRefs is still called on it afterwards.
        eng::Retained<GameObj> keep(obj);
        obj->removeFromParent(true);
        preRemoveGameObj(obj);
        obj->invalidateRefs();
        allUnits_.removeAtFast(i);   // the last entry moved here is visited next
    }
}

void Game::updateMinerals(float t) {
    for (size_t i = 0; i < minerals_.size();) {
        GameObj* mineral = minerals_[i];
        mineral->update(t);
        if (mineral->isAlive()) {
            ++i;
            continue;
        }
        eng::Retained<GameObj> keep(mineral);
        mineral->removeFromParent(true);
        preRemoveGameObj(mineral);
        mineral->invalidateRefs();
        minerals_.removeAtFast(i);
        eng::Vec2 cell = mineral->getAnchorCell();
        // By now the dead mineral is out of minerals_, so the grid cell is freed when countMineral
        // finds no other mineral sharing it; freeing it regardless would open a cell that still
        // holds one.
        if (countMineral(cell) == 0) clearGrid(static_cast<int>(cell.x), static_cast<int>(cell.y));
    }
}

void Game::updateDrops(float t) {
    DropTipList* list = nullptr;
    if (CaptainPanel* panel = layer_ ? layer_->getCaptainPanel() : nullptr) list = panel->getDropTipList();
    for (size_t i = 0; i < drops_.size();) {
        DropItem* drop = drops_[i];
        drop->update(t);
        if (drop->getState() != DropItem::kArrived) {
            ++i;
            continue;
        }
        eng::Retained<DropItem> keep(drop);
        // The list is null without a layer or a panel; the arrival is then not shown, but the drop
        // is removed all the same.
        switch (drop->getKind()) {
            case DropItem::kKindArticle:
                if (list) list->pushArticle(drop->getId());
                break;
            case DropItem::kKindFragment:
                if (list) list->pushFrag(drop->getId());
                break;
            case DropItem::kKindGems:
                if (list) list->pushGem(drop->getAmount());
                break;
            case DropItem::kKindOre:
                if (list) list->pushMineral(drop->getAmount());
                // Outside the test on the list: ore pays into the battle's money even with no list
                // to show it. The other kinds pay nothing here.
                gainMoney(static_cast<unsigned>(drop->getAmount()));
                break;
            case DropItem::kKindDiamonds:
                if (list) list->pushDiamond(drop->getAmount());
                break;
            default:
                break;
        }
        drops_.removeAt(i);   // order kept
    }
}

void Game::syncIndexBounds() {
    // Runs at the start of a frame and before a registration, so a changed map size reaches the
    // index before units are placed in it.
    if (map_ && index_.bounds() != map_->size) index_.setBounds(map_->size);
}

// --- The battle clock ---

void Game::onTimeUpdated() {
    struct {
        int minutes;
        int seconds;
    } time{clock_.getMinutes(), clock_.getSeconds()};
    // Listeners get the address of a local, so one that needs the numbers later has to copy them
    // during the call.
    gEventDispatcher.dispatchEvent(kEventTimeUpdated, &time);
    int played = clock_.getWholeSeconds();
    // A target of 0 means none is set. Passing the target counts as well as meeting it, so with 60
    // a clock that steps from 59 to 61 still wins.
    if (endlessTarget_ > 0 && played >= endlessTarget_) {
        int win[4] = {galaxy_ ? galaxy_->number : 0, 0, played, 1};
        gEventDispatcher.dispatchEvent(kEventWin, win);
        // Cleared so that the win goes out once per target and not again with later ticks.
        endlessTarget_ = 0;
        eng::log("===tavix=== send evenet kEventWin");
    }
}

// --- Registry ---

void Game::registerGameObj(GameObj* obj) {
    BATTLE_ASSERT(kGameSource, obj, "");
    if (!obj) return;
    // A second registration would add the unit to the scene and its bonuses twice.
    if (allUnits_.contains(obj) || minerals_.contains(obj)) {
        eng::log("Unit Already Registered: %p", static_cast<void*>(obj));
        return;
    }
    syncIndexBounds();
    switch (obj->getKind()) {
        case GameObj::kKindCore:
            getSideList(obj->getSide()).push(obj);
            allUnits_.push(obj);
            if (scheduler_) obj->setScheduler(scheduler_.get());
            if (eng::Node* layer = getElementLayer()) layer->addChild(obj);
            break;
        case GameObj::kKindFighter:
            registerFighter(static_cast<Fighter*>(obj));
            break;
        case GameObj::kKindMineral: {
            auto* mineral = static_cast<Mineral*>(obj);
            minerals_.push(mineral);
            if (scheduler_) mineral->setScheduler(scheduler_.get());
            if (eng::Node* layer = layer_ ? layer_->getMineralLayer() : nullptr) layer->addChild(mineral);
            mineral->startFloatAnim();
            mineral->startAnimation();
            break;
        }
        case GameObj::kKindTransporter: {
            // Both lists get the unit. On its death preRemoveGameObj takes it out of the side list
            // and the sweep takes it out of allUnits_.
            getSideList(obj->getSide()).push(obj);
            allUnits_.push(obj);
            obj->attachHpSlot();
            obj->attachMiniFigure();
            if (scheduler_) obj->setScheduler(scheduler_.get());
            if (eng::Node* layer = getElementLayer()) layer->addChild(obj, kUnitZ);
            // An own transporter that joins while querySkill finds the shield skill gets that
            // skill's armour at once; enemy transporters get none here.
            if (obj->getSide() == GameObj::kSideOwn)
                if (CaptainSkill* shield = querySkill(kShieldSkill))
                    if (shield->getLevelRecord()) obj->openShield(shield->getLevelRecord()->armor);
            break;
        }
        case GameObj::kKindGiantPoint:
            // Listed and scheduled, but not added to a scene layer here, unlike the other kinds.
            getSideList(obj->getSide()).push(obj);
            allUnits_.push(obj);
            if (scheduler_) obj->setScheduler(scheduler_.get());
            break;
        default:
            break;
    }
}

void Game::registerFighter(Fighter* fighter) {
    if (!fighter) {
        eng::log("Register Null Fighter!");
        return;
    }
    if (allUnits_.contains(fighter)) {
        eng::log("Unit Already Registered: %p", static_cast<void*>(fighter));
        return;
    }
    FighterType* type = fighter->getType();
    eng::log("New Fighter: %s(%p)", type ? type->name.c_str() : "", static_cast<void*>(fighter));
    syncIndexBounds();
    getSideList(fighter->getSide()).push(fighter);
    allUnits_.push(fighter);
    BATTLE_ASSERT(kGameSource, layer_, "GameLayer not ready when register fighter!");
    if (scheduler_) fighter->setScheduler(scheduler_.get());
    // Comes before the guardian's openShield, so the captain's armour bonus is already in place
    // when the shield opens.
    applySideBonuses(fighter);
    int cls = type ? type->type : kFighterClassNone;
    if (cls == kFighterGuardian) {
        fighter->attachSeat();
        fighter->openShield();
    }
    // Without a layer the fighter is still in the lists and has its bonuses, but gets no scene
    // node, hit-point slot or thrusters.
    if (layer_) {
        if (eng::Node* layer = getElementLayer()) layer->addChild(fighter, kUnitZ);
        fighter->attachMiniFigure();
        fighter->attachHpSlot();
        fighter->attachThrusters();
        if (type && type->isBoss()) layer_->startBossAlert();
    }
    if (fighter->getSide() != GameObj::kSideOwn) return;
    if (gGameJudge) gGameJudge->onUnitJoinBattle();
    // Guardians opened their own shield above, so the skill's armour goes to the other classes.
    if (cls != kFighterGuardian)
        if (CaptainSkill* shield = querySkill(kShieldSkill))
            if (shield->getLevelRecord()) fighter->openShield(shield->getLevelRecord()->armor);
    if (isAttackerClass(cls))
        if (CaptainSkill* boost = querySkill(kBoostSkill))
            if (boost->getLevelRecord()) fighter->startBousou(boost->getLevelRecord()->probability);
}

void Game::applySideBonuses(Fighter* fighter) {
    FighterLevel* level = fighter->getLevel();
    int cls = fighter->getType() ? fighter->getType()->type : kFighterClassNone;
    PropAddition& bonus = fighter->bonuses();
    if (fighter->getSide() == GameObj::kSideOwn) {
        if (!captain_) return;
        CaptainLevel* captainLevel = captain_->findCaptainLevel(captain_->getCaptainCurrentLevelIndex());
        BATTLE_ASSERT(kGameSource, captainLevel, "Null Captain Level!");
        if (!captainLevel) return;
        // Vitality goes to an own fighter of whatever class, while the switch adds one more stat
        // by class; a repairer's heal value lands in its attack bonus.
        bonus.maxHp() += captainLevel->vitality;
        fighter->onPlusMaxHp();
        switch (cls) {
            case kFighterGatherer: bonus.capacity() += captainLevel->collect; break;
            case kFighterGuardian: bonus.armor() += captainLevel->armor; break;
            case kFighterRepairer: bonus.attack() += captainLevel->heal; break;
            case kFighterBloodA:
            case kFighterBloodS: bonus.attack() += captainLevel->attack; break;
            default: break;
        }
        return;
    }
    // On the enemy side the bonus comes from the wave AI's growth and goes to the two blood
    // classes alone.
    if (!isAttackerClass(cls) || !marchAI_ || !level) return;
    int hpGrowth = marchAI_->getHpGrowth();
    int attackGrowth = marchAI_->getAttackGrowth();
    if (hpGrowth <= 0 && attackGrowth <= 0) return;
    // Growth is a percentage of the level's own value: 20 on 500 hit points adds 20 * 500 / 100 =
    // 100.
    bonus.maxHp() += hpGrowth * level->maxHp / 100;
    // Attack growth alone also gets this far, so onPlusMaxHp is skipped while the hit-point bonus
    // is 0.
    if (bonus.maxHp() != 0) fighter->onPlusMaxHp();
    bonus.attack() += attackGrowth * level->attack / 100;
}

bool Game::isRegistered(GameObj* obj) const {
    if (!obj) return false;
    switch (obj->getKind()) {
        case GameObj::kKindCore:
        case GameObj::kKindFighter: return allUnits_.contains(obj);
        case GameObj::kKindMineral: return minerals_.contains(obj);
        default: return false;
    }
}

void Game::preRemoveGameObj(GameObj* obj) {
    BATTLE_ASSERT(kGameSource, obj, "");
    if (!obj) return;
    int kind = obj->getKind();
    // Leaves allUnits_ and minerals_ alone, because the sweep and updateMinerals walk those by
    // index and take the entry out themselves. A mineral therefore passes through without effect.
    if (kind == GameObj::kKindFighter || kind == GameObj::kKindTransporter) getSideList(obj->getSide()).removeFast(obj);
}

void Game::onBetrayed(GameObj* obj) {
    if (!obj) return;
    eng::Retained<GameObj> keep(obj);
    // Expects the unit to have switched sides already: getHomeSide names the list it is still in,
    // getSide the one it goes to. If the first list does not hold it, it is not pushed, so a unit
    // already removed stays out.
    if (getSideList(obj->getHomeSide()).removeFast(obj)) getSideList(obj->getSide()).push(obj);
}

// --- State and speed ---

void Game::setState(unsigned state) {
    state_ = state;
    // A change of state drops this mark, which is why pauseGame sets it after calling setState;
    // the other way round resumeGame would refuse to go on.
    pausedFromRunning_ = false;
}

void Game::pauseGame() {
    if (state_ != kGsPlay) return;
    if (layer_) {
        layer_->setTiltEnabled(false);
        layer_->stopMapScroll();
    }
    setState(kGsPaused);
    pausedFromRunning_ = true;
}

void Game::resumeGame() {
    if (state_ != kGsPaused || !pausedFromRunning_) return;
    setState(kGsPlay);
    if (layer_) layer_->setTiltEnabled(true);
}

void Game::stopGameAction() { setState(kGsActionStopped); }

void Game::changeGameSpeed(unsigned short speed) {
    speed_ = speed;
    if (scheduler_) scheduler_->setTimeScale(speed);
    // Scaled from the base value each time, so changes do not pile up: speed 2 followed by 3 gives
    // 3 times the base, not 6.
    gFighterMoveOmega = speed * gFighterMoveOmega_;
}

std::string Game::getCurrMapName() const {
    if (!map_ || !galaxy_) return {};
    const char* name = gLanguage.getString(galaxy_->name.c_str());
    char text[512];
    // A finite map shows its stage, so stage 4 of a galaxy called Orion reads Orion-4. Text beyond
    // 511 bytes is cut.
    if (map_->isFinite()) std::snprintf(text, sizeof text, "%s-%d", name, map_->stage);
    else std::snprintf(text, sizeof text, "%s", name);
    return text;
}

// --- Owned parts and services ---

BaseFacility* Game::getStation(int index) const { return index == 0 || index == 1 ? stations_[index].get() : nullptr; }

void Game::setGemPlanet(GemPlanet* planet) { gemPlanet_ = planet; }

MapLayer* Game::getMapLayer() const { return layer_ ? layer_->getMapLayer() : nullptr; }

MiniMap* Game::getMiniMap() const { return layer_ ? layer_->getMiniMap() : nullptr; }

eng::Node* Game::getElementLayer() const { return layer_ ? layer_->getElementLayer() : nullptr; }

eng::Vec2 Game::convertToMapSpace(eng::Vec2 worldPoint) const {
    MapLayer* map = getMapLayer();
    return map ? map->convertToNodeSpace(worldPoint) : worldPoint;
}

void Game::addSeat(eng::Node* seat) {
    if (!seat || !layer_) return;
    if (eng::Node* seats = layer_->getSeatsLayer()) seats->addChild(seat);
}

void Game::removeSeat(eng::Node* seat) {
    if (seat) seat->removeFromParent();
}

FighterHpSlot* Game::createHpSlot(bool ownSide, int size) { return layer_ ? layer_->createHpSlot(ownSide, size) : nullptr; }

void Game::removeHpSlot(eng::Node* slot) {
    if (layer_) layer_->removeHpSlot(slot);
}

VDAnimation* Game::playAnimation(const char* name, eng::Node* node, int z) {
    return animPlayer_ ? animPlayer_->playAnimation(name, node, z) : nullptr;
}

VDAnimation* Game::playAnimation(const char* name, eng::Vec2 point, eng::Node* parent, int z) {
    // A null parent stands for the element layer, so a caller with just a point can pass none.
    if (!parent) parent = getElementLayer();
    if (!parent || !animPlayer_) return nullptr;
    return animPlayer_->playAnimation(name, parent, point, z);
}

int Game::stopAnimation(int id) { return animPlayer_ ? animPlayer_->stopAnimation(id) : 1; }

void Game::stopAnimation(VDAnimation* animation) {
    if (animPlayer_) animPlayer_->stopAnimation(animation);
}

void Game::stopAllAnimation() {
    if (animPlayer_) animPlayer_->stopAllAnimation();
}

// The object comes from plain new and is the caller's to hand back through recycleFAction; an
// unknown kind asserts and gives null.
FAction* Game::allocFAction(int kind) {
    switch (kind) {
        case kFActionMove: return new FActionMove();
        case kFActionAttack: return new FActionAttack();
        case kFActionFollow: return new FActionFollow();
        case kFActionGather: return new FActionGather();
        case kFActionHeal: return new FActionHeal();
        case kFActionLaunch: return new FActionLaunch();
        case kFActionReturn: return new FActionReturn();
        case kFActionTransport: return new FActionTransport();
        case kFActionPatrol: return new FActionPatrol();
        case kFActionTeleport: return new FActionTeleport();
        default: BATTLE_ASSERT(kGameSource, false, ""); return nullptr;
    }
}

void Game::recycleFAction(FAction* action) {
    if (!action) return;
    // An action already queued is left alone, as a second entry would make the flush delete it
    // twice.
    for (FAction* queued : recycleBin_)
        if (queued == action) return;
    // Terminated now but deleted later, because the call can come while the action's own code is
    // still running.
    action->terminate();
    if (destroying_) {
        delete action;
        return;
    }
    recycleBin_.push_back(action);
}

void Game::flushRecycledActions() {
    // Deleting an action recycles its sub-actions, which land in the bin again.
    while (!recycleBin_.empty()) {
        std::vector<FAction*> bin;
        // The bin is swapped out first, so pushes made by the destructors land in a fresh vector
        // and do not disturb the loop over this one.
        bin.swap(recycleBin_);
        for (FAction* action : bin) delete action;
    }
}

void Game::registerWeapon(Weapon* weapon) {
    BATTLE_ASSERT(kGameSource, weapon, "");
    if (!weapon) return;
    // This places the weapon in the scene; stepping it in flight is the factory's part of the
    // frame.
    if (eng::Node* layer = getElementLayer()) layer->addChild(weapon, kWeaponZ);
}

void Game::clearBullets() {
    if (weaponFactory_) weaponFactory_->clearBullets();
}

void Game::startShakeWorld(float duration, float strengthX, float strengthY) {
    MapLayer* map = getMapLayer();
    ShakeAlgorithm* shake = ShakeAlgorithm::createWithStrength(duration, strengthX, strengthY);
    if (map && shake) map->runAction(shake);
}

eng::Sprite* Game::getMaskSprite() {
    // The result is this sprite's colour times the alpha already in the target: an alpha of 0.5
    // halves it, 0 leaves nothing.
    const eng::BlendFunc blend(eng::BlendFactor::DstAlpha, eng::BlendFactor::Zero);
    if (!maskSprite_) {
        maskSprite_ = eng::Sprite::create("Fighters/mask.png");
        maskSprite_->setAnchorPoint(eng::Vec2(0, 0));
    }
    // Set on each call, since the sprite is shared and a user may have changed its blending.
    maskSprite_->setBlendFunc(blend);
    return maskSprite_.get();
}

eng::Sprite* Game::getMaskSourceSprite(const char* fileName) {
    if (!fileName) return nullptr;
    // One with Zero overwrites the target, so nothing drawn there before shows through.
    const eng::BlendFunc blend(eng::BlendFactor::One, eng::BlendFactor::Zero);
    // A file is loaded on its first request; the retained entry keeps the sprite for later calls,
    // which share the same object.
    auto it = maskSources_.find(fileName);
    if (it == maskSources_.end()) {
        eng::Sprite* sprite = eng::Sprite::create(fileName);
        sprite->setAnchorPoint(eng::Vec2(0, 0));
        it = maskSources_.emplace(fileName, eng::Retained<eng::Sprite>(sprite)).first;
    }
    it->second->setBlendFunc(blend);
    return it->second.get();
}
