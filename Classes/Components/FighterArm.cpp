// Skeleton: to be built.
#include "Components/FighterArm.h"

FighterArm* FighterArm::createWithTexture(eng::Texture*) { return nullptr; }
void FighterArm::setArmModel(const GatherArm* arm, bool mirrored) {
    arm_ = arm;
    mirrored_ = mirrored;
}
void FighterArm::setState(char) {}
void FighterArm::update(float) {}
