#pragma once
// The title's passing traffic: a small fighter icon with a glowing trail crosses the
// screen at a random height, one every few seconds, for as long as the title is shown.
// Every number comes from the game's generator.

#include "engine/scene/Layer.h"

class BackgroundAdorn : public eng::Layer {
public:
    static constexpr const char* kTrail = "effects/icon_plain_effect.plist";

    static BackgroundAdorn* initLayer();   // autoreleased, or null
    virtual bool init();

    // Sends one icon across and schedules the next.
    virtual void createRandomPlainAnimation(float dt = 0);

    static int getRandomCode();      // which icon: 1 to 4
    static float getRandomTime();    // seconds to the next icon: [2.4, 5.4)
};
