#pragma once
// The battle scene: a plain scene holding the battle layer.

#include "engine/scene/Scene.h"

class GameScene : public eng::Scene {
public:
    static GameScene* create();   // autoreleased
    ~GameScene() override;        // logs "GameScene Released!"
};
