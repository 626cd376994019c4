#pragma once
// The in-process event bus: a sender raises a numbered event (see EventIds.h) with a
// pointer to its data, and every handler registered for the number runs at once, in
// registration order. Main thread only. Handlers may register, remove and dispatch
// while a dispatch runs.

#include <type_traits>

#include "engine/base/Object.h"

// A handler: a member of the target, called with the event id and the sender's data.
typedef void (eng::Object::*EventHandler)(int eventId, const void* data);

// Sees every dispatch before its handlers run, also of ids nobody handles (the host's trace).
typedef void (*DispatchObserver)(int eventId, void* context);

struct tHandlerElement_;

class EventDispatcher {
public:
    constexpr EventDispatcher() = default;
    ~EventDispatcher();   // removes every handler and releases every target
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The priority is accepted for the callers' sake; handlers always run in registration
    // order. A target already registered for the id keeps its first handler.
    void registerHandler(int eventId, eng::Object* target, EventHandler handler, int priority = 0);
    template <class T>
    void registerHandler(int eventId, T* target, void (T::*handler)(int, const void*), int priority = 0) {
        static_assert(std::is_base_of<eng::Object, T>::value, "handler targets are engine objects");
        registerHandler(eventId, static_cast<eng::Object*>(target), static_cast<EventHandler>(handler),
                        priority);
    }

    void dispatchEvent(int eventId, const void* data);
    // One observer at a time; null removes it. Nested dispatches reach it in the order
    // they are raised.
    void setDispatchObserver(DispatchObserver observer, void* context);
    void removeHandler(int eventId, eng::Object* target);
    void removeAllHandlers();

    // Tests: how many handlers the id has, and whether it has an entry at all.
    unsigned handlerCount(int eventId) const;
    bool hasEntry(int eventId) const;

private:
    tHandlerElement_* find(int eventId) const;
    // Unlinks and frees one entry, then releases the targets of its records.
    void deleteElement(tHandlerElement_* element);

    tHandlerElement_* elements_ = nullptr;
    DispatchObserver observer_ = nullptr;
    void* observerContext_ = nullptr;
};

// The process-wide bus. It is never destroyed: at process end its targets may be
// globals that are gone already, so it must not release them then.
extern EventDispatcher& gEventDispatcher;
