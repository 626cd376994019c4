// Skeleton: to be built.
#include "Animation/AnimConfig.h"

const char* AnimConfig::getAnimationName(int) { return nullptr; }
int AnimConfig::getAnimationType(const char*) { return kAnimNone; }
