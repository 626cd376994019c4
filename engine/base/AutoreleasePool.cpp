/*
 * Holds object pointers until drain() releases them. add() accepts them only on the recorded main
 * thread, since the list has no lock.
 */
#include "engine/base/AutoreleasePool.h"

#include <algorithm>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/Object.h"

namespace eng {

namespace {
std::thread::id& mainThreadId() {
    // Set once, by whichever thread asks first; bindMainThread() overwrites it later.
    static std::thread::id id = std::this_thread::get_id();
    return id;
}
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool* pool = new AutoreleasePool();   // never destroyed: objects may autorelease at exit
    return *pool;
}

bool AutoreleasePool::onMainThread() { return mainThreadId() == std::this_thread::get_id(); }

void AutoreleasePool::bindMainThread() { mainThreadId() = std::this_thread::get_id(); }

void AutoreleasePool::add(Object* o) {
    if (!onMainThread()) {
        ENG_ASSERT(false, "autorelease off the main thread");
        return;
    }
    // Duplicates are kept: an object added twice is released twice, so it must own two references.
    objects_.push_back(o);
}

void AutoreleasePool::drain() {
    // Releasing may delete objects whose destructors autorelease more; keep going until empty.
    while (!objects_.empty()) {
        std::vector<Object*> batch;
        // Emptying the member first lets a destructor call add() without growing, and so
        // invalidating, the vector being walked.
        batch.swap(objects_);
        for (Object* o : batch) o->release();
    }
}

bool AutoreleasePool::contains(const Object* o) const {
    return std::find(objects_.begin(), objects_.end(), o) != objects_.end();
}

} // namespace eng
