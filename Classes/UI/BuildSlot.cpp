// Skeleton: to be built.
#include "UI/BuildSlot.h"

BuildSlot* BuildSlot::create(FighterBuildTimer*) { return nullptr; }
void BuildSlot::setTimer(FighterBuildTimer* timer) { timer_ = timer; }
void BuildSlot::update(float) {}
void BuildSlot::slipIn(eng::Vec2) {}
void BuildSlot::startFade() {}
void BuildSlot::onFaded() { active_ = false; }
