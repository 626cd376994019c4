// Skeleton: to be built.
#include "Components/GatherIndicator.h"

#include "engine/render/RenderTexture.h"
#include "engine/sprite/Sprite.h"

GatherIndicator::GatherIndicator() {}
GatherIndicator::~GatherIndicator() {}
GatherIndicator* GatherIndicator::create(FighterType*, FighterLevel*, int) { return nullptr; }
bool GatherIndicator::init(FighterType*, FighterLevel*, int) { return false; }
void GatherIndicator::setProgress(float) {}
