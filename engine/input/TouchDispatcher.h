#pragma once
// Routes single touches to targeted handlers. Lower priority values are asked first;
// among equal priorities the handler registered last is asked first. A handler that
// claims a touch on began gets its moved, ended and cancelled; a swallowing claimer
// keeps the began from the handlers after it. Main thread only.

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
    // Drops every handler and every touch in flight, calling no one (tests, shutdown),
    // and lifts a block.
    void removeAll();

    // While blocked no touch event is delivered: the touches in flight are cancelled when
    // the block starts. The director blocks touches while a scene transition runs.
    void setBlocked(bool on);
    bool isBlocked() const { return blocked_; }

    // One event each, delivered at once. Handlers may add or remove handlers from their
    // callbacks: a removed one is not called again, an added one waits for the next event.
    void handleBegan(int id, Vec2 location);
    void handleMoved(int id, Vec2 location);
    void handleEnded(int id, Vec2 location);
    void handleCancelled(int id, Vec2 location);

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
    bool blocked_ = false;
};

} // namespace eng
