#pragma once
// One playing animation of the animation player, with its id and the observers that
// hear when it finishes.

#include <vector>

#include "engine/actions/Action.h"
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
    eng::Retained<eng::Action> action;       // the frame action, so a stop ends only it
    std::vector<AnimationObserverRecord> observers;
};
