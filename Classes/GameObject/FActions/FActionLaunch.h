#pragma once
// Takes a new fighter out along its station's runway: it waits at closed doors, then
// flies until it crosses the runway line, where its abilities come back.

#include "GameObject/FActions/FAction.h"
#include "engine/base/Geometry.h"

class FActionLaunch : public FAction {
public:
    FActionLaunch() : FAction(kFActionLaunch) {}

    void start(Fighter* fighter, const eng::Vec2& target);
    void onLaunchCompleted();
    int update(float dt) override;
    float getRunwayLine() const { return runwayLine_; }

protected:
    float runwayLine_ = 0;   // a y coordinate
};
