/*
 * Keeps each object's reference count and a process-wide tally of live objects, both atomic.
 */
#include "engine/base/Object.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace eng {

namespace {
// Constant-initialised, so objects built by static constructors count correctly.
std::atomic<long> gLiveObjects{0};
}

Object::Object() { gLiveObjects.fetch_add(1, std::memory_order_relaxed); }

Object::~Object() {
    // makeStatic() has already taken static objects off the tally.
    if (!static_) gLiveObjects.fetch_sub(1, std::memory_order_relaxed);
}

void Object::retain() { refs_.fetch_add(1, std::memory_order_relaxed); }

void Object::release() {
    // Acquire-release ordering makes other threads' earlier writes to the object visible before
    // the delete below.
    unsigned before = refs_.fetch_sub(1, std::memory_order_acq_rel);
    if (before == 0) {
        // Subtracting from 0 wrapped the unsigned count to its maximum; this puts it back to 0.
        refs_.store(0);
        ENG_ASSERT(false, "release of an object with no references");
        return;
    }
    if (before == 1 && !static_) delete this;
}

Object* Object::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

long Object::liveCount() { return gLiveObjects.load(std::memory_order_relaxed); }

void Object::makeStatic() {
    // A second call would otherwise lower the tally twice.
    if (static_) return;
    static_ = true;
    gLiveObjects.fetch_sub(1, std::memory_order_relaxed);
}

} // namespace eng
