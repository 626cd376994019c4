/*
 * Flies a fighter to a fixed point, speeding up on the way and slowing down near it. Arrival is
 * tested before each step, so the fighter is put exactly on the target in the update after it
 * comes within tolerance.
 */
#include "GameObject/FActions/FActionMove.h"

#include <cmath>

#include "Game/UnitIndex.h"
#include "GameObject/Fighter.h"
#include "Model/TuningGlobals.h"

void FActionMove::start(Fighter* fighter, const eng::Vec2& target) {
    target_ = target;
    if (!fighter) {
        state_ = kStateDone;
        return;
    }
    float tolerance = gDistanceTolerance;
    // Squared distances are compared, which needs no square root.
    if (distSq(fighter->position(), target) <= tolerance * tolerance) {
        // Already there: no executor is kept, nothing is left to steer.
        fighter->setPosition(target);
        state_ = kStateDone;
        return;
    }
    executor_ = fighter;
    state_ = kStateRunning;
}

int FActionMove::update(float dt) {
    if (state_ == kStateDone || !executor_) return state_;
    Fighter* fighter = executor_;
    float d = std::sqrt(distSq(fighter->position(), target_));
    float max = fighter->getMaxSpeed();
    // Inside this zone speed is brought down towards 60 percent of the maximum, for example 30 of
    // 50, so the fighter never stops short of the target.
    if (d <= gDecelerateDistance) {
        if (d <= gDistanceTolerance) {
            fighter->setPosition(target_);
            state_ = kStateDone;
            return state_;
        }
        // Braking for the arrival, but a fighter already slower keeps its speed.
        if (fighter->getSpeed() >= 0.6f * max) brake(fighter, dt, 0.6f * max);
    } else if (fighter->getSpeed() < max) {
        accelerate(fighter, dt);
    }
    moveStep(fighter, target_, dt);
    return state_;
}
