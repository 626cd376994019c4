#pragma once
// Start-up as a list of named steps run in order. A failed step is logged and the next
// one runs, so the game still reaches a first scene. A step that reads scrambled data
// does not run without the data-file key: it would read garbage or write a save that
// can never be read back.

#include <cstddef>

struct StartupStep {
    const char* name;
    bool (*run)();               // false when the step failed
    bool needsDataKey = false;   // skipped, with a log line, while there is no key
};

// Runs every step; the number that failed or were skipped.
unsigned runStartupSteps(const StartupStep* steps, std::size_t count);

template <std::size_t N>
unsigned runStartupSteps(const StartupStep (&steps)[N]) {
    return runStartupSteps(steps, N);
}
