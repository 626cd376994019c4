/*
 * Keeps enabled handlers in a list and passes a back press to the newest one alone. The list holds
 * plain pointers it does not own; a handler's destructor takes its own entry out.
 */
#include "engine/input/BackKeyDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Object.h"

namespace eng {

BackKeyHandler::~BackKeyHandler() { BackKeyDispatcher::instance().disable(this); }

BackKeyDispatcher& BackKeyDispatcher::instance() {
    static BackKeyDispatcher* d = new BackKeyDispatcher();   // outlives late handlers
    return *d;
}

void BackKeyDispatcher::enable(BackKeyHandler* handler) {
    if (!handler) {
        ENG_ASSERT(false, "enable: back-key handler is null");
        return;
    }
    // Removing first keeps a handler from appearing twice and moves a repeated one to the top.
    disable(handler);
    stack_.push_back(handler);
}

void BackKeyDispatcher::disable(BackKeyHandler* handler) {
    // A handler that is not in the list changes nothing, so the destructor can call this without
    // checking.
    stack_.erase(std::remove(stack_.begin(), stack_.end(), handler), stack_.end());
}

bool BackKeyDispatcher::isEnabled(const BackKeyHandler* handler) const {
    return std::find(stack_.begin(), stack_.end(), handler) != stack_.end();
}

void BackKeyDispatcher::removeAll() { stack_.clear(); }

bool BackKeyDispatcher::handleBackKey() {
    BackKeyHandler* h = top();
    if (!h) return false;
    // A screen that closes itself on back may drop its last reference in the call.
    Retained<Object> guard(dynamic_cast<Object*>(h));
    h->onBackKey();
    return true;
}

} // namespace eng
