/*
 * Checks that initRandomGenerator seeds lrand48 with the clock's milliseconds cut to whole
 * seconds: 1234567890999 gives the seed 1234567890.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Utils/RandomGenerator.h"
#include "engine/app/Clock.h"

namespace {

TEST(RandomGeneratorTest, SeedsWithTheClockInSeconds) {
    eng::Clock::setManual(1234567890999LL);
    initRandomGenerator();
    long first = lrand48(), second = lrand48();
    srand48(1234567890L);
    EXPECT_EQ(lrand48(), first);
    EXPECT_EQ(lrand48(), second);
    eng::Clock::setReal();
}

} // namespace
