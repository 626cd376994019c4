// Skeleton: to be built.
#pragma once
// The medal panel of a finite battle: the mission banner, then the three medal
// conditions with live counters. Its introduction ends in event 21.

#include "engine/scene/Layer.h"

class MedalTip : public eng::Layer {
public:
    static MedalTip* initLayer();   // autoreleased; null when it cannot be made
    static MedalTip* getInstance();
    void displayIntroduction();
    void onIntroductionFinished(float dt = 0);
};
