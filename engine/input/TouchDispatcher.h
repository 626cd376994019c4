#pragma once
// Routes single touches to targeted handlers. Lower priority values are asked first;
// among equal priorities the handler registered last is asked first. A handler that
// claims a touch on began gets its moved, ended and cancelled; a swallowing claimer
// keeps the began from the handlers after it. While a scene transition runs the
// director holds touches, so nothing acts on a screen that is coming or going.
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"

namespace eng {

// Menus (-128) are asked before ordinary layers (0); controls default to 1, just after them (Control.h).
constexpr int kMenuTouchPriority = -128;

class TouchHandler {
public:
    virtual ~TouchHandler();   // unregisters, so a destroyed handler is never called
    // True claims the touch.
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch*) {}
};

class TouchDispatcher {
public:
    static TouchDispatcher& instance();

    // Adding a registered handler again takes the new priority and swallow flag, counts
    // as registered last, and keeps the touches it has claimed.
    void addHandler(TouchHandler* handler, int priority, bool swallows);
    // The handler gets nothing more, not even for touches it has claimed.
    void removeHandler(TouchHandler* handler);
    bool hasHandler(const TouchHandler* handler) const;
    // Drops every handler and every touch in flight, calling no one (tests, shutdown).
    void removeAll();

    // One event each, delivered at once. Handlers may add or remove handlers from their
    // callbacks: a removed one is not called again, an added one waits for the next event.
    void handleBegan(int id, Vec2 location);
    void handleMoved(int id, Vec2 location);
    void handleEnded(int id, Vec2 location);
    void handleCancelled(int id, Vec2 location);

    // While held no touch begins and moves are dropped; a touch already down when the
    // hold started is cancelled, not ended, when it lifts.
    void setHeld(bool held) { held_ = held; }
    bool isHeld() const { return held_; }

    size_t handlerCount() const { return entries_.size(); }
    size_t activeTouchCount() const { return touches_.size(); }

private:
    struct Entry {
        TouchHandler* handler = nullptr;
        int priority = 0;
        bool swallows = false;
        uint64_t order = 0;
        bool alive = true;
        std::vector<int> claims;   // ids of the touches this handler holds
        bool holds(int id) const;
        void dropClaim(int id);
    };
    using EntryPtr = std::shared_ptr<Entry>;

    TouchDispatcher() = default;
    void insertSorted(const EntryPtr& entry);
    void finish(int id, Vec2 location, bool cancelled);

    std::vector<EntryPtr> entries_;   // in asking order
    std::map<int, Retained<Touch>> touches_;
    uint64_t nextOrder_ = 0;
    bool held_ = false;
};

} // namespace eng
