/*
 * Takes a fighter through choosing, chasing, facing and shooting a target. start and restart set
 * the target and, for fighters that can move, a follow sub-action. update runs that sub-action
 * first, then either continues a burst or checks the target, looks for another one and fires
 * through doAttack when range, facing and interval all allow it. Weapons that stay bound are
 * listed in weapons_, so that they can be told when their target or their shooter is gone.
 */
#include "GameObject/FActions/FActionAttack.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Game/Game.h"
#include "Game/UnitIndex.h"
#include "GameObject/FActions/FActionFollow.h"
#include "GameObject/Fighter.h"
#include "GameObject/FighterLevel.h"
#include "GameObject/FighterType.h"
#include "GameObject/GameObj.h"
#include "Model/TuningGlobals.h"
#include "Weapon/Weapon.h"
#include "Weapon/WeaponFactory.h"
#include "Weapon/WeaponType.h"
#include "engine/base/Log.h"

namespace {
constexpr float kSwitchMargin = 20;   // a nearer fighter must be this much nearer to be taken

bool isGuardian(const Fighter* f) { return f && f->getFighterClass() == kFighterGuardian; }


float distanceTo(const GameObj* a, const GameObj* b) { return std::sqrt(distSq(a->position(), b->position())); }

} // namespace

FActionAttack::FActionAttack() : FAction(kFActionAttack) {}

FActionAttack::~FActionAttack() {
    weapons_.clear();
    target_.reset();
}

void FActionAttack::start(Fighter* fighter, GameObj* target) {
    executor_ = fighter;
    state_ = kStateRunning;
    if (!fighter) {
        state_ = kStateDone;
        return;
    }
    weapon_ = fighter->getWeapon();
    range_ = fighter->getTotalAttackRange();
    // The level's times are divided by 1000 to give seconds, so 1500 becomes 1.5. Without a level
    // the fields keep their earlier values.
    if (FighterLevel* level = fighter->getLevel()) {
        attackInterval_ = static_cast<float>(level->attackInterval) / 1000;
        // A burst of no shots would never end: the least is one.
        repeat_ = std::max<int32_t>(1, level->actionRepeat);
        actionInterval_ = static_cast<float>(level->actionInterval) / 1000;
    }
    // A guardian looks no further than its own attack range, while other fighters search without
    // that limit.
    if (!target) target = isGuardian(fighter) ? fighter->searchTarget(static_cast<float>(range_)) : fighter->searchTarget();
    target_ = target;
    if (target && fighter->getType() && fighter->getType()->canMove()) {
        FAction* sub = firstSubAction();
        if (!sub || sub->getTypeCode() != kFActionFollow) {
            sub = gGame ? gGame->allocFAction(kFActionFollow) : nullptr;
            if (sub) addSubAction(sub);
        }
        if (sub) {
            auto* follow = static_cast<FActionFollow*>(sub);
            // Keeping half the range as distance brings the chaser well inside it: with a range of
            // 300 it closes in to 150.
            follow->setKeepDistance(static_cast<int>(static_cast<float>(range_) * 0.5f));
            follow->start(fighter, target);
        }
    }
    // The interval starts from zero, so the first shot comes a whole attack interval after the
    // start.
    intervalTimer_ = burstTimer_ = 0;
    burstIndex_ = 0;
    bursting_ = false;
    mayReexamine_ = true;
    resetSearchTimer();
}

// Switches target in the middle of the action. A running burst is cancelled, but intervalTimer_ is
// left alone, so time already waited counts towards the first shot at the new target.
void FActionAttack::restart(GameObj* target) {
    target_ = target;
    bursting_ = false;
    burstTimer_ = 0;
    burstIndex_ = 1;
    state_ = kStateRunning;
    Fighter* fighter = executor_;
    if (!fighter || !fighter->getType() || !fighter->getType()->canMove()) return;
    FAction* sub = firstSubAction();
    if (sub && sub->getTypeCode() == kFActionFollow) {
        static_cast<FActionFollow*>(sub)->restart(target);
        return;
    }
    if (!gGame) return;
    auto* follow = static_cast<FActionFollow*>(gGame->allocFAction(kFActionFollow));
    follow->start(fighter, target);
    addSubAction(follow);
}

void FActionAttack::findTarget() {
    Fighter* fighter = executor_;
    if (!fighter) return;
    GameObj* found = isGuardian(fighter) ? fighter->searchTarget(static_cast<float>(range_)) : fighter->searchTarget();
    if (found) restart(found);
}

