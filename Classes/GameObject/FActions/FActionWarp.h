#pragma once
// A stub action with code 0: the factory cannot make it and nothing else creates it.

#include "GameObject/FActions/FAction.h"

class FActionWarp : public FAction {
public:
    FActionWarp() : FAction(kFActionNone) {}
    int update(float dt) override;
};
