#pragma once
// A damageable core of a station (kind 1). The cores of a station share one hp value;
// a core without a station stands on the gem planet of an endless map and passes its
// damage on to the planet. Once the battle no longer runs (game over), core damage is
// ignored: a loser's bullet still in flight cannot destroy the winner's station.

#include "GameObject/GameObj.h"

class BaseFacility;

class BaseCore : public GameObj {
public:
    BaseCore();   // kind 1
    static BaseCore* create();   // autoreleased, not initialised

    // With a facility: hp, max hp and defence from its configuration; without one
    // (a gem-planet core): hp 13. Targetable, alive. Returns 1.
    virtual int init(BaseFacility* facility);
    void update(float dt) override;
    void hpLostBy(unsigned amount) override;
    void onBaseDestroyed();
    // The station is going away before the core: the core takes no more hits.
    void onFacilityGone(BaseFacility* facility);

    BaseFacility* getFacility() const { return facility_; }

protected:
    BaseFacility* facility_ = nullptr;   // the station holds the core, not the other way round
    bool facilityGone_ = false;
};
