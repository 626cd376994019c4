#pragma once
// One running build of the build queue: which slot, and how long is left.

class FighterSlot;

class FighterBuildTimer {
public:
    // remaining = the level's build time x 0.001 s.
    void setSlot(FighterSlot* slot);
    FighterSlot* getSlot() const { return slot_; }
    void tick(float dt);   // remaining -= dt while above 0
    float getRemaining() const { return remaining_; }
    // 1 - remaining x 1000 / build time, at most 1.
    float getProgress() const;

private:
    FighterSlot* slot_ = nullptr;   // owned by the world's bar
    float remaining_ = 0;
};