// Returns true only after restart has installed a different target; on false the current one
// stays.
bool FActionAttack::researchTarget() {
    Fighter* fighter = executor_;
    GameObj* target = target_.get();
    if (!fighter) return false;
    GameObj* candidate = nullptr;
    bool fromCore = false;
    if (isGuardian(fighter)) {
        candidate = fighter->searchTarget(static_cast<float>(range_));
    } else if (target && target->getKind() == GameObj::kKindCore) {
        // Enemy fighters come before the station, but only those fairly near.
        candidate = fighter->searchPriorityTarget();
        // With a range of 200, a fighter more than 400 away does not draw fire from the station.
        if (candidate && distanceTo(fighter, candidate) > 2.0f * static_cast<float>(range_)) return false;
        fromCore = true;
    } else {
        candidate = fighter->searchPriorityTarget();
        if (!candidate) candidate = fighter->searchLowPriorityTarget();
    }
    if (!candidate || candidate == target) return false;
    // Two targets at nearly the same distance would otherwise make the fighter swap back and
    // forth. The margin is not applied when leaving the station for a fighter.
    if (!fromCore && target && std::fabs(distanceTo(fighter, candidate) - distanceTo(fighter, target)) <= kSwitchMargin)
        return false;
    restart(candidate);
    return true;
}

// Takes whatever the aggressive search finds, without comparing distances; finding nothing or the
// current target again changes nothing.
bool FActionAttack::findAggressiveTarget(int range) {
    if (!executor_) return false;
    GameObj* found = executor_->searchAggressiveTarget(range);
    if (!found || found == target_.get()) return false;
    restart(found);
    return true;
}

void FActionAttack::resetSearchTimer() {
    float u = static_cast<float>(lrand48()) / 2147483648.0f;
    // The random factor runs from -1 to 1: with a frequency of 2 and a regulator of 0.5 the wait
    // is between 1.5 and 2.5. This keeps fighters from all searching in the same update.
    searchTimer_ = gAttTarSearchFreq + gAttTarSearchRegulator * (2 * u - 1);
}

void FActionAttack::onTargetKilled(GameObj* unit) {
    if (!unit || unit != target_.get()) return;
    // The follow is told while the unit is still known as the target, before target_ is cleared
    // below.
    onLostFollowTarget(unit);
    Weapon::dropFinished(weapons_);
    // Loops over a copy, so that a weapon which unregisters itself when told cannot disturb the
    // loop.
    eng::RefArray<Weapon> weapons = weapons_;
    for (Weapon* weapon : weapons)
        if (weapon->getTarget() == unit) weapon->onTargetLost();
    mayReexamine_ = true;
    target_.reset();
    resetSearchTimer();
    bursting_ = false;
}

void FActionAttack::onEvent(EventObserver event, GameObj* source, const void*) {
    if (event != UnitKilled || !source || source != target_.get()) return;
    eng::log("%p onEvent(UnitKilled), killed target: %p , attacking target: %p", static_cast<void*>(this),
             static_cast<void*>(source), static_cast<void*>(target_.get()));
    onTargetKilled(source);
    if (isGuardian(executor_)) startGuardianPause(executor_);
}

void FActionAttack::onLostFollowTarget(GameObj* unit) {
    FAction* sub = firstSubAction();
    if (!sub || sub->getTypeCode() != kFActionFollow) return;
    auto* follow = static_cast<FActionFollow*>(sub);
    if (follow->getTarget() == unit) follow->onTargetLost(unit);
}

