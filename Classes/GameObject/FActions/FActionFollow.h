#pragma once
// Follows a unit at a keep distance, braking while its owner holds it in reach; when the
// target dies it goes on to where it died. Never finishes by itself.

#include "GameObject/FActions/FAction.h"
#include "GameObject/UnitRef.h"
#include "engine/base/Geometry.h"

class GameObj;

class FActionFollow : public FAction {
public:
    static constexpr int kDefaultKeepDistance = 20;

    FActionFollow() : FAction(kFActionFollow) {}

    void start(Fighter* fighter, GameObj* target);
    void restart(GameObj* target);
    void onTargetLost(GameObj* unit);
    void keepApart(float dt);
    void terminate() override;
    int update(float dt) override;

    GameObj* getTarget() const { return target_.get(); }
    eng::Vec2 getLastPosition() const { return lastPosition_; }
    void setLastPosition(eng::Vec2 p) { lastPosition_ = p; }
    int getKeepDistance() const { return keepDistance_; }
    void setKeepDistance(int distance) { keepDistance_ = distance; }
    bool isHold() const { return hold_; }
    void setHold(bool hold) { hold_ = hold; }

protected:
    UnitRef<> target_;
    eng::Vec2 lastPosition_;
    int32_t keepDistance_ = kDefaultKeepDistance;
    bool hold_ = false;
};
