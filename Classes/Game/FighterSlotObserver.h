#pragma once
// Hears a build-bar slot become buildable or blocked (the build buttons).

class FighterSlot;

class FighterSlotObserver {
public:
    virtual ~FighterSlotObserver() = default;
    // event: one of FighterSlot's kSlotEvent values; data is always null.
    virtual void onSlotEvent(FighterSlot* slot, int event, const void* data) = 0;
};
