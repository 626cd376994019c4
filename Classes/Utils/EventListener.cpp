/*
 * Retains the target on construction and releases it on destruction, so the handler cannot run on
 * a destroyed target.
 */
#include "Utils/EventListener.h"

#include <utility>

EventListener::EventListener(eng::Object* target, Handler handler) : target_(target), handler_(std::move(handler)) {
    if (target_) target_->retain();
}

EventListener::~EventListener() {
    if (target_) target_->release();
}

void EventListener::execute(int eventId, const eng::HostTable* data) const {
    if (!target_) return;
    handler_(eventId, data);
}
