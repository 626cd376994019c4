// Skeleton: to be built.
#include "UI/MedalTip.h"

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"

MedalTip* MedalTip::initLayer() { return eng::makeAutoreleased<MedalTip>(); }
MedalTip* MedalTip::getInstance() { return nullptr; }
// Until the panel is built its introduction only takes its time, so that a battle starts.
void MedalTip::displayIntroduction() { scheduleOnce(&MedalTip::onIntroductionFinished, 4.5f); }
void MedalTip::onIntroductionFinished(float) { gEventDispatcher.dispatchEvent(kEventMedalIntroFinished, nullptr); }
