// Skeleton: to be built.
#include "Game/Game.h"

void Game::onObjKilled(GameObj*, GameObj*) {}
void Game::onBaseDestroyed(BaseCore*) {}
void Game::gameOver() {}
void Game::stopGame(bool) {}
void Game::purgeGame() {}
int Game::getEnergyToRestart() const { return 0; }
