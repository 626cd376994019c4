// Skeleton: to be built.
#include "GameObject/BaseFacility.h"

#include "GameObject/BaseCore.h"

BaseFacility::BaseFacility() {}
BaseFacility::~BaseFacility() {}
bool BaseFacility::init(BaseConfig* config) {
    config_ = config;
    return true;
}
void BaseFacility::openDoor() {}
void BaseFacility::closeDoor() {}
void BaseFacility::onExplode() {}
void BaseFacility::update(float) {}
void BaseFacility::onDoorOpend() {}
void BaseFacility::onDoorClosed() {}
int BaseFacility::launchFighter(Fighter*) { return 0; }
int BaseFacility::launchTransporter(Transporter*) { return 0; }
void BaseFacility::onPostLaunch(GameObj*) {}
void BaseFacility::setCores(const eng::RefArray<BaseCore>&) {}
void BaseFacility::onCoreHpChange(int) {}
