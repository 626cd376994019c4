/*
 * Keeps a repairer near an ally and fires its healing weapon when the ally is damaged, in range
 * and faced. Each update moves the follow sub-action, charges the heal timer, drops a lost target,
 * and then either heals or looks for someone to heal or escort. A countdown in updates spaces out
 * the searches, while the heal timer runs in seconds. Weapons that stay bound are listed in tools_
 * and must be told when their target or the healer goes.
 */
#include "GameObject/FActions/FActionHeal.h"

#include <cmath>
#include <cstdlib>

#include "Game/Game.h"
#include "Game/UnitIndex.h"
#include "GameObject/FActions/FActionFollow.h"
#include "GameObject/Fighter.h"
#include "GameObject/FighterLevel.h"
#include "GameObject/FighterType.h"
#include "GameObject/GameObj.h"
#include "Weapon/Weapon.h"
#include "Weapon/WeaponFactory.h"
#include "Weapon/WeaponType.h"
#include "engine/base/Log.h"

namespace {
constexpr float kFarFactor = 1.2f;      // collectors and guardians farther than this x range are left
constexpr float kSwitchNear = 1.4f;     // a better-priority target is left only for one this near

bool isFighter(const GameObj* u) { return u && u->getKind() == GameObj::kKindFighter; }
int classOf(const GameObj* u) { return isFighter(u) ? static_cast<const Fighter*>(u)->getFighterClass() : -1; }

// A unit without full hit points counts as 0, the most damaged value, which also avoids dividing
// by zero.
float ratioOf(const GameObj* u) {
    int full = u->getFullHp();
    return full > 0 ? static_cast<float>(u->getHp()) / static_cast<float>(full) : 0;
}

// A lower number means more important, as the comparison in review relies on.
int priorityOf(const GameObj* u) {
    return FighterType::getHealPriority(u->getKind(), isFighter(u) ? static_cast<const Fighter*>(u)->getType() : nullptr);
}

float distanceTo(const GameObj* a, const GameObj* b) { return std::sqrt(distSq(a->position(), b->position())); }
} // namespace

FActionHeal::FActionHeal() : FAction(kFActionHeal) {}

FActionHeal::~FActionHeal() {
    unregisterAllTools();
    target_.reset();
}

void FActionHeal::start(Fighter* fighter, GameObj* target) {
    executor_ = fighter;
    if (!fighter) {
        state_ = kStateDone;
        return;
    }
    weapon_ = fighter->getWeapon();
    range_ = fighter->getLevel() ? fighter->getLevel()->range : 0;
    if (target) {
        restart(target);
        resetDetectionTimer();
    } else {
        reviewCountdown_ = 0;   // the first update reviews
    }
    state_ = kStateRunning;
}

// With no fighter or target only the reference and state change, and the follow is left as it was.
// The review countdown is not touched, so callers reset it themselves.
void FActionHeal::restart(GameObj* target) {
    target_ = target;
    state_ = kStateRunning;
    Fighter* fighter = executor_;
    if (!fighter || !target) return;
    FAction* sub = firstSubAction();
    if (!sub || sub->getTypeCode() != kFActionFollow) {
        sub = gGame ? gGame->allocFAction(kFActionFollow) : nullptr;
        if (sub) addSubAction(sub);
    }
    if (sub) {
        auto* follow = static_cast<FActionFollow*>(sub);
        // Stopping at 60 percent of the range leaves slack before a moving ally gets out of reach:
        // a range of 100 gives a keep distance of 60.
        follow->setKeepDistance(static_cast<int>(static_cast<float>(range_) * 0.6f));
        follow->start(fighter, target);
    }
    eng::log("Start Heal: %d/%d", static_cast<int>(target->getHp()), target->getFullHp());
}

void FActionHeal::resetDetectionTimer() {
    int speed = gGame ? gGame->getSpeed() : 1;
    // Counted in updates and scaled by game speed: 8 to 11 at speed 1, and 16, 18, 20 or 22 at
    // speed 2. The random part spreads the searches of several healers.
    reviewCountdown_ = speed * (8 + static_cast<int>(lrand48() % 4));
}

