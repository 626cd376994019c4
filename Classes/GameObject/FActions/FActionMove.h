#pragma once
// Flies the executor to a point, accelerating and braking; done on arrival.

#include "GameObject/FActions/FAction.h"
#include "engine/base/Geometry.h"

class FActionMove : public FAction {
public:
    FActionMove() : FAction(kFActionMove) {}

    // Within gDistanceTolerance the fighter is put on the target and the action is done
    // at once, without an executor.
    void start(Fighter* fighter, const eng::Vec2& target);
    int update(float dt) override;
    eng::Vec2 getTarget() const { return target_; }

protected:
    eng::Vec2 target_;
};
