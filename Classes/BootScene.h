#pragma once
// The first scene until the opening animation exists: a dark screen that says the game
// is loading.

#include "engine/scene/Scene.h"

class BootScene : public eng::Scene {
public:
    static constexpr const char* kText = "Loading...";
    static constexpr int kTextTag = 1;
    static constexpr const char* kTraceName = "boot";

    static BootScene* create();
};
