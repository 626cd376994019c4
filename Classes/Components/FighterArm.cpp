/*
 * Swings an arm sprite back and forth between a normal and a rotate angle. setState chooses the
 * targets, direction and speed, and update then turns the arm and reverses it at either end.
 * Stopping lets the arm return to its normal angle before it goes idle. setArmModel has to come
 * before setState, since the angles are read there.
 */
#include "Components/FighterArm.h"

#include <cmath>

#include "GameObject/GatherParts.h"
#include "Model/TuningGlobals.h"

namespace {
bool withinTolerance(float angle, float target) { return std::fabs(angle - target) <= gRotationTolerance; }
} // namespace

FighterArm* FighterArm::createWithTexture(eng::Texture* texture) {
    if (!texture) return nullptr;
    auto* arm = eng::makeAutoreleased<FighterArm>();
    arm->setTexture(texture);
    return arm;
}

void FighterArm::setArmModel(const GatherArm* arm, bool mirrored) {
    arm_ = arm;
    mirrored_ = mirrored;
}

// With a speed of 30, an arm at 50 aiming at 20 gets -30, and one at 0 gets 30. Without a model
// the speed is 0.
float FighterArm::speedTowards(float target) const {
    float speed = arm_ ? std::fabs(arm_->rotateSpeed) : 0;
    return rotation() > target ? -speed : speed;
}

void FighterArm::setState(char state) {
    if (state_ == state) return;
    if (arm_) {
        rotateTarget_ = mirrored_ ? -arm_->rotateAngle : arm_->rotateAngle;
        normalTarget_ = mirrored_ ? -arm_->normalAngle : arm_->normalAngle;
    }
    if (state == kWorking) {
        // An arm already at the far end starts with the way back.
        if (withinTolerance(rotation(), rotateTarget_)) {
            setRotation(rotateTarget_);
            swing_ = kReturning;
            turnSpeed_ = speedTowards(normalTarget_);
        } else {
            swing_ = kTurning;
            turnSpeed_ = speedTowards(rotateTarget_);
        }
    } else if (state == kStopping) {
        if (withinTolerance(rotation(), normalTarget_)) {
            setRotation(normalTarget_);
            swing_ = kSettled;
        } else if (swing_ != kReturning) {
            // An arm already on its way back keeps its direction.
            swing_ = kReturning;
            turnSpeed_ = speedTowards(normalTarget_);
        }
    }
    state_ = state;
}

void FighterArm::update(float dt) {
    if (state_ != kStopping && state_ != kWorking) return;
    if (swing_ != kTurning && swing_ != kReturning) return;
    float angle = rotation() + dt * turnSpeed_;
    if (swing_ == kTurning) {
        // The end is noticed only when a new angle lands within the tolerance, so a step must not
        // exceed twice that tolerance.
        if (withinTolerance(angle, rotateTarget_)) {
            swing_ = kReturning;
            turnSpeed_ = -turnSpeed_;
        }
    } else if (withinTolerance(angle, normalTarget_)) {
        if (state_ == kStopping) {
            // Idle stops further updates until setState is called with another state.
            state_ = kIdle;
        } else {
            swing_ = kTurning;
            turnSpeed_ = -turnSpeed_;
        }
    }
    setRotation(angle);
}