void FActionHeal::doHeal() {
    Fighter* fighter = executor_;
    FighterLevel* level = fighter ? fighter->getLevel() : nullptr;
    WeaponFactory* factory = gGame ? gGame->getWeaponFactory() : nullptr;
    if (!level || !weapon_ || !factory) return;
    unsigned muzzles = level->getMuzzleNum();
    if (muzzles == 0) return;
    // Each muzzle heals by the whole amount.
    float heal = static_cast<float>(fighter->getTotalHeal());
    GameObj* target = target_.get();
    const float range = static_cast<float>(range_);
    eng::Size body = fighter->getBodySize();
    const std::vector<float>& triples = *level->muzzles;
    for (unsigned m = 0; m < muzzles; ++m) {
        // Each muzzle takes three floats in the table: x, y and an angle added to the fighter's
        // rotation.
        float x = triples[3 * m], y = triples[3 * m + 1], a = triples[3 * m + 2];
        // Turns a table point measured from the top left into one measured from the body's centre
        // with y upwards. For a 40 by 60 body, (20, 10) becomes (0, 20).
        eng::Vec2 local(x - body.width / 2, body.height - y - body.height / 2);
        eng::Vec2 muzzle = gGame->convertToMapSpace(fighter->convertToWorldSpace(local));
        float angle = fighter->rotation() + a;
        Weapon* tool = nullptr;
        // These weapons are launched at the unit itself, so a living target is required.
        // Point-to-point ones below are launched at a spot and need none.
        if (weapon_->orbit != kWeaponOrbitP2P) {
            if (!target || target->getHp() == 0) continue;
            tool = factory->launchWeapon(weapon_, fighter, target, muzzle, &angle, heal, 0, static_cast<int>(range * 3));
        } else {
            // Piercing weapons reach 1.2 times the range, cut to a whole number: a range of 33
            // gives 39.6 and so 39.
            float reach = weapon_->hasFlag(kWeaponFlagPierce) ? static_cast<float>(static_cast<int>(range * 1.2f)) : range;
            float r = eng::degToRad(angle);
            // Sine goes to x and cosine to y, so 0 degrees points along positive y and 90 degrees
            // along positive x.
            eng::Vec2 end = muzzle + eng::Vec2(std::sin(r), std::cos(r)) * reach;
            tool = factory->launchWeapon(weapon_, fighter, end, muzzle, &angle, heal, 0, 0);
        }
        // Only bound tools are tracked; the others get no notice from here when the target or
        // healer is lost.
        if (tool && weapon_->staysBound()) registerTool(tool);
    }
}

void FActionHeal::onLostFollowTarget() {
    FAction* sub = firstSubAction();
    if (!sub || sub->getTypeCode() != kFActionFollow) return;
    static_cast<FActionFollow*>(sub)->onTargetLost(target_.get());
}

void FActionHeal::onEvent(EventObserver event, GameObj* source, const void*) {
    if (!source || source != target_.get()) return;
    if (event == FullyRepaired) {
        // The healed ally stays the target, so the healer goes on following it until the countdown
        // allows the next search.
        resetDetectionTimer();
    } else if (event == UnitKilled) {
        Weapon::dropFinished(tools_);
        // Walks a copy, since a tool reacting to the loss may unregister itself from tools_.
        eng::RefArray<Weapon> tools = tools_;
        for (Weapon* tool : tools)
            if (tool->getTarget() == source) tool->onTargetLost();
        dropLostTools();
        target_.reset();
        resetDetectionTimer();
    }
}

void FActionHeal::dropLostTools() {
    for (size_t i = 0; i < tools_.size();) {
        if (tools_[i]->isFinished() || !tools_[i]->getTarget()) tools_.removeAt(i);
        else ++i;
    }
}

void FActionHeal::registerTool(Weapon* weapon) {
    if (!weapon) return;
    Weapon::dropFinished(tools_);
    if (tools_.empty()) tools_.reserve(1);
    tools_.push(weapon);
}

void FActionHeal::unregisterTool(Weapon* weapon) {
    if (weapon) tools_.remove(weapon);
}

void FActionHeal::unregisterAllTools() {
    eng::RefArray<Weapon> tools = tools_;
    tools_.clear();
    for (Weapon* tool : tools) tool->terminate();
}

void FActionHeal::terminate() {
    unregisterAllTools();
    target_.reset();
    FAction::terminate();
}

// Tools still at work hear that their healer is gone before they are terminated. terminate then
// finds the list already empty, which does no harm.
void FActionHeal::onExecutorExit() {
    eng::RefArray<Weapon> tools = tools_;
    for (Weapon* tool : tools)
        if (!tool->isFinished()) tool->onAttackerLost();
    unregisterAllTools();
    terminate();
}

void FActionHeal::review() {
    Fighter* fighter = executor_;
    GameObj* target = target_.get();
    GameObj* candidate = fighter->searchHealerTarget();
    if (!candidate || !target || candidate == target) return;
    float c = ratioOf(candidate), t = ratioOf(target);
    // With a range of 100, a target at 0.6 is left for a candidate at 0.4 no more than 140 away. A
    // target at 0.45 is kept whatever the candidate's state.
    if (priorityOf(target) < priorityOf(candidate)) {
        // The target matters more: it is left only when it is fairly safe and the other is not.
        if (c < t && t >= 0.5f && c <= 0.5f && distanceTo(fighter, candidate) <= kSwitchNear * static_cast<float>(range_))
            restart(candidate);
    } else if (c < t && t - c >= 0.08f) {
        // The gap of 0.08 stops the healer from swinging between two allies in similar condition:
        // 0.70 against 0.60 switches, 0.70 against 0.65 does not.
        restart(candidate);
    }
}

