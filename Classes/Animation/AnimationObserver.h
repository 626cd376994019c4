#pragma once
// The engine object that receives the end-of-animation call of a frame action and hands
// it to the animation player.

#include "engine/base/Object.h"

namespace eng {
class Node;
}

class AnimPlayer;

class AnimationObserver : public eng::Object {
public:
    explicit AnimationObserver(AnimPlayer* player) : player_(player) {}
    // data is the finished VDAnimation.
    void onAnimationFinished(eng::Node* node, void* data);
    // The player is going: a frame action that still holds the relay then calls nothing.
    void detach() { player_ = nullptr; }

private:
    AnimPlayer* player_;
};
