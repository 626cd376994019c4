#pragma once
// Growable arrays that retain what they hold. RefArray<T> is the typed form;
// Array is an engine object holding any objects, for nesting in dictionaries.

#include <algorithm>
#include <vector>

#include "engine/base/Object.h"

namespace eng {

template <class T>
class RefArray {
public:
    RefArray() = default;
    explicit RefArray(size_t capacity) { items_.reserve(capacity); }
    RefArray(const RefArray& o) : items_(o.items_) { for (T* p : items_) p->retain(); }
    RefArray& operator=(const RefArray& o) {
        if (this != &o) { RefArray copy(o); items_.swap(copy.items_); }
        return *this;
    }
    ~RefArray() { clear(); }

    void reserve(size_t n) { items_.reserve(n); }
    void push(T* p) { p->retain(); items_.push_back(p); }
    void insert(size_t index, T* p) { p->retain(); items_.insert(items_.begin() + index, p); }
    T* at(size_t i) const { return items_[i]; }
    T* operator[](size_t i) const { return items_[i]; }
    T* last() const { return items_.empty() ? nullptr : items_.back(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    bool contains(const T* p) const { return indexOf(p) >= 0; }
    long indexOf(const T* p) const {
        auto it = std::find(items_.begin(), items_.end(), p);
        return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
    }
    // From the end: where the entry sought is usually among the newest.
    long lastIndexOf(const T* p) const {
        auto it = std::find(items_.rbegin(), items_.rend(), p);
        return it == items_.rend() ? -1 : static_cast<long>(items_.rend() - it) - 1;
    }

    // Keeps the order of the rest.
    void removeAt(size_t i) { T* p = items_[i]; items_.erase(items_.begin() + i); p->release(); }
    bool remove(const T* p) {
        long i = indexOf(p);
        if (i < 0) return false;
        removeAt(static_cast<size_t>(i));
        return true;
    }
    // Moves the last entry into the hole: O(1), the order is not kept.
    void removeAtFast(size_t i) {
        T* p = items_[i];
        items_[i] = items_.back();
        items_.pop_back();
        p->release();
    }
    void replaceAt(size_t i, T* p) { p->retain(); T* old = items_[i]; items_[i] = p; old->release(); }
    void clear() {
        std::vector<T*> old;
        old.swap(items_);
        for (T* p : old) p->release();
    }

    typename std::vector<T*>::const_iterator begin() const { return items_.begin(); }
    typename std::vector<T*>::const_iterator end() const { return items_.end(); }
    const std::vector<T*>& raw() const { return items_; }
    std::vector<T*>& rawMutable() { return items_; }   // reorder only; never drop or add through it

private:
    std::vector<T*> items_;
};

class Array : public Object {
public:
    explicit Array(size_t capacity = 0) : items(capacity) {}
    static Array* create(size_t capacity = 0) { return makeAutoreleased<Array>(capacity); }
    RefArray<Object> items;
};

} // namespace eng
