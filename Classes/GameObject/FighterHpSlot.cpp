/*
 * Builds a hit-point bar from a cached sprite frame and shows hit points by scaling its width.
 */
#include "GameObject/FighterHpSlot.h"

#include <algorithm>

#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"

FighterHpSlot* FighterHpSlot::create(bool own, int sizeMode, float, float) {
    eng::SpriteFrame* frame = eng::SpriteFrameCache::instance().get(own ? kOwnFrame : kEnemyFrame);
    if (!frame) return nullptr;
    auto* bar = new FighterHpSlot();
    bar->setSpriteFrame(frame);
    eng::Size size = bar->contentSize();
    if (sizeMode == 0) {
        bar->fullWidthFactor_ = 1;
    } else if (sizeMode == 1) {
        // The unscaled frame size counts here: a frame 210 wide and 4 high gets vertical scale 2
        // and width factor 2.
        if (size.height < kMinGiantHeight && size.height > 0) bar->setScaleY(kMinGiantHeight / size.height);
        bar->fullWidthFactor_ = size.width > 0 ? kGiantWidth / size.width : 0;
        bar->setScaleX(bar->fullWidthFactor_);
    }
    bar->autorelease();
    return bar;
}

void FighterHpSlot::setProgress(float ratio) {
    ratio = std::clamp(ratio, 0.0f, 1.0f);
    // With factor 2, a ratio of 0.25 gives scale 0.5.
    setScaleX(ratio * fullWidthFactor_);
}
