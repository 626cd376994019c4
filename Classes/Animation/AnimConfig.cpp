/*
 * Converts animation type numbers to their names and back through one table, whose order must
 * match the AnimationType values because the index is the number.
 */
#include "Animation/AnimConfig.h"

#include <cstring>

namespace {
const char* const kTypeNames[] = {"single_sprite", "sprites", "single_sprite_frame", "sprite_frames",
                                  "particle",      "streak",  "beam"};
// Counted from the table, so both look-ups follow its length.
constexpr int kTypeCount = static_cast<int>(sizeof kTypeNames / sizeof kTypeNames[0]);
} // namespace

const char* AnimConfig::getAnimationName(int type) {
    return type >= 0 && type < kTypeCount ? kTypeNames[type] : nullptr;
}

int AnimConfig::getAnimationType(const char* name) {
    if (!name) return kAnimNone;
    for (int i = 0; i < kTypeCount; ++i)
        if (std::strcmp(name, kTypeNames[i]) == 0) return i;
    return kAnimNone;
}
