#pragma once
// A sprite that clips itself and its children to a rectangle of its own space with the
// scissor test. Inside another scissor it draws in the overlap of both. The rectangle
// starts empty, which shows nothing until one is set.

#include <string>

#include "engine/sprite/Sprite.h"

class ClipSprite : public eng::Sprite {
public:
    static ClipSprite* create();
    static ClipSprite* create(const std::string& file);

    // The origin follows the sprite's transform; the size is taken as it is, unscaled.
    void setClipRect(const eng::Rect& rect) { clipRect_ = rect; }
    const eng::Rect& clipRect() const { return clipRect_; }

    void visit(eng::VisitContext& ctx) override;

private:
    eng::Rect clipRect_;
};
