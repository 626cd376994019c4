#pragma once
// Flies a loaded collector to its station's gem point and banks the ore there.

#include "GameObject/FActions/FAction.h"
#include "engine/base/Geometry.h"

class FActionTransport : public FAction {
public:
    FActionTransport() : FAction(kFActionTransport) {}

    void start(Fighter* fighter, const eng::Vec2& destination);
    int update(float dt) override;
    // The move's destination is farther than half the map width (the teleport skill).
    bool readyForTeleport() const;

protected:
    int32_t unused_ = 0;
};
