#pragma once
// Where the build queue's entries are shown, and counted: a build counts as active from
// its start until its entry has faded out after the fighter was made, and the display
// tells the world (Game::onBuildCompleted) when it removes one. The battle layer is the
// display of a battle; tests give their own.

class FighterBuildTimer;
class FighterSlot;

class BuildQueueDisplay {
public:
    virtual ~BuildQueueDisplay() = default;
    virtual void addBuildSlot(FighterBuildTimer* timer) = 0;
    virtual void onBuildTimerExpired(FighterBuildTimer* timer) = 0;
    // The active builds of all slots, and of one slot.
    virtual int getActiveSlots() const = 0;
    virtual int getActiveSlots(const FighterSlot* slot) const = 0;
};
