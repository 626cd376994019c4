// Skeleton: to be built.
#include "GameObject/BlackHole.h"

#include "GameObject/Fighter.h"

BlackHole* BlackHole::create() { return nullptr; }
void BlackHole::warpFighter(Fighter*) {}
void BlackHole::update(float) {}