int FActionHeal::update(float dt) {
    if (state_ == kStateDone || !executor_) return state_;
    Fighter* fighter = executor_;
    FAction* sub = firstSubAction();
    if (sub) sub->update(dt);
    FActionFollow* follow = sub && sub->getTypeCode() == kFActionFollow ? static_cast<FActionFollow*>(sub) : nullptr;
    FighterLevel* level = fighter->getLevel();
    float healInterval = level ? static_cast<float>(level->healInterval) * 0.001f : 0;
    // Charging stops once the interval is reached, so waiting stores one heal and not several. It
    // also runs while escorting, so the first heal can come at once.
    if (healTimer_ < healInterval) healTimer_ += dt;
    const float range = static_cast<float>(range_);

    GameObj* target = target_.get();
    // Covers a target removed from the battle, one that died and one that can no longer be
    // targeted. Only the last two still have an object whose tools and follow can be told.
    if ((target_.wasSet() && !target) || (target && (target->getHp() == 0 || !target->isTargetable()))) {
        if (target) {
            Weapon::dropFinished(tools_);
            eng::RefArray<Weapon> tools = tools_;
            for (Weapon* tool : tools)
                if (tool->getTarget() == target) tool->onTargetLost();
            dropLostTools();
            if (follow) follow->onTargetLost(target);
        }
        target_.reset();
        resetDetectionTimer();
        return state_;
    }

    if (target && target->isDamaged()) {
        if (--reviewCountdown_ <= 0) {
            review();
            resetDetectionTimer();
        }
        // review may have restarted on another ally and created a follow, so the locals are read
        // again. It only swaps in a real candidate, so target is not null here.
        target = target_.get();
        sub = firstSubAction();
        follow = sub && sub->getTypeCode() == kFActionFollow ? static_cast<FActionFollow*>(sub) : nullptr;
        bool inRange = distanceTo(fighter, target) <= range;
        bool facing = false;
        if (inRange) {
            if (follow) follow->setHold(true);
            facing = face(fighter, target->position(), dt);
        } else if (follow) {
            follow->setHold(false);
        }
        // The timer is reset only after firing, so a charged heal waits until the ally is in range
        // and faced.
        if (healTimer_ >= healInterval && inRange && facing) {
            doHeal();
            healTimer_ = 0;
        }
        return state_;
    }

    // Reached with no target or an undamaged one; both wait for the countdown before searching.
    if (--reviewCountdown_ > 0) return state_;
    GameObj* candidate = fighter->searchHealerTarget();
    GameObj* pioneer = nullptr;
    if (target) {
        if (!candidate || candidate == target) {
            // Nobody else to repair: escort the attacker furthest ahead.
            pioneer = fighter->searchPioneer();
            if (pioneer) restart(pioneer);
        } else if (isFighter(candidate)) {
            int cls = classOf(candidate);
            // Collectors and guardians are worth only a short trip: with a range of 100, one
            // beyond 120 is passed over for the foremost attacker. If that attacker is already
            // followed nothing changes, and if there is none the far one is taken after all.
            if (cls == kFighterGatherer || cls == kFighterGuardian) {
                if (distanceTo(fighter, candidate) <= kFarFactor * range) {
                    restart(candidate);
                } else {
                    pioneer = fighter->searchPioneer();
                    if (pioneer && pioneer != target) restart(pioneer);
                    else if (!pioneer) restart(candidate);
                }
            } else {
                restart(candidate);
            }
        }
    } else if (!candidate) {
        pioneer = fighter->searchPioneer();
        if (pioneer) {
            restart(pioneer);
        } else if (follow) {
            // With nobody to heal or escort, only the follow is redirected and target_ stays
            // empty. A movable friend gives a point one range below it in y, an immovable one is
            // followed directly, and with no friend a fixed point is used.
            GameObj* friendUnit = fighter->searchAnyFriend();
            if (!friendUnit) follow->setLastPosition(eng::Vec2(100, 100));
            else if (friendUnit->isMovable())
                follow->setLastPosition(eng::Vec2(friendUnit->position().x, friendUnit->position().y - range));
            else follow->restart(friendUnit);
        }
    } else if (isFighter(candidate)) {
        int cls = classOf(candidate);
        // The same distance rule as above, but with no current target the candidate is used
        // whenever no attacker is found.
        if ((cls == kFighterGatherer || cls == kFighterGuardian) && distanceTo(fighter, candidate) > kFarFactor * range) {
            pioneer = fighter->searchPioneer();
            if (pioneer) candidate = pioneer;
        }
        restart(candidate);
    }
    resetDetectionTimer();
    return state_;
}
