/*
 * Counts one build down in seconds from a build time held in milliseconds, reading that time from
 * the slot's level again whenever progress is asked for.
 */
#include "Game/FighterBuildTimer.h"

#include "Game/FighterSlot.h"
#include "GameObject/FighterLevel.h"

namespace {
int buildTimeOf(const FighterSlot* slot) {
    FighterLevel* level = slot ? slot->getFLevel() : nullptr;
    return level ? level->buildTime : 0;
}
} // namespace

void FighterBuildTimer::setSlot(FighterSlot* slot) {
    slot_ = slot;
    remaining_ = buildTimeOf(slot) * 0.001f;
}

void FighterBuildTimer::tick(float dt) {
    if (remaining_ > 0) remaining_ -= dt;
}

float FighterBuildTimer::getProgress() const {
    int buildTime = buildTimeOf(slot_);
    // A fighter file without a build time builds at once.
    if (buildTime <= 0) return 1;
    // With a build time of 2000 and 0.5 s left this is 1 - 500 / 2000 = 0.75.
    float progress = 1 - remaining_ * 1000 / buildTime;
    return progress > 1 ? 1 : progress;
}