// Fires one shot from each muzzle. It does not look at range, facing or timers; update has settled
// those before the call.
void FActionAttack::doAttack() {
    Fighter* fighter = executor_;
    FighterLevel* level = fighter ? fighter->getLevel() : nullptr;
    WeaponFactory* factory = gGame ? gGame->getWeaponFactory() : nullptr;
    if (!level || !weapon_ || !factory) return;
    unsigned muzzles = level->getMuzzleNum();
    if (muzzles == 0) return;
    // The attack is shared among all shots of a burst: 90 plus a bonus of 10 over 2 muzzles and 2
    // repeats gives 25 each. Both divisions drop the remainder, and the least is 1. Neither
    // divisor can be zero, as having no muzzles returned above and start keeps repeat_ at 1 or
    // more.
    int power = std::max(1, (fighter->getAttack() + fighter->bonuses().attack()) / static_cast<int>(muzzles) / repeat_);
    GameObj* target = target_.get();
    const bool piercing = weapon_->hasFlag(kWeaponFlagPierce);
    const float range = static_cast<float>(range_);
    eng::Size body = fighter->getBodySize();
    const std::vector<float>& triples = *level->muzzles;
    bool launched = false;
    for (unsigned m = 0; m < muzzles; ++m) {
        float x = triples[3 * m], y = triples[3 * m + 1], a = triples[3 * m + 2];
        // Muzzles are stored as x, y and angle, measured from the top left of the body, and are
        // turned here into offsets from its centre. For a body of 40 by 60, the muzzle at (20, 0)
        // becomes (0, 30), the middle of the front edge.
        eng::Vec2 local(x - body.width / 2, body.height - y - body.height / 2);
        eng::Vec2 muzzle = gGame->convertToMapSpace(fighter->convertToWorldSpace(local));
        float angle = fighter->rotation() + a;
        Weapon* weapon = nullptr;
        if (weapon_->orbit != kWeaponOrbitP2P) {
            // These weapons are launched at a unit, so without a target the muzzle stays silent.
            if (!target) continue;
            weapon = factory->launchWeapon(weapon_, fighter, target, muzzle, &angle, static_cast<float>(power),
                                           level->splashRadius, static_cast<int>(range * 3));
        } else {
            // For piercing weapons the level gives the reach as a percentage: a range of 200 at
            // 150 percent reaches 300. Others go 10 past the range, here 210.
            float reach = piercing ? range * static_cast<float>(level->pierceRange) * 0.01f : range + 10;
            float r = eng::degToRad(angle);
            // Rotation 0 points up and grows clockwise, so x takes the sine and y the cosine: 90
            // degrees gives (1, 0).
            eng::Vec2 end = muzzle + eng::Vec2(std::sin(r), std::cos(r)) * reach;
            weapon = factory->launchWeapon(weapon_, fighter, end, muzzle, &angle, static_cast<float>(power),
                                           level->splashRadius, level->pierceCount);
        }
        if (!weapon) continue;
        launched = true;
        // Only weapons that stay bound are tracked, and only while the target still has health.
        if (target && target->getHp() > 0 && weapon_->staysBound()) registerWeapon(weapon);
    }
    // Every muzzle fires the same weapon, so the last one's class is the weapon's class.
    if (launched && fighter->getType() && fighter->getType()->canMove() && weapon_->getClass() != kWeaponClassBeam) {
        float r = eng::degToRad(fighter->rotation());
        // The sway goes against the heading, and happens once per volley however many muzzles
        // fired.
        fighter->swayTo(eng::Vec2(-std::sin(r), -std::cos(r)));
    }
}

void FActionAttack::registerWeapon(Weapon* weapon) {
    if (!weapon) return;
    // Dropping finished weapons at each registration keeps the list from growing over a long
    // fight.
    Weapon::dropFinished(weapons_);
    if (weapons_.empty()) weapons_.reserve(1);
    weapons_.push(weapon);
}

void FActionAttack::unregisterWeapon(Weapon* weapon) {
    if (weapon) weapons_.remove(weapon);
}

// Only empties the list; unlike terminate, it tells the weapons nothing.
void FActionAttack::unregisterAllWeapon() { weapons_.clear(); }

void FActionAttack::terminate() {
    eng::log("Action Terminate %p %p", static_cast<void*>(this), static_cast<void*>(executor_));
    // The weapons in flight forget their shooter now: the fighter may be freed (after a
    // betrayal, say) long before they land.
    eng::RefArray<Weapon> weapons = weapons_;
    // Cleared before the weapons are told, so one that unregisters itself meets an empty list, and
    // a second terminate has none left to tell.
    weapons_.clear();
    for (Weapon* weapon : weapons)
        if (!weapon->isFinished()) weapon->onAttackerLost();
    target_.reset();
    FAction::terminate();
}

void FActionAttack::onExecutorExit() {
    eng::RefArray<Weapon> weapons = weapons_;
    weapons_.clear();
    for (Weapon* weapon : weapons)
        if (!weapon->isFinished()) weapon->onAttackerLost();
    terminate();
}

