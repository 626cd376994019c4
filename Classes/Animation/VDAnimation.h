#pragma once
// One playing animation of the animation player, with its id and the observers that
// hear when it finishes.

#include <vector>

#include "engine/base/Callback.h"
#include "engine/base/Object.h"
#include "engine/scene/Node.h"

class AnimConfig;
class VDAnimation;

// An observer: the target (retained) and its callback.
struct AnimationObserverRecord {
    eng::Retained<eng::Object> target;
    eng::Callback<VDAnimation*> callback;
};

class VDAnimation {
public:
    int id = 0;
    bool ownSprite = false;                  // the sprite belongs to the player's pool
    eng::Retained<eng::Node> node;           // the sprite the animation plays on
    AnimConfig* config = nullptr;            // the catalogue entry
    std::vector<AnimationObserverRecord> observers;
};
