// Skeleton: to be built.
#include "GameObject/GiantPoint.h"

GiantPoint::GiantPoint() { kind_ = kKindGiantPoint; }
GiantPoint::~GiantPoint() {}
GiantPoint* GiantPoint::create() { return eng::makeAutoreleased<GiantPoint>(); }
void GiantPoint::setGiant(Giant* giant) { giant_ = giant; }
void GiantPoint::hpLostBy(unsigned) {}
void GiantPoint::onGiantKilled() {}
