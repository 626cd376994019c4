// Skeleton: to be built.
#include "UI/PauseLayer.h"

// No window until it is built: the pause button then does nothing.
PauseLayer* PauseLayer::initLayer() { return nullptr; }
