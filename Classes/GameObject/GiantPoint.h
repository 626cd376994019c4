#pragma once
// A hit point of a giant (kind 6): the giant's damage reaches it only through these,
// which all share the giant's hit points.

#include "GameObject/GameObj.h"

class Giant;

class GiantPoint : public GameObj {
public:
    GiantPoint();   // kind 6
    ~GiantPoint() override;   // logs "Giant Point Released!"
    static GiantPoint* create();   // autoreleased

    // hp = max hp = the type's hp; movable, attacker and targetable; alive.
    void setGiant(Giant* giant);
    Giant* getGiant() const { return giant_; }
    // The giant is going away before its point: hits no longer reach it.
    void forgetGiant();
    void hpLostBy(unsigned amount) override;
    void onGiantKilled();

protected:
    Giant* giant_ = nullptr;   // the giant owns its points
};
