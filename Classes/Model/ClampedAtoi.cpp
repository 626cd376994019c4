/*
 * Reads decimals through strtol and limits them to the int range; null gives 0.
 */
#include "Model/ClampedAtoi.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

int clampedAtoi(const char* text) {
    long value = clampedAtol(text);
    // Matters where long is wider than int: 3000000000 then becomes 2147483647.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

long clampedAtol(const char* text) {
    if (!text) return 0;
    errno = 0;
    // strtol already saturates at LONG_MIN / LONG_MAX on overflow.
    return std::strtol(text, nullptr, 10);
}
