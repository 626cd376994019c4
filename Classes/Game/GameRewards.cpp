// Skeleton: to be built.
#include "Game/Game.h"

void Game::onFighterKilled(Fighter*, GameObj*) {}
void Game::onGiantKilled(Giant*) {}
void Game::onDropArticle(int, eng::Vec2) {}
void Game::onDropFrag(int, eng::Vec2) {}
void Game::onDropGems(int, eng::Vec2, bool) {}
void Game::onDropMineral(int, eng::Vec2) {}
void Game::onDropDiamond(int, eng::Vec2) {}
void Game::launchDropTip(DropItem*) {}
void Game::onDropTipOk(DropItem*) {}
void Game::cancelAllDropTip() {}
void Game::onPlanetQuake() {}
BlackHole* Game::queryFreeBlackHole() const { return nullptr; }
