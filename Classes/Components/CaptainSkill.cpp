// Skeleton: to be built.
#include "Components/CaptainSkill.h"

#include "UI/SkillTimer.h"

CaptainSkill::CaptainSkill() {}
CaptainSkill::~CaptainSkill() {}
bool CaptainSkill::init(SkillType* type, int) {
    type_ = type;
    return false;
}
void CaptainSkill::launch() {}
void CaptainSkill::launch(eng::Vec2) {}
void CaptainSkill::update(float) {}
void CaptainSkill::restart() {}
void CaptainSkill::onReachDestination() {}
bool CaptainSkill::attack(eng::Vec2) { return false; }
void CaptainSkill::shieldAllUnits(int, int) {}
void CaptainSkill::removeShields(int) {}
void CaptainSkill::attBuffAllBloods(int, int) {}
void CaptainSkill::cancelAttBuff(int) {}
void CaptainSkill::teleportMiners(int) {}
