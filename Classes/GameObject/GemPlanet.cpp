// Skeleton: to be built.
#include "GameObject/GemPlanet.h"

GemPlanet* GemPlanet::create() { return nullptr; }
void GemPlanet::onHitted(unsigned) {}
void GemPlanet::startShake() {}
void GemPlanet::onCalmDown() {}
