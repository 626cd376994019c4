#pragma once
// Hands what the host application reports (purchase outcomes) to the listeners
// registered for the event id. Host events arrive on the host's thread, registrations
// come from the main thread; one mutex, not recursive, serialises them. Listeners run on
// the host's thread with that mutex held, so they only copy what they get and return,
// and never call back into the centre.

#include <mutex>
#include <optional>
#include <string>
#include <type_traits>

#include "Utils/EventListener.h"
#include "engine/platform/HostBridge.h"

enum CenterEventId {
    kCenterEventPayResult = 500,   // "waresid" and "state"
    kCenterEventPayClosed = 998,   // the purchase ended without success; no texts
};

struct tCenterElement_;

class EventCenter {
public:
    // Created on first use and never destroyed: the host may report until process end.
    static EventCenter* instance();

    // Main thread. A target already registered under the id keeps its first listener.
    void registerListener(int eventId, eng::Object* target, EventListener::Handler handler);
    template <class T>
    void registerListener(int eventId, T* target, void (T::*handler)(int, const eng::HostTable*)) {
        static_assert(std::is_base_of<eng::Object, T>::value, "listener targets are engine objects");
        registerListener(eventId, static_cast<eng::Object*>(target), EventListener::Handler(target, handler));
    }
    // Main thread. Removes the target's listener under the id, if any; once this returns
    // that listener is not running and will not run again.
    void removeListener(int eventId, eng::Object* target);

    // Calls every listener of the id, in registration order. Any thread but a listener's.
    void notifyListeners(int eventId, const eng::HostTable* data);

    // The part of a host table that the id's listeners get: for 100 and 102 "error" when
    // present, otherwise "currency" and "points"; for 200 and 202 "points"; for 500
    // "waresid" and "state"; nothing for any other id. Each key only when the table holds
    // it. Nothing at all for no table.
    static std::optional<eng::HostTable> parseHostTable(const eng::HostTable* table, int eventId);
    // The "state" of event 500 that means the purchase went through.
    static bool isPaySuccessState(const std::string& state) { return state == "102" || state == "104"; }

    unsigned listenerCount(int eventId);
    bool hasEntry(int eventId);

private:
    EventCenter() = default;
    ~EventCenter() = delete;
    tCenterElement_* findLocked(int eventId) const;

    std::mutex mutex_;
    tCenterElement_* elements_ = nullptr;
};
