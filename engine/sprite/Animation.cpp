/*
 * Builds animations from frame lists or whole images; both ways go through addFrame, which keeps
 * null frames out of the list.
 */
#include "engine/sprite/Animation.h"

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/sprite/SpriteFrame.h"

namespace eng {

Animation* Animation::create() { return makeAutoreleased<Animation>(); }

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerFrame, unsigned loops) {
    Animation* a = create();
    // Skipped nulls also shorten the animation: three entries with one null, a delay of 0.5 and 2
    // loops last 2 seconds, not 3.
    for (SpriteFrame* f : frames) a->addFrame(f);
    a->setDelayPerFrame(delayPerFrame);
    a->setLoops(loops);
    return a;
}

void Animation::addFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Animation: a null frame was skipped");
        return;
    }
    frames_.push(frame);
}

void Animation::addFrameWithFile(const std::string& imagePath) {
    Texture* t = TextureCache::instance().addImage(imagePath);
    addFrame(SpriteFrame::create(t, Rect(Vec2(), t->contentSize())));
}

} // namespace eng
