#pragma once
// A stub action: its update only reports the state; nothing asks the factory for it.

#include "GameObject/FActions/FAction.h"

class FActionReturn : public FAction {
public:
    FActionReturn() : FAction(kFActionReturn) {}
    int update(float dt) override;
};
