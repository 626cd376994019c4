// Skeleton: to be built.
#include "UI/BattleTutorialOver.h"

BattleTutorialOver* BattleTutorialOver::create() { return nullptr; }
