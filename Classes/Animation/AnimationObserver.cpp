// Skeleton: to be built.
#include "Animation/AnimationObserver.h"

#include "Animation/AnimPlayer.h"

void AnimationObserver::onAnimationFinished(eng::Node*, void*) {}
