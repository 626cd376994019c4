// Skeleton: to be built.
#include "Game/Game.h"

void Game::scheduleSpawn(const char*, const char*, float) {}
void Game::unscheduleSpawn() {}
void Game::onSpawnCircleFinished() {}
