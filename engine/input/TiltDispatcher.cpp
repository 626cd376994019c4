/*
 * Stores each reading with the time it was delivered, then calls the enabled handlers from a copy
 * of the list. The list and that copy share their entries, so the alive flag tells a delivery in
 * progress that a handler has been disabled although its entry is still in the copy.
 */
#include "engine/input/TiltDispatcher.h"

#include <algorithm>

#include "engine/app/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Object.h"

namespace eng {

TiltHandler::~TiltHandler() { TiltDispatcher::instance().disable(this); }

TiltDispatcher& TiltDispatcher::instance() {
    static TiltDispatcher* d = new TiltDispatcher();   // outlives late handlers
    return *d;
}

void TiltDispatcher::enable(TiltHandler* handler) {
    if (!handler) {
        ENG_ASSERT(false, "enable: tilt handler is null");
        return;
    }
    // A handler already enabled keeps its place in the order, unlike a back-key handler, which
    // moves to the top.
    if (isEnabled(handler)) return;
    auto e = std::make_shared<Entry>();
    e->handler = handler;
    entries_.push_back(std::move(e));
}

void TiltDispatcher::disable(TiltHandler* handler) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->handler == handler; });
    if (it == entries_.end()) return;
    (*it)->alive = false;
    entries_.erase(it);
}

bool TiltDispatcher::isEnabled(const TiltHandler* handler) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e->handler == handler; });
}

void TiltDispatcher::removeAll() {
    for (const auto& e : entries_) e->alive = false;
    entries_.clear();
    latest_ = TiltReading();
    hasReading_ = false;
}

void TiltDispatcher::handleTilt(float x, float y, float z) {
    latest_ = TiltReading{x, y, z, Clock::nowMs()};
    hasReading_ = true;
    const TiltReading r = latest_;   // a callback may deliver a newer one
    auto snapshot = entries_;
    for (const auto& e : snapshot) {
        // Checked before the handler pointer is used, since a handler destroyed by an earlier
        // callback leaves its entry here with alive false.
        if (!e->alive) continue;
        Retained<Object> guard(dynamic_cast<Object*>(e->handler));
        e->handler->onTilt(r.x, r.y, r.z, r.timestampMs);
    }
}

} // namespace eng
