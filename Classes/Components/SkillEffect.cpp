// Skeleton: to be built.
#include "Components/SkillEffect.h"

SkillEffect* SkillEffect::create() { return eng::makeAutoreleased<SkillEffect>(); }
bool SkillEffect::init(SkillType*, SkillLevel*) { return false; }
void SkillEffect::start(CaptainSkill*, eng::Vec2, eng::Vec2) {}
void SkillEffect::onArrival() {}
void SkillEffect::set255Opacity(eng::Node*) {}
