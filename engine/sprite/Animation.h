#pragma once
// A frame animation: sprite frames shown one after another, each for the same delay,
// played `loops` times. Animate runs it on a sprite.

#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Object.h"

namespace eng {

class SpriteFrame;

class Animation : public Object {
public:
    static Animation* create();
    // Null frames are skipped (and logged).
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerFrame, unsigned loops = 1);

    void addFrame(SpriteFrame* frame);
    // The whole image as one frame (through the texture cache; a placeholder when missing).
    void addFrameWithFile(const std::string& imagePath);
    const RefArray<SpriteFrame>& frames() const { return frames_; }
    size_t frameCount() const { return frames_.size(); }

    void setDelayPerFrame(float seconds) { delay_ = seconds < 0 ? 0 : seconds; }
    float delayPerFrame() const { return delay_; }
    // 0 plays nothing: an Animate of it ends on its first step.
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned loops() const { return loops_; }
    // When on, the sprite shows what it showed before once the animation ends or is stopped.
    void setRestoreOriginalFrame(bool on) { restore_ = on; }
    bool restoresOriginalFrame() const { return restore_; }

    float loopDuration() const { return delay_ * static_cast<float>(frames_.size()); }
    float duration() const { return loopDuration() * static_cast<float>(loops_); }

private:
    RefArray<SpriteFrame> frames_;
    float delay_ = 0;
    unsigned loops_ = 1;
    bool restore_ = false;
};

} // namespace eng
