// Skeleton: to be built.
#include "GameObject/Mineral.h"

#include "engine/sprite/Animation.h"

Mineral::Mineral() {
    kind_ = kKindMineral;
    setMode(kModeTargetable, false);
}
Mineral::~Mineral() {}
Mineral* Mineral::create() { return eng::makeAutoreleased<Mineral>(); }
void Mineral::setMineralGroup(SMineralGroup*, int, const eng::Vec2&) {}
int Mineral::getGathersNum(int) const { return 0; }
bool Mineral::canAcceptGatherer(int) const { return false; }
bool Mineral::canAcceptGatherer(GameObj*) const { return false; }
bool Mineral::hasGatherer(GameObj*) const { return false; }
void Mineral::addGatherer(GameObj*) {}
void Mineral::removeGatherer(GameObj*) {}
int Mineral::requreAmount(int) { return 0; }
void Mineral::startAnimation() {}
void Mineral::update(float) {}
void Mineral::startFloatAnim() {}
void Mineral::startFloatAnimCall(float) {}
void Mineral::stopFloatAnim() {}
void Mineral::onExplode() {}
void Mineral::onKilled() {}
void Mineral::onQuitGame() {}
