/*
 * Creates the battle scene autoreleased and logs its destruction.
 */
#include "Layers/GameScene.h"

#include "engine/base/Log.h"

GameScene* GameScene::create() { return eng::makeAutoreleased<GameScene>(); }
GameScene::~GameScene() { eng::log("GameScene Released!"); }
