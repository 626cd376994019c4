#pragma once
// How battle code holds a unit it does not own: a reference that does not keep the unit
// alive and reads null once the battle world has removed the unit from the battle (the
// sweep, a mineral running out, a purge) or the unit is destroyed. Every pointer to a unit
// kept past the current call (a weapon's source and target, an action's target, a gun's
// target) is a UnitRef, so nothing ever reads a freed unit; code that gets null treats the
// unit as lost.

#include <memory>

class GameObj;

// Shared by a unit and every reference to it; the unit clears it when it leaves.
struct UnitAnchor {
    GameObj* obj = nullptr;
};

template <class T = GameObj>
class UnitRef {
public:
    UnitRef() = default;
    UnitRef(T* unit) { set(unit); }   // T derives from GameObj
    UnitRef& operator=(T* unit) {
        set(unit);
        return *this;
    }

    // Null when empty, when the unit was removed from the battle, or destroyed.
    T* get() const { return anchor_ ? static_cast<T*>(anchor_->obj) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* unit) const { return get() == unit; }
    bool operator!=(const T* unit) const { return get() != unit; }
    // True for a reference that was set to a unit, also after the unit went away.
    bool wasSet() const { return anchor_ != nullptr; }
    void reset() { anchor_.reset(); }

private:
    void set(T* unit) {
        if (unit) anchor_ = unit->refAnchor();
        else anchor_.reset();
    }
    std::shared_ptr<const UnitAnchor> anchor_;
};
