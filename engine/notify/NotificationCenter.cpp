/*
 * Keeps one flat list of registrations and calls those whose name and sender filter fit a posted
 * object. Entries are shared, so post() can work from its own snapshot while callbacks change the
 * list. The removal methods clear an entry's alive flag as they drop it, and post() reads that
 * flag before each call, which is how a removal reaches a round already running.
 */
#include "engine/notify/NotificationCenter.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

NotificationCenter& NotificationCenter::instance() {
    static NotificationCenter* c = new NotificationCenter();   // observers may leave after main
    return *c;
}

void NotificationCenter::addObserver(Object* target, Callback<Object*> callback, const std::string& name,
                                     Object* sender) {
    if (!target || !callback) {
        ENG_ASSERT(false, "addObserver: target and callback are needed");
        return;
    }
    // The sender and callback play no part in this test, so a second add with another sender
    // changes nothing and the first registration stands.
    for (const auto& o : observers_)
        if (o->target == target && o->name == name) return;
    auto o = std::make_shared<Observer>();
    o->target = target;
    o->callback = std::move(callback);
    o->name = name;
    o->sender = sender;
    observers_.push_back(std::move(o));
}

void NotificationCenter::removeObserver(Object* target, const std::string& name) {
    auto it = std::find_if(observers_.begin(), observers_.end(),
                           [&](const auto& o) { return o->target == target && o->name == name; });
    if (it == observers_.end()) return;
    (*it)->alive = false;
    observers_.erase(it);
}

void NotificationCenter::removeAllObservers(Object* target) {
    // Unlike remove_if, stable_partition leaves the dropped entries intact at the tail, where
    // their flags can still be cleared.
    auto keep = std::stable_partition(observers_.begin(), observers_.end(),
                                      [&](const auto& o) { return o->target != target; });
    for (auto it = keep; it != observers_.end(); ++it) (*it)->alive = false;
    observers_.erase(keep, observers_.end());
}

void NotificationCenter::removeAll() {
    for (const auto& o : observers_) o->alive = false;
    observers_.clear();
}

void NotificationCenter::post(const std::string& name, Object* object) {
    std::vector<std::shared_ptr<Observer>> matching;
    for (const auto& o : observers_)
        if (o->name == name && (!o->sender || o->sender == object)) matching.push_back(o);
    // Held for the whole round, so a callback that releases the object does not leave later
    // observers with a dangling pointer.
    Retained<Object> keepObject(object);
    for (const auto& o : matching) {
        if (!o->alive) continue;
        // An observer that removes itself and drops its last reference must still return safely.
        Retained<Object> guard(o->target);
        o->callback(object);
    }
}

bool NotificationCenter::hasObserver(const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(), [&](const auto& o) { return o->name == name; });
}

} // namespace eng
