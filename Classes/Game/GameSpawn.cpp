// Skeleton: to be built.
#include "Game/Game.h"

Fighter* Game::createFighter(const char*, int, int, eng::Vec2*, bool) { return nullptr; }
Fighter* Game::createFighter(int, int, eng::Vec2*, bool) { return nullptr; }
Fighter* Game::createAlly(const char*, int, eng::Vec2&, bool) { return nullptr; }
Fighter* Game::createEnemy(const char*, int) { return nullptr; }
Fighter* Game::createEnemy(int) { return nullptr; }
Fighter* Game::putEnemyGuard(int, eng::Vec2) { return nullptr; }
Transporter* Game::createTransporter(int) { return nullptr; }
eng::Node* Game::createLandPoint(eng::Vec2) { return nullptr; }
void Game::onSelectSlot(FighterSlot*) {}
void Game::cancelSelecteSlot() {}
void Game::popGuardBuild() {}
void Game::onGuardianLocationSet(eng::Vec2) {}
void Game::pushGuardianReq(FighterSlot*, eng::Vec2, eng::Node*) {}
LandRequest* Game::getTopGuardian() const { return nullptr; }
void Game::dequeueGuardianReq(LandRequest*) {}
void Game::clearGuardianQueue() {}
void Game::cancelLandRequest(LandRequest*) {}
void Game::onFighterReadyToBuild(FighterSlot*, FighterBuildTimer*) {}
void Game::onTransporterLanding(Transporter*) {}
void Game::onPostLaunch(GameObj*) {}
void Game::setGrid(int, int, char) {}
void Game::clearGrid(int, int) {}
void Game::launchGiant() {}
void Game::registerGiant(Giant*) {}
