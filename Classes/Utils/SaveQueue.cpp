/*
 * Finds a request by searching for its key pair and creates a missing one on demand, so addValue()
 * needs no preparation. Each request has its own allocation, so pointers to it stay valid while
 * the list grows.
 */
#include "Utils/SaveQueue.h"

#include <limits>
#include <new>

#include "engine/base/Log.h"

SaveQueue::Request* SaveQueue::queryReq(int key, int key2) {
    for (const auto& r : requests_)
        if (r->key == key && r->key2 == key2) return r.get();
    return nullptr;
}

SaveQueue::Request* SaveQueue::getReq(int key, int key2) {
    if (Request* existing = queryReq(key, key2)) return existing;
    std::unique_ptr<Request> r(new (std::nothrow) Request());
    if (!r) {
        ENG_ASSERT(false, "No Enough Memory!");
        return nullptr;
    }
    r->key = key;
    r->key2 = key2;
    // The nothrow allocation covers only the request; growing the vector can still throw.
    try {
        requests_.push_back(std::move(r));
    } catch (const std::bad_alloc&) {
        ENG_ASSERT(false, "No Enough Memory!");
        return nullptr;
    }
    return requests_.back().get();
}

SaveQueue::Request* SaveQueue::addValue(int key, int key2, int amount, const int* cap) {
    Request* r = getReq(key, key2);
    if (!r) return nullptr;
    // Summed wide: an int overflow would be undefined.
    long long sum = static_cast<long long>(r->value) + amount;
    // The cap limits the total: 90 plus 20 under a cap of 100 gives 100.
    if (cap && sum > *cap) sum = *cap;
    if (sum > std::numeric_limits<int>::max()) sum = std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) sum = std::numeric_limits<int>::min();
    r->value = static_cast<int>(sum);
    r->fresh = false;
    return r;
}
