// Skeleton: to be built.
#include "UI/SkillTimer.h"

SkillTimer* SkillTimer::create(SkillType*) { return nullptr; }
void SkillTimer::start(float) {}
void SkillTimer::reset(float) {}
void SkillTimer::update(float) {}
