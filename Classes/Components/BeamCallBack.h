#pragma once
// An observer record of a beam effect: a retained target and its callback.

#include "engine/base/Callback.h"
#include "engine/base/Object.h"

class BeamEffect;

class BeamCallBack {
public:
    void setTarget(eng::Object* target, eng::Callback<BeamEffect*> callback);
    void call(BeamEffect* effect) const;
    eng::Object* getTarget() const { return target_.get(); }

private:
    eng::Retained<eng::Object> target_;
    eng::Callback<BeamEffect*> callback_;
};
