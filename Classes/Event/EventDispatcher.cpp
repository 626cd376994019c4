#include "Event/EventDispatcher.h"

#include <new>
#include <vector>

#include <uthash.h>

#include "engine/base/Log.h"

// One registration; the target is retained for as long as the record exists.
struct tHandlerRecord_ {
    eng::Object* target;
    EventHandler handler;
};

namespace {

// Called once the table no longer refers to the records: a release may destroy a
// target whose destructor registers or removes handlers.
void releaseTargets(const std::vector<tHandlerRecord_>& records) {
    for (const tHandlerRecord_& record : records) record.target->release();
}

} // namespace

// The handlers of one event id.
struct tHandlerElement_ {
    int eventId;
    std::vector<tHandlerRecord_>* handlers;
    int dispatchDepth;   // dispatches of this id in progress; an emptied entry waits for 0
    UT_hash_handle hh;
};

EventDispatcher::~EventDispatcher() { removeAllHandlers(); }

tHandlerElement_* EventDispatcher::find(int eventId) const {
    tHandlerElement_* element = nullptr;
    HASH_FIND_INT(elements_, &eventId, element);
    return element;
}

void EventDispatcher::registerHandler(int eventId, eng::Object* target, EventHandler handler,
                                      int /*priority*/) {
    if (!target || !handler) {
        ENG_ASSERT(false, "Register Handler without target or handler");
        return;
    }
    eng::log("Register Handler: <%d,%p>", eventId, static_cast<void*>(target));

    tHandlerElement_* element = find(eventId);
    if (element) {
        for (const tHandlerRecord_& record : *element->handlers) {
            if (record.target == target) {
                eng::log("Try to register handler again (%d , %p)", eventId, static_cast<void*>(target));
                return;
            }
        }
    } else {
        element = new (std::nothrow) tHandlerElement_();
        std::vector<tHandlerRecord_>* handlers = new (std::nothrow) std::vector<tHandlerRecord_>();
        if (!element || !handlers) {
            ENG_ASSERT(false, "No enough memory!");
            delete element;
            delete handlers;
            return;
        }
        handlers->reserve(1);
        element->eventId = eventId;
        element->handlers = handlers;
        element->dispatchDepth = 0;
        HASH_ADD_INT(elements_, eventId, element);
    }
    target->retain();
    element->handlers->push_back(tHandlerRecord_{target, handler});
}

void EventDispatcher::setDispatchObserver(DispatchObserver observer, void* context) {
    observer_ = observer;
    observerContext_ = observer ? context : nullptr;
}

void EventDispatcher::dispatchEvent(int eventId, const void* data) {
    eng::log("DispatchEvent: %d", eventId);
    if (observer_) observer_(eventId, observerContext_);
    tHandlerElement_* element = find(eventId);
    if (!element) {
        eng::log("No Handler For Event: %d", eventId);
        return;
    }
    // Handlers may change the list under us: re-read it and its length at every step.
    // The entry itself stays until the last dispatch of its id has returned, also when
    // a handler throws.
    struct DepthGuard {
        EventDispatcher* bus;
        tHandlerElement_* element;
        ~DepthGuard() {
            if (--element->dispatchDepth == 0 && element->handlers->empty()) bus->deleteElement(element);
        }
    } depth{this, element};
    ++element->dispatchDepth;
    for (size_t i = 0; i < element->handlers->size(); ++i) {
        tHandlerRecord_ record = (*element->handlers)[i];
        // A handler that removes itself must not lose its target while it runs.
        eng::Retained<eng::Object> keep(record.target);
        (record.target->*record.handler)(eventId, data);
    }
}

void EventDispatcher::removeHandler(int eventId, eng::Object* target) {
    if (!target) {
        ENG_ASSERT(false, "Remove Handler without target");
        return;
    }
    eng::log("RemoveHandle: <%d,%p> %d", eventId, static_cast<void*>(target),
             static_cast<int>(target->refCount()));
    tHandlerElement_* element = find(eventId);
    if (!element) return;

    std::vector<tHandlerRecord_>& handlers = *element->handlers;
    bool removed = false;
    for (size_t i = 0; i < handlers.size(); ++i) {
        if (handlers[i].target != target) continue;
        handlers.erase(handlers.begin() + static_cast<long>(i));
        removed = true;
        break;
    }
    if (handlers.empty() && element->dispatchDepth == 0) deleteElement(element);
    // Last: the release may destroy the target, whose destructor may change the table.
    if (removed) target->release();
}

void EventDispatcher::removeAllHandlers() {
    std::vector<tHandlerRecord_> released;
    tHandlerElement_* element = nullptr;
    tHandlerElement_* next = nullptr;
    HASH_ITER(hh, elements_, element, next) {
        released.insert(released.end(), element->handlers->begin(), element->handlers->end());
        element->handlers->clear();
        // An entry being dispatched stays, empty, until its dispatch returns.
        if (element->dispatchDepth == 0) deleteElement(element);
    }
    releaseTargets(released);
}

void EventDispatcher::deleteElement(tHandlerElement_* element) {
    HASH_DEL(elements_, element);
    std::vector<tHandlerRecord_> released;
    released.swap(*element->handlers);
    delete element->handlers;
    delete element;
    releaseTargets(released);
}

unsigned EventDispatcher::handlerCount(int eventId) const {
    tHandlerElement_* element = find(eventId);
    return element ? static_cast<unsigned>(element->handlers->size()) : 0;
}

bool EventDispatcher::hasEntry(int eventId) const { return find(eventId) != nullptr; }
