#pragma once
// The gem planet at the enemy's end of an endless map: it drops rewards whenever it has
// taken enough hits (its hit pool), then shakes and calms down.

#include "engine/sprite/Sprite.h"

class GemPlanet : public eng::Sprite {
public:
    static constexpr const char* kImage = "img/gem_planet.png";

    static GemPlanet* create();   // autoreleased
    void onHitted(unsigned damage);
    void startShake();
    void onCalmDown();

    int getHitPool() const { return hitPool_; }
    void setHitPool(int pool) { hitPool_ = pool; }
    bool isShaking() const { return shaking_; }

protected:
    int hitPool_ = 0;
    bool shaking_ = false;
};
