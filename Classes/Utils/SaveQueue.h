#pragma once
// Accumulates amounts per request (one key, or two) until they are flushed, so that
// many small changes can be written as one.

#include <memory>
#include <vector>

class SaveQueue {
public:
    struct Request {
        int key = 0;
        int key2 = 0;          // 0 for one-key requests
        int value = 0;         // accumulated so far
        bool fresh = true;     // nothing added yet
    };

    // The first request with these keys, or null. The one-key forms mean key2 = 0.
    Request* queryReq(int key) { return queryReq(key, 0); }
    Request* queryReq(int key, int key2);
    // The existing request, or a new fresh one with value 0 at the end of the list;
    // null (with a failed assertion) when there is no memory for it.
    Request* getReq(int key) { return getReq(key, 0); }
    Request* getReq(int key, int key2);
    // Adds the amount, limited to *cap when a cap is given and the sum exceeds it,
    // and marks the request as no longer fresh.
    Request* addValue(int key, int amount, const int* cap) { return addValue(key, 0, amount, cap); }
    Request* addValue(int key, int key2, int amount, const int* cap);

    // Nothing is written on this platform: flushNext() does nothing and flushAll()
    // drops every request. Pointers handed out before flushAll() are then invalid.
    void flushNext() {}
    void flushAll() { requests_.clear(); }

    size_t size() const { return requests_.size(); }

private:
    std::vector<std::unique_ptr<Request>> requests_;
};
