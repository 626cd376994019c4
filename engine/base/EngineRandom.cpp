/*
 * Builds the shared generator on first use, with the default seed.
 */
#include "engine/base/EngineRandom.h"

namespace eng {

EngineRandom& EngineRandom::shared() {
    static EngineRandom random;
    return random;
}

} // namespace eng
