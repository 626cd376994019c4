/*
 * Runs the start-up steps in array order and counts those that did not succeed.
 */
#include "StartupSequence.h"

#include "Model/DataLoader.h"
#include "engine/base/Log.h"

unsigned runStartupSteps(const StartupStep* steps, std::size_t count) {
    unsigned missed = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const StartupStep& step = steps[i];
        // The key is looked up afresh for each step, so an earlier step can supply it for later
        // ones.
        if (step.needsDataKey && (!gDataLoader || gDataLoader->getScrambleKey()[0] == '\0')) {
            eng::log("Start-up: %s skipped: there is no data-file key", step.name);
            ++missed;
            continue;
        }
        if (!step.run()) {
            eng::log("Start-up: %s failed; going on", step.name);
            ++missed;
        }
    }
    return missed;
}
