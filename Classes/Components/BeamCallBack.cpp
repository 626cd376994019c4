/*
 * Pairs a target with a callback and runs the callback for an effect only while a target is held.
 */
#include "Components/BeamCallBack.h"

#include "Game/BattleAssert.h"

void BeamCallBack::setTarget(eng::Object* target, eng::Callback<BeamEffect*> callback) {
    BATTLE_ASSERT("jni/../../Classes/Components/BeamCallBack", target, "");
    target_ = target;
    callback_ = std::move(callback);
}

void BeamCallBack::call(BeamEffect* effect) const {
    if (target_) callback_(effect);
}
