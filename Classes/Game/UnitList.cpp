/*
 * Keeps an array of retained objects in step with a slot number stored in the object itself. push
 * writes the slot, lookups verify it against the array, and removals rewrite the slots of entries
 * they move. The attached index, if there is one, is told of these changes. Removals end in
 * forget, which drops the reference push took.
 */
#include "Game/UnitList.h"

#include "Game/UnitIndex.h"
#include "GameObject/GameObj.h"

UnitList::UnitList(Id id, size_t capacity) : id_(id) { items_.reserve(capacity); }

UnitList::~UnitList() { clear(); }

bool UnitList::contains(const GameObj* obj) const { return indexOf(obj) >= 0; }

long UnitList::indexOf(const GameObj* obj) const {
    if (!obj) return -1;
    long slot = obj->listSlot(id_);
    // The stored slot counts only if the array holds this very object there, so a stale number
    // reads as absent.
    if (slot < 0 || static_cast<size_t>(slot) >= items_.size() || items_[static_cast<size_t>(slot)] != obj) return -1;
    return slot;
}

bool UnitList::push(GameObj* obj) {
    if (!obj || contains(obj)) return false;
    obj->retain();
    // Must precede push_back: the size before appending is the new entry's index.
    obj->setListSlot(id_, static_cast<long>(items_.size()));
    items_.push_back(obj);
    if (index_) {
        if (id_ == kAll && obj->indexOwner() != index_) index_->insert(obj);
        else index_->refile(obj);
    }
    return true;
}

void UnitList::forget(GameObj* obj) {
    obj->setListSlot(id_, -1);
    if (index_) {
        if (id_ == kAll) index_->erase(obj);
        else index_->refile(obj);
    }
    // Last, because this may free the object.
    obj->release();
}

// Needs i < size(). Removing 1 from [A, B, C, D] gives [A, D, C] with D's slot now 1. When i is
// the last entry, obj and last are the same and forget resets the slot to -1.
void UnitList::removeAtFast(size_t i) {
    GameObj* obj = items_[i];
    GameObj* last = items_.back();
    items_[i] = last;
    last->setListSlot(id_, static_cast<long>(i));
    if (index_ && last != obj) index_->refile(last);
    items_.pop_back();
    forget(obj);
}

bool UnitList::removeFast(GameObj* obj) {
    long i = indexOf(obj);
    if (i < 0) return false;
    removeAtFast(static_cast<size_t>(i));
    return true;
}

void UnitList::removeAt(size_t i) {
    GameObj* obj = items_[i];
    items_.erase(items_.begin() + static_cast<long>(i));
    for (size_t k = i; k < items_.size(); ++k) {
        items_[k]->setListSlot(id_, static_cast<long>(k));
        if (index_) index_->refile(items_[k]);
    }
    forget(obj);
}

bool UnitList::remove(GameObj* obj) {
    long i = indexOf(obj);
    if (i < 0) return false;
    removeAt(static_cast<size_t>(i));
    return true;
}

void UnitList::clear() {
    std::vector<GameObj*> old;
    // Swapped out first, so the list already reads as empty while its objects are released.
    old.swap(items_);
    for (GameObj* obj : old) forget(obj);
}
