/*
 * Carries host events from the host's thread to the main thread through a locked first-in,
 * first-out queue. onHostEvent() stores plain copies, and drainOne() turns them into engine
 * dictionaries only once they are on the main thread. The centre calls onHostEvent() with its own
 * mutex held, so mutex_ must never be held while calling the centre: the opposite order of locks
 * could deadlock.
 */
#include "Utils/HostEventQueue.h"

#include <algorithm>
#include <utility>

#include "Utils/EventCenter.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"

HostEventQueue* HostEventQueue::create() { return eng::makeAutoreleased<HostEventQueue>(); }

void HostEventQueue::listen(int eventId) {
    if (std::find(listening_.begin(), listening_.end(), eventId) != listening_.end()) return;
    listening_.push_back(eventId);
    EventCenter::instance()->registerListener(eventId, this, &HostEventQueue::onHostEvent);
}

void HostEventQueue::stopListening() {
    // The centre may hold the last reference to us.
    eng::Retained<HostEventQueue> keep(this);
    // Emptying the list first lets a later listen() register the same ids again.
    std::vector<int> ids;
    ids.swap(listening_);
    for (int id : ids) EventCenter::instance()->removeListener(id, this);
}

void HostEventQueue::onHostEvent(int eventId, const eng::HostTable* data) {
    // The texts are copied before the lock is taken, which keeps the locked part down to one push.
    Item item{eventId, data != nullptr, data ? *data : eng::HostTable()};
    std::lock_guard<std::mutex> lock(mutex_);
    items_.push_back(std::move(item));
}

bool HostEventQueue::drainOne(int& eventId, eng::Dictionary*& data) {
    ENG_ASSERT(eng::AutoreleasePool::onMainThread(), "Host events drained off the main thread");
    Item item;
    {
        // The main thread does not wait for the lock; a busy inbox gives false, just like an empty
        // one, and leaves both outputs untouched.
        std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
        if (!lock.owns_lock() || items_.empty()) return false;
        // The item is moved out under the lock and the dictionary built after it, so the host's
        // thread is not held up by that work.
        item = std::move(items_.front());
        items_.pop_front();
    }
    eventId = item.eventId;
    data = nullptr;
    if (item.hasTable) {
        data = eng::Dictionary::create();
        for (const auto& [key, text] : item.texts) data->setString(key, text);
    }
    return true;
}

size_t HostEventQueue::pending() {
    std::lock_guard<std::mutex> lock(mutex_);
    return items_.size();
}

void HostEventQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    items_.clear();
}
