#include "Utils/RandomGenerator.h"

#include <cstdlib>

#include "engine/app/Clock.h"

void initRandomGenerator() { srand48(static_cast<long>(eng::Clock::nowMs() / 1000)); }
