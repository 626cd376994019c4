#pragma once
// One of the two black holes of an endless map, through which the enemy comes in.

#include "engine/base/Array.h"
#include "engine/sprite/Sprite.h"

class Fighter;

class BlackHole : public eng::Sprite {
public:
    static constexpr const char* kImage = "img/black_hole_red.png";

    static BlackHole* create();   // autoreleased
    void warpFighter(Fighter* fighter);
    // Called by the world (black holes step of its frame).
    void update(float dt) override;
    size_t warpingCount() const { return warping_.size(); }
    const eng::RefArray<Fighter>& getWarping() const { return warping_; }

protected:
    eng::RefArray<Fighter> warping_{1};
};
