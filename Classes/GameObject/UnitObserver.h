#pragma once
// Something that wants to hear what happens to a battle unit: its death, a mineral
// running out, a full repair, a mineral's gathering places filling up. Units keep their
// observers without owning them; an observer that is going away sets its detached flag
// (or removes itself), and the unit drops it the next time it notifies.

class GameObj;

class UnitObserver {
public:
    enum EventObserver {
        UnitKilled = 0,         // hp reached 0, the unit was terminated, or a transporter landed
        MineralExhausted = 1,   // a mineral's amount reached 0
        FullyRepaired = 2,      // a repair brought hp to max hp plus bonus
        GatherSlotsFull = 3,    // a gatherer took a gathering place of a mineral
    };

    virtual ~UnitObserver() = default;
    // data is null for all four events.
    virtual void onEvent(EventObserver event, GameObj* source, const void* data) = 0;

    bool isDetached() const { return detached_; }
    void setDetached(bool detached) { detached_ = detached; }

private:
    bool detached_ = false;
};
