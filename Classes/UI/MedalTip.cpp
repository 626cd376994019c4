// Skeleton: to be built.
#include "UI/MedalTip.h"

MedalTip* MedalTip::initLayer() { return eng::makeAutoreleased<MedalTip>(); }
MedalTip* MedalTip::getInstance() { return nullptr; }
void MedalTip::displayIntroduction() {}
