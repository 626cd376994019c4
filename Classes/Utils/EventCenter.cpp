/*
 * Keeps listeners grouped by event id in a hash table and calls them when that event is notified.
 * One mutex guards the table and the lists, and the public methods that use them take it before
 * calling findLocked, which does not lock by itself. An entry is created with its first listener
 * and deleted with its last. Handlers run while the mutex is held, so they must not register,
 * remove, notify or query through the centre. parseHostTable stands apart: it touches no shared
 * state and only picks an event's fields out of a table.
 */
#include "Utils/EventCenter.h"

#include <initializer_list>
#include <new>

#include <uthash.h>

#include "engine/base/Array.h"
#include "engine/base/Log.h"

// The listeners of one event id; an entry exists only while it has one.
struct tCenterElement_ {
    int eventId;
    eng::RefArray<EventListener> listeners;
    // The hash table's links live inside the element, so an element must leave the table before it
    // is deleted.
    UT_hash_handle hh;
};

namespace {

// Keys absent from the source are skipped, so the result may hold fewer entries than were asked
// for.
void copyKeys(const eng::HostTable& from, eng::HostTable& to, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        auto it = from.find(key);
        if (it != from.end()) to.emplace(it->first, it->second);
    }
}

} // namespace

EventCenter* EventCenter::instance() {
    static EventCenter* center = new EventCenter();
    return center;
}

tCenterElement_* EventCenter::findLocked(int eventId) const {
    tCenterElement_* element = nullptr;
    HASH_FIND_INT(elements_, &eventId, element);
    return element;
}

// A target is registered once per event id: a second call for the same pair returns silently and
// keeps the first handler. To change the handler, remove the target first.
void EventCenter::registerListener(int eventId, eng::Object* target, EventListener::Handler handler) {
    if (!target || !handler) {
        ENG_ASSERT(false, "Register listener without target or handler");
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    tCenterElement_* element = findLocked(eventId);
    if (element) {
        for (EventListener* listener : element->listeners) {
            if (listener->target() == target) return;
        }
    }
    auto* listener = new (std::nothrow) EventListener(target, std::move(handler));
    if (!listener) {
        ENG_ASSERT(false, "No enough memory!");
        return;
    }
    if (!element) {
        element = new (std::nothrow) tCenterElement_();
        if (!element) {
            ENG_ASSERT(false, "No enough memory!");
            // The listener is in no list yet, so this gives up its only reference.
            listener->release();
            return;
        }
        // The key must be set before the element is added, since the hash is computed from it.
        element->eventId = eventId;
        HASH_ADD_INT(elements_, eventId, element);
    }
    element->listeners.push(listener);
    listener->release();   // the array holds the only reference
}

void EventCenter::removeListener(int eventId, eng::Object* target) {
    if (!target) {
        ENG_ASSERT(false, "Remove listener without target");
        return;
    }
    // Declared before the lock so that it is let go after the unlock: releasing the
    // target may run a destructor that comes back to the centre.
    eng::Retained<EventListener> removed;
    std::lock_guard<std::mutex> lock(mutex_);
    tCenterElement_* element = findLocked(eventId);
    if (!element) return;
    for (size_t i = 0; i < element->listeners.size(); ++i) {
        EventListener* listener = element->listeners[i];
        if (listener->target() != target) continue;
        // Keeps the listener alive past removeAt, which drops the list's reference, until the lock
        // has been released.
        removed = listener;
        element->listeners.removeAt(i);
        if (element->listeners.empty()) {
            HASH_DEL(elements_, element);
            delete element;
        }
        return;
    }
}

void EventCenter::notifyListeners(int eventId, const eng::HostTable* data) {
    std::lock_guard<std::mutex> lock(mutex_);
    tCenterElement_* element = findLocked(eventId);
    if (!element) return;
    // Listeners cannot change the list (they may not call back in), so one length does.
    const size_t count = element->listeners.size();
    // The table is passed on as received; parseHostTable is not applied here.
    for (size_t i = 0; i < count; ++i) element->listeners[i]->execute(eventId, data);
}

// A null table gives no value, while an unlisted event id gives an empty table, so callers can
// tell the two apart. For event 100, a table with "currency", "points" and "state" yields the
// first two; if it also holds "error", only that is returned.
std::optional<eng::HostTable> EventCenter::parseHostTable(const eng::HostTable* table, int eventId) {
    if (!table) return std::nullopt;
    eng::HostTable texts;
    switch (eventId) {
    case 100:
    case 102:
        if (table->count("error")) copyKeys(*table, texts, {"error"});
        else copyKeys(*table, texts, {"currency", "points"});
        break;
    case 200:
    case 202:
        copyKeys(*table, texts, {"points"});
        break;
    case kCenterEventPayResult:
        copyKeys(*table, texts, {"waresid", "state"});
        break;
    default:
        break;
    }
    return texts;
}

unsigned EventCenter::listenerCount(int eventId) {
    std::lock_guard<std::mutex> lock(mutex_);
    tCenterElement_* element = findLocked(eventId);
    return element ? static_cast<unsigned>(element->listeners.size()) : 0;
}

// Because empty entries are deleted, this is true just when listenerCount is above 0.
bool EventCenter::hasEntry(int eventId) {
    std::lock_guard<std::mutex> lock(mutex_);
    return findLocked(eventId) != nullptr;
}
