#pragma once
// A stub action: its update only reports the state; nothing asks the factory for it.

#include "GameObject/FActions/FAction.h"

class FActionPatrol : public FAction {
public:
    FActionPatrol() : FAction(kFActionPatrol) {}
    int update(float dt) override;
};
