#include "Utils/RandomGenerator.h"

#include <cstdlib>

#include "engine/app/Clock.h"

void initRandomGenerator() { srand48(static_cast<long>(eng::Clock::nowMs() / 1000)); }

// The largest draw is 2^31 - 1, so the quotient stays below 1.
double uniformRandom() { return static_cast<double>(lrand48()) / 2147483648.0; }
