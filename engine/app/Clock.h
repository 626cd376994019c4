#pragma once
// The one clock the engine reads for wall time and fling timing. Tests switch it to
// manual mode, where it only moves when told (the director moves it by each frame's dt).

#include <cstdint>
#include <ctime>

namespace eng {

class Clock {
public:
    // Time of day in milliseconds since the epoch.
    static int64_t nowMs();
    // A process-clock reading in units of CLOCKS_PER_SEC, for measuring short gestures.
    static std::clock_t processTicks();
    // Milliseconds from a fixed point that never jumps (the time of day can): for measuring
    // how long something took. Manual mode: 0 at setManual, moving with advanceMs.
    static int64_t monotonicMs();

    // Manual mode: nowMs() starts at startMs and process ticks at 0; both move together.
    static void setManual(int64_t startMs);
    static void advanceMs(double ms);       // ignored (with a log line) in real mode
    static void setReal();
    static bool isManual();
};

} // namespace eng
