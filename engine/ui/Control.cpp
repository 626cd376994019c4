/*
 * Holds the state flags shared by touch controls and delivers their events to registered handlers.
 * A change of flag calls the virtual needsLayout(), where a derived control updates its look.
 * Handlers sit in entries_ as shared objects, so sendActions() can walk a copy while handlers add
 * or remove entries; the `alive` flag tells that walk which ones have since been removed.
 */
#include "engine/ui/Control.h"

#include <algorithm>

#include "engine/ui/NodeHit.h"

namespace eng {

Control::Control() {
    setAnchorIgnored(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Size());
    setTouchPriority(kControlTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
}

Control::~Control() = default;

void Control::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // enabled_ is already false here, so a layout set off by abortTouch() sees the Disabled state.
    if (!on) abortTouch();
    needsLayout();
}

void Control::setSelected(bool on) {
    if (on == selected_) return;
    selected_ = on;
    needsLayout();
}

void Control::setHighlighted(bool on) {
    if (on == highlighted_) return;
    highlighted_ = on;
    needsLayout();
}

ControlState Control::state() const {
    if (!enabled_) return ControlState::Disabled;
    if (highlighted_) return ControlState::Highlighted;
    if (selected_) return ControlState::Selected;
    return ControlState::Normal;
}

Vec2 Control::locationFromTouch(const Touch* touch) const { return convertToNodeSpace(touch->location()); }

bool Control::isTouchInside(const Touch* touch) const { return nodeContainsWorldPoint(this, touch->location()); }

bool Control::acceptsTouches() const { return enabled_ && isNodeShown(this); }

void Control::addEntry(const void* target, const SelectorKey& key, ControlEvents events, Handler fn) {
    for (auto& e : entries_) {
        // The same target and member share one entry, which keeps its place in the order and its
        // first fn. Adding for UpInside and later for Cancel leaves one entry holding both.
        if (e->alive && e->target == target && e->key == key) {
            e->events = e->events | events;
            return;
        }
    }
    auto e = std::make_shared<Entry>();
    e->target = target;
    e->key = key;
    e->events = events;
    e->fn = std::move(fn);
    e->id = ++nextId_;
    entries_.push_back(std::move(e));
}

void Control::removeEntries(const void* target, const SelectorKey& key, ControlEvents events) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = **it;
        if (e.target == target && e.key == key) {
            e.events = e.events.without(events);
            if (e.events.bits() == 0) {
                // Erasing is not enough: a snapshot in a running sendActions() may still hold this
                // entry, and the flag stops it from being called.
                e.alive = false;
                it = entries_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

void Control::removeAllTargets(const void* target) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if ((*it)->target == target) {
            (*it)->alive = false;
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

uint64_t Control::addHandler(Handler handler, ControlEvents events) {
    auto e = std::make_shared<Entry>();
    e->events = events;
    e->fn = std::move(handler);
    // Counted up before use, so ids start at 1 and 0 never names a handler.
    e->id = ++nextId_;
    entries_.push_back(e);
    return e->id;
}

void Control::removeHandler(uint64_t id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->id == id; });
    if (it == entries_.end()) return;
    (*it)->alive = false;
    entries_.erase(it);
}

size_t Control::targetCount(ControlEvent event) const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->events.has(event); }));
}

void Control::sendActions(ControlEvents events) {
    // A target may remove this control (and so free it) from its handler.
    Retained<Control> keep(this);
    for (unsigned bit = 0; bit < 32; ++bit) {
        auto event = static_cast<ControlEvent>(1u << bit);
        if (!events.has(event)) continue;
        // Copied for each event, because a handler may change entries_ and invalidate its
        // iterators. Entries added during this event's pass are not in the copy.
        std::vector<std::shared_ptr<Entry>> snapshot(entries_);
        for (const auto& e : snapshot) {
            // Checked again just before each call, since an earlier handler may have removed the
            // entry or taken this event from it.
            if (!e->alive || !e->events.has(event)) continue;
            Handler fn = e->fn;   // the entry may be dropped while it runs
            fn(this, event);
        }
    }
}

void Control::onExit() {
    // Once off stage the control gets no end or cancel for a touch in progress, so the press is
    // dropped here.
    abortTouch();
    Layer::onExit();
}

} // namespace eng
