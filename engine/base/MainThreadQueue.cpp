/*
 * Collects tasks under a mutex and runs them in posting order on the thread that calls
 * runPending().
 */
#include "engine/base/MainThreadQueue.h"

namespace eng {

MainThreadQueue& MainThreadQueue::instance() {
    static MainThreadQueue* q = new MainThreadQueue();   // outlives worker threads at exit
    return *q;
}

void MainThreadQueue::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
}

size_t MainThreadQueue::runPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taking the whole list lets tasks run unlocked, so they may post without deadlock. What
        // they post waits for the next call, which keeps a task that reposts itself from looping
        // forever.
        batch.swap(tasks_);
    }
    for (auto& t : batch) t();
    return batch.size();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

void MainThreadQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.clear();
}

} // namespace eng