int FActionAttack::update(float dt) {
    if (state_ == kStateDone || !executor_) return state_;
    Fighter* fighter = executor_;
    const bool guardian = isGuardian(fighter);
    FAction* sub = firstSubAction();
    FActionFollow* follow = sub && sub->getTypeCode() == kFActionFollow ? static_cast<FActionFollow*>(sub) : nullptr;
    // The follow moves the fighter first, so the distance and facing below are measured from its
    // new position.
    if (sub) sub->update(dt);

    // A burst runs to its end even if the target is lost on the way: point-to-point weapons keep
    // firing along the heading, while the others skip their shots in doAttack.
    if (bursting_) {
        GameObj* target = target_.get();
        if (target && target->getHp() == 0) {
            onLostFollowTarget(target);
            Weapon::dropFinished(weapons_);
            eng::RefArray<Weapon> weapons = weapons_;
            for (Weapon* weapon : weapons)
                if (weapon->getTarget() == target) weapon->onTargetLost();
            target_.reset();
        } else if (!target && target_.wasSet()) {
            target_.reset();
        }
        burstTimer_ += dt;
        if (burstTimer_ >= actionInterval_) {
            doAttack();
            // Exactly `repeat` shots: the one that started the burst and repeat - 1 here.
            ++burstIndex_;
            if (burstIndex_ >= repeat_) {
                bursting_ = false;
                // The attack interval is counted from the last shot of a burst. With three shots
                // 0.2 seconds apart and an interval of 1 second, bursts begin about 1.4 seconds
                // apart.
                intervalTimer_ = 0;
            } else {
                // Keeps the time left over, so late updates do not slow the burst: 0.25 against a
                // gap of 0.2 carries 0.05 on.
                burstTimer_ -= actionInterval_;
            }
        }
    } else {
        // This also runs without a target, so a fighter that has waited long enough can fire as
        // soon as it has one in range and faces it.
        if (intervalTimer_ < attackInterval_) intervalTimer_ += dt;
        GameObj* target = target_.get();
        bool lost = target_.wasSet() && !target;
        // A unit can stop being a valid target while still alive, by becoming untargetable or by
        // changing to the fighter's own side.
        if (target && (target->getHp() == 0 || !target->isTargetable() || target->getSide() == fighter->getSide()))
            lost = true;
        if (lost) {
            if (guardian) startGuardianPause(fighter);
            if (target) {
                onLostFollowTarget(target);
                Weapon::dropFinished(weapons_);
                eng::RefArray<Weapon> weapons = weapons_;
                for (Weapon* weapon : weapons)
                    if (weapon->getTarget() == target) weapon->onTargetLost();
            }
            mayReexamine_ = true;
            target_.reset();
            // The next search waits for a fresh timer instead of running in the same update.
            resetSearchTimer();
            bursting_ = false;
        } else if (target) {
            if (mayReexamine_) {
                searchTimer_ -= dt;
                if (searchTimer_ <= 0) {
                    bool changed = researchTarget();
                    resetSearchTimer();
                    // The local target is out of date after a switch, so range and facing wait for
                    // the next update.
                    if (changed) return state_;
                }
            }
            float d = distanceTo(fighter, target);
            bool inRange = d <= static_cast<float>(range_);
            bool facing = false;
            if (inRange) {
                // Within range the follow is put on hold and the fighter only turns; the hold is
                // lifted once the target moves out again.
                if (follow) follow->setHold(true);
                facing = face(fighter, target->position(), dt);
            } else if (follow && follow->isHold()) {
                follow->setHold(false);
            } else if (guardian) {
                // A guardian gives up a target that has left its range and goes back to its idle
                // turning after a pause.
                startGuardianPause(fighter);
                target_.reset();
            }
            if (target_ && intervalTimer_ >= attackInterval_ && inRange && facing) {
                if (repeat_ == 1) {
                    // A single shot restarts the interval at once; a burst does so only after its
                    // last shot.
                    intervalTimer_ = 0;
                } else {
                    bursting_ = true;
                    // Set before doAttack, because the shot fired below is already the first of
                    // the burst.
                    burstIndex_ = 1;
                    burstTimer_ = 0;
                }
                doAttack();
            }
        } else {
            searchTimer_ -= dt;
            if (searchTimer_ <= 0) {
                findTarget();
                resetSearchTimer();
            }
        }
    }

    if (!target_ && guardian) {
        // An idle guardian counts its pause down by one per update, and only then turns. At a rate
        // of 30 degrees per second, an update of 0.1 seconds turns it by 3 degrees; without a
        // configured rate it stands still.
        if (fighter->getGuardianPause() < 1) {
            FighterLevel* level = fighter->getLevel();
            float rate = level && level->guardianConf ? *level->guardianConf : 0;
            fighter->setRotation(fighter->rotation() + dt * rate);
        } else {
            fighter->setGuardianPause(fighter->getGuardianPause() - 1);
        }
    }
    return state_;
}
