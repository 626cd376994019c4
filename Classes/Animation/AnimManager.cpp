// Skeleton: to be built.
#include "Animation/AnimManager.h"

#include "Animation/AnimConfig.h"

AnimManager* gAnimManager = nullptr;

AnimManager::~AnimManager() {}
int AnimManager::loadFromRawFileNamed(const char*, const char*) { return 0; }
int AnimManager::parseFromXml(const char*, size_t, const char*) { return 0; }
AnimConfig* AnimManager::getAnimation(const char*) const { return nullptr; }
int AnimManager::getTotalAnimations() const { return 0; }
void AnimManager::setAnimation(const char*, AnimConfig* config) { delete config; }
void AnimManager::removeAllAnimations() {}
bool AnimManager::loadAnim(AnimConfig*) { return false; }
bool AnimManager::loadAnimNamed(const char*) { return false; }
void AnimManager::startElement(const char*, const char**) {}
void AnimManager::endElement(const char*) {}
void AnimManager::textHandler(const char*, int) {}
