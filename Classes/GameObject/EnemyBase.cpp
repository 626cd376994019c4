// Skeleton: to be built.
#include "GameObject/EnemyBase.h"

EnemyBase* EnemyBase::create(BaseConfig*) { return nullptr; }
bool EnemyBase::init(BaseConfig* config) { return BaseFacility::init(config); }
void EnemyBase::setHpRemain(float) {}
void EnemyBase::update(float dt) { BaseFacility::update(dt); }
void EnemyBase::onExplode() {}
void EnemyBase::explodeFunc(float) {}
