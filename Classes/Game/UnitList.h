#pragma once
// One of the battle world's unit lists (own units, enemy units, all units, minerals): an
// array of battle objects that retains them, visited by index. Each object knows its
// place in each list, so membership is O(1) and the spatial index can hand candidates
// back in list order, which decides every tie. Removal by "last entry into the hole"
// does not keep the order; removeAt keeps it.

#include <cstddef>
#include <vector>

class GameObj;
class UnitIndex;

class UnitList {
public:
    enum Id {
        kOwn = 0,
        kEnemy = 1,
        kAll = 2,
        kMinerals = 3,
        kCount = 4,
    };

    UnitList(Id id, size_t capacity);
    ~UnitList();
    UnitList(const UnitList&) = delete;
    UnitList& operator=(const UnitList&) = delete;

    Id id() const { return id_; }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    GameObj* at(size_t i) const { return items_[i]; }
    GameObj* operator[](size_t i) const { return items_[i]; }
    bool contains(const GameObj* obj) const;
    long indexOf(const GameObj* obj) const;   // -1 when absent

    // Appends and retains. An object already listed is not added again (it would
    // outlive the single removal the sweep makes); false then.
    bool push(GameObj* obj);
    // Moves the last entry into the hole and releases the object.
    void removeAtFast(size_t i);
    bool removeFast(GameObj* obj);
    // Keeps the order of the rest.
    void removeAt(size_t i);
    bool remove(GameObj* obj);
    void clear();

    // The all-units list keeps the spatial index in step with its members; the side
    // lists tell it which side each member is filed under.
    void attachIndex(UnitIndex* index) { index_ = index; }

    std::vector<GameObj*>::const_iterator begin() const { return items_.begin(); }
    std::vector<GameObj*>::const_iterator end() const { return items_.end(); }
    const std::vector<GameObj*>& raw() const { return items_; }

private:
    void forget(GameObj* obj);

    Id id_;
    std::vector<GameObj*> items_;
    UnitIndex* index_ = nullptr;
};
