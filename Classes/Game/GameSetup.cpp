// Skeleton: to be built.
#include "Game/Game.h"

bool Game::startLoadGame(GameMap*) { return false; }
void Game::setGameLayer(GameLayer*) {}
void Game::startGame() {}
void Game::onReadyToBattle() {}
void Game::setStation(int, BaseFacility*) {}
void Game::initRunwayPosition() {}
void Game::registerBlackHole(BlackHole*) {}
void Game::getEndlessAchievementTime() {}
void Game::checkTutorialEnd() {}
void Game::initFighterSlots() {}
