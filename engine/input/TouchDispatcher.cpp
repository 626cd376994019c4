#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/app/Clock.h"
#include "engine/base/Log.h"

namespace eng {

namespace {

// Keeps an engine-object handler alive through its own callback: a menu that removes
// its popup (and so itself) from the scene must be able to return safely.
Object* objectOf(TouchHandler* h) { return dynamic_cast<Object*>(h); }

} // namespace

TouchHandler::~TouchHandler() { TouchDispatcher::instance().removeHandler(this); }

TouchDispatcher& TouchDispatcher::instance() {
    // Never destroyed: handlers that outlive main's return still unregister.
    static TouchDispatcher* d = new TouchDispatcher();
    return *d;
}

bool TouchDispatcher::Entry::holds(int id) const {
    return std::find(claims.begin(), claims.end(), id) != claims.end();
}

void TouchDispatcher::Entry::dropClaim(int id) {
    claims.erase(std::remove(claims.begin(), claims.end(), id), claims.end());
}

void TouchDispatcher::insertSorted(const EntryPtr& entry) {
    auto pos = std::find_if(entries_.begin(), entries_.end(), [&](const EntryPtr& e) {
        if (e->priority != entry->priority) return e->priority > entry->priority;
        return e->order < entry->order;
    });
    entries_.insert(pos, entry);
}

void TouchDispatcher::addHandler(TouchHandler* handler, int priority, bool swallows) {
    if (!handler) {
        ENG_ASSERT(false, "addHandler: handler is null");
        return;
    }
    EntryPtr entry;
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const EntryPtr& e) { return e->handler == handler; });
    if (it != entries_.end()) {
        entry = *it;
        entries_.erase(it);
    } else {
        entry = std::make_shared<Entry>();
        entry->handler = handler;
    }
    entry->priority = priority;
    entry->swallows = swallows;
    entry->order = ++nextOrder_;
    insertSorted(entry);
}

void TouchDispatcher::removeHandler(TouchHandler* handler) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const EntryPtr& e) { return e->handler == handler; });
    if (it == entries_.end()) return;
    (*it)->alive = false;
    entries_.erase(it);
}

bool TouchDispatcher::hasHandler(const TouchHandler* handler) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const EntryPtr& e) { return e->handler == handler; });
}

void TouchDispatcher::removeAll() {
    for (const EntryPtr& e : entries_) e->alive = false;
    entries_.clear();
    touches_.clear();
}

void TouchDispatcher::handleBegan(int id, Vec2 location) {
    if (held_) return;
    if (touches_.count(id)) {
        // The host lost an end; close the old touch so its claimers are not left hanging.
        log("Touch %d began again before it ended; cancelling the old one", id);
        handleCancelled(id, touches_[id]->location());
    }
    Touch* raw = new Touch(id, location, Clock::nowMs());
    Retained<Touch> touch(raw);
    raw->release();
    touches_[id] = touch;

    // A snapshot, so handlers added by a callback wait for the next event.
    std::vector<EntryPtr> snapshot(entries_);
    for (const EntryPtr& e : snapshot) {
        if (!e->alive) continue;
        Retained<Object> guard(objectOf(e->handler));
        if (!e->handler->onTouchBegan(touch.get())) continue;
        if (e->alive) e->claims.push_back(id);
        if (e->swallows) break;
    }
}

void TouchDispatcher::handleMoved(int id, Vec2 location) {
    if (held_) return;
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    Retained<Touch> touch(it->second);
    touch->moveTo(location, Clock::nowMs());
    std::vector<EntryPtr> snapshot(entries_);
    for (const EntryPtr& e : snapshot) {
        if (!e->alive || !e->holds(id)) continue;
        Retained<Object> guard(objectOf(e->handler));
        e->handler->onTouchMoved(touch.get());
    }
}

void TouchDispatcher::handleEnded(int id, Vec2 location) { finish(id, location, false); }

void TouchDispatcher::handleCancelled(int id, Vec2 location) { finish(id, location, true); }

void TouchDispatcher::finish(int id, Vec2 location, bool cancelled) {
    if (held_) cancelled = true;
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    Retained<Touch> touch(it->second);
    touches_.erase(it);   // a callback may start a new touch with the same id
    touch->moveTo(location, Clock::nowMs());
    // The claimers are taken before any callback, so a touch that a callback begins
    // with the same id is not confused with this one.
    std::vector<EntryPtr> claimers;
    for (const EntryPtr& e : entries_) {
        if (!e->holds(id)) continue;
        e->dropClaim(id);
        claimers.push_back(e);
    }
    for (const EntryPtr& e : claimers) {
        if (!e->alive) continue;
        Retained<Object> guard(objectOf(e->handler));
        if (cancelled) e->handler->onTouchCancelled(touch.get());
        else e->handler->onTouchEnded(touch.get());
    }
}

} // namespace eng
