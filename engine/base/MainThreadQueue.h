#pragma once
// Work handed from other threads to the main thread. Any thread may post; the
// director runs what was posted once per frame, before the schedulers.

#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class MainThreadQueue {
public:
    static MainThreadQueue& instance();

    void post(std::function<void()> task);
    size_t runPending();          // main thread; returns how many tasks ran
    size_t pending() const;
    void clear();                 // drops what was posted and not yet run

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

} // namespace eng
