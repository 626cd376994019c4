/*
 * Answers time queries from the system clocks or, in manual mode, from one shared elapsed count,
 * so wall time, process ticks and monotonic time advance together. The mode and the manual values
 * are read and written under gMutex; the real clocks are read after it is released.
 */
#include "engine/app/Clock.h"

#include <chrono>
#include <cmath>
#include <mutex>

#include "engine/base/Log.h"

namespace eng {

namespace {
// Workers may read the clock (request timestamps) while a test moves it.
std::mutex gMutex;
bool gManual = false;
int64_t gStartMs = 0;
double gElapsedMs = 0;   // kept as a double so many 1/30 s frames add up without drift
}

int64_t Clock::nowMs() {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        // The small addition keeps rounding in the sum from costing a millisecond: 99.9999999999
        // reads as 100, not 99.
        if (gManual) return gStartMs + static_cast<int64_t>(std::floor(gElapsedMs + 1e-6));
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Manual time is converted to ticks: if CLOCKS_PER_SEC is 1000000, 1.5 ms gives 1500.
std::clock_t Clock::processTicks() {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (gManual)
            return static_cast<std::clock_t>(std::floor(gElapsedMs * CLOCKS_PER_SEC / 1000.0 + 1e-6));
    }
    return std::clock();
}

int64_t Clock::monotonicMs() {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (gManual) return static_cast<int64_t>(std::floor(gElapsedMs + 1e-6));
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Clock::setManual(int64_t startMs) {
    std::lock_guard<std::mutex> lock(gMutex);
    gManual = true;
    gStartMs = startMs;
    // Calling this while already manual also restarts the count, so monotonicMs() returns to 0.
    gElapsedMs = 0;
}

void Clock::advanceMs(double ms) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!gManual) {
        log("Clock::advanceMs: the clock is real; call setManual first");
        return;
    }
    if (ms < 0) {
        log("Clock::advanceMs: %g ms ignored; the clock does not run backwards", ms);
        return;
    }
    gElapsedMs += ms;
}

void Clock::setReal() {
    std::lock_guard<std::mutex> lock(gMutex);
    gManual = false;
    gElapsedMs = 0;
}

bool Clock::isManual() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gManual;
}

} // namespace eng
