// Skeleton: to be built.
#include "Layers/CaptainPanel.h"

#include "UI/DropTipList.h"

CaptainPanel* CaptainPanel::create(Captain*) { return nullptr; }
bool CaptainPanel::init(Captain* captain) {
    captain_ = captain;
    return false;
}
void CaptainPanel::onSkillLaunched(int) {}
void CaptainPanel::cancelSkill() {}
void CaptainPanel::updateSparNum(int) {}
void CaptainPanel::setEnergyState(float) {}
