// Skeleton: to be built.
#include "GameObject/BaseCore.h"

BaseCore::BaseCore() { kind_ = kKindCore; }
BaseCore* BaseCore::create() { return eng::makeAutoreleased<BaseCore>(); }
int BaseCore::init(BaseFacility* facility) {
    facility_ = facility;
    return 1;
}
void BaseCore::update(float) {}
void BaseCore::hpLostBy(unsigned) {}
void BaseCore::onBaseDestroyed() {}
