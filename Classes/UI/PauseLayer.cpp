// Skeleton: to be built.
#include "UI/PauseLayer.h"

PauseLayer* PauseLayer::initLayer() { return eng::makeAutoreleased<PauseLayer>(); }
