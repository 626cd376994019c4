// Skeleton: to be built.
#include "GameObject/AllyBase.h"

AllyBase* AllyBase::create(BaseConfig*) { return nullptr; }
bool AllyBase::init(BaseConfig* config) { return BaseFacility::init(config); }
void AllyBase::setHpRemain(float) {}
void AllyBase::update(float dt) { BaseFacility::update(dt); }
void AllyBase::onExplode() {}
void AllyBase::explodeFunc(float) {}
