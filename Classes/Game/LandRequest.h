#pragma once
// One guardian landing waiting for its transporter: the guardian's slot, the marker
// shown on the cell, the grid cell, and the transporter once one carries it. Owned by the
// battle world's landing queue.

#include "GameObject/UnitRef.h"
#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/scene/Node.h"

class FighterSlot;
class Transporter;

struct LandRequest {
    FighterSlot* slot = nullptr;               // the guardian's slot
    eng::Retained<eng::Node> marker;           // the landing marker
    eng::Vec2 cell;                            // grid column and row
    UnitRef<Transporter> transporter;          // set when taken
    bool taken = false;
};
