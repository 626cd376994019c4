#include "GameObject/FActions/FActionFollow.h"

#include <cmath>

#include "Components/Move.h"
#include "Game/BattleAssert.h"
#include "Game/UnitIndex.h"
#include "GameObject/Fighter.h"
#include "GameObject/FighterType.h"

namespace {
constexpr const char* kFollowSource = "jni/../../Classes/GameObject/FActions/FActionFollow";
constexpr float kKeepApartSpeed = 10;   // map units per second
} // namespace

void FActionFollow::start(Fighter* fighter, GameObj* target) {
    // Guardians stand on their cell; following with one is a caller's slip, not fatal.
    BATTLE_ASSERT(kFollowSource, !fighter || fighter->getFighterClass() != kFighterGuardian, "");
    executor_ = fighter;
    restart(target);
}

void FActionFollow::restart(GameObj* target) {
    target_ = target;
    if (target) lastPosition_ = target->position();
    hold_ = false;
    state_ = kStateRunning;
}

void FActionFollow::onTargetLost(GameObj* unit) {
    GameObj* target = target_.get();
    if (!unit || unit != target) return;
    // The follower goes on to where the target was last seen.
    lastPosition_ = unit->position();
    target_.reset();
}

void FActionFollow::keepApart(float dt) {
    if (!executor_) return;
    eng::Vec2 p = executor_->position();
    float step = kKeepApartSpeed * dt;
    p.x += p.x <= lastPosition_.x ? -step : step;
    p.y += p.y <= lastPosition_.y ? -step : step;
    Move::restrictWithinMap(p);
    executor_->setPosition(p);
}

void FActionFollow::terminate() {
    target_.reset();
    FAction::terminate();
}

int FActionFollow::update(float dt) {
    Fighter* fighter = executor_;
    if (!fighter || state_ == kStateDone) return state_;
    if (GameObj* target = target_.get()) {
        lastPosition_ = target->position();
        // A dead target is forgotten, but the follower still goes to where it died.
        if (target->getHp() == 0) target_.reset();
    } else if (target_.wasSet()) {
        // Removed from the battle since the last step: nothing newer is known of it.
        target_.reset();
    }
    float d = std::sqrt(distSq(fighter->position(), lastPosition_));
    float k = static_cast<float>(keepDistance_);
    bool onlyKeepApart = false;
    if (hold_) {
        if (fighter->getSpeed() <= 0) onlyKeepApart = true;
        else brake(fighter, dt, 0);
    } else if (d > k) {
        accelerate(fighter, dt);
        if (fighter->getSpeed() <= 0) return state_;
    } else {
        if (fighter->getSpeed() <= 0) onlyKeepApart = true;
        else brake(fighter, dt, 0);
    }
    if (target_ && fighter->isMovable() && d < 0.9f * k) keepApart(dt);
    if (onlyKeepApart) return state_;
    moveStep(fighter, lastPosition_, dt);
    return state_;
}
