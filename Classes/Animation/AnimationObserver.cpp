/*
 * Forwards the end of a frame action to the player until detached.
 */
#include "Animation/AnimationObserver.h"

#include "Animation/AnimPlayer.h"

void AnimationObserver::onAnimationFinished(eng::Node* node, void* data) {
    if (player_) player_->onAnimationFinished(node, static_cast<VDAnimation*>(data));
}
