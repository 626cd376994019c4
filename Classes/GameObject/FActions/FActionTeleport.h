#pragma once
// Jumps a loaded collector through a portal to its station's gem point (the teleport
// skill); at the jump the fighter replaces this action by a transport.

#include "GameObject/FActions/FAction.h"
#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/particles/ParticleSystem.h"

class FActionTeleport : public FAction {
public:
    enum Phase {
        kPhaseMade = 0,
        kPhaseMoving = 1,    // flying to the portal
        kPhaseJumped = 2,
    };

    FActionTeleport() : FAction(kFActionTeleport) {}

    void start(Fighter* fighter, eng::Vec2 destination);
    int update(float dt) override;
    int getPhase() const { return phase_; }
    eng::Vec2 getDestination() const { return destination_; }
    eng::Vec2 getPortalPoint() const { return portalPoint_; }

protected:
    eng::Vec2 startPoint_;
    eng::Vec2 destination_;
    eng::Vec2 portalPoint_;
    eng::Retained<eng::ParticleSystem> portal_;   // on the element layer; removes itself
    int32_t phase_ = kPhaseMade;
};
