// Skeleton: to be built.
#include "Animation/AnimPlayer.h"

#include "Animation/AnimationObserver.h"
#include "Animation/VDAnimation.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/sprite/Sprite.h"

AnimPlayer::AnimPlayer(AnimManager* catalogue) : catalogue_(catalogue) {}
AnimPlayer::~AnimPlayer() {}
void AnimPlayer::setScheduler(eng::Scheduler* scheduler) { scheduler_ = scheduler; }
VDAnimation* AnimPlayer::playAnimation(const char*, eng::Node*, int) { return nullptr; }
VDAnimation* AnimPlayer::playAnimation(const char*, eng::Node*, eng::Vec2, int) { return nullptr; }
void AnimPlayer::stopAnimation(VDAnimation*) {}
int AnimPlayer::stopAnimation(int) { return 1; }
void AnimPlayer::stopAllAnimation() {}
VDAnimation* AnimPlayer::findAnimation(int) const { return nullptr; }
size_t AnimPlayer::playingCount() const { return 0; }
void AnimPlayer::addAnimationObserver(VDAnimation*, eng::Object*, eng::Callback<VDAnimation*>) {}
void AnimPlayer::removeAnimationObserver(VDAnimation*, eng::Object*) {}
eng::Sprite* AnimPlayer::newSprite() { return nullptr; }
VDAnimation* AnimPlayer::allocAnimation() { return nullptr; }
void AnimPlayer::releaseAnimation(VDAnimation*) {}
void AnimPlayer::onAnimationFinished(eng::Node*, VDAnimation*) {}
