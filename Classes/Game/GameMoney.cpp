// Skeleton: to be built.
#include "Game/Game.h"

void Game::consumeMoneyBy(unsigned) {}
void Game::gainMoney(unsigned) {}
void Game::onMineralUpdated(int) {}
void Game::onSlotMaxBuild() {}
void Game::onBuildCompleted() {}
FighterSlot* Game::getFighterSlot(int) const { return nullptr; }
