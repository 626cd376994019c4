/*
 * Gathers events under a mutex in the order posted until a reader takes the whole batch.
 */
#include "engine/input/InputEvent.h"

namespace eng {

InputQueue& InputQueue::instance() {
    static InputQueue* q = new InputQueue();   // the host thread may post during exit
    return *q;
}

void InputQueue::post(const InputEvent& e) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(e);
}

std::vector<InputEvent> InputQueue::take() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<InputEvent> out;
    // The swap empties the queue, so anything posted later waits for the next take.
    out.swap(events_);
    return out;
}

void InputQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
}

} // namespace eng
