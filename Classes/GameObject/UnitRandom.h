#pragma once
// The draws of the stations, minerals and giants, all from the game's generator (lrand48)
// in the order the callers make them. Their ranges name both ends as values that can come
// out ("0..3" gives 0, 1, 2 or 3).

#include <cstdlib>

namespace unitrandom {

// Uniform in [0, 1): lrand48() x 2^-31.
inline float uniform() { return static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0); }

// Uniform in [0, span).
inline float upTo(float span) { return uniform() * span; }

// A whole number from lo to hi, both included.
inline int between(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(lrand48() % (static_cast<long>(hi) - lo + 1));
}

} // namespace unitrandom
