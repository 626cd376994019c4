#include "Game/GameDirector.h"

#include "Model/GalaxyManager.h"
#include "engine/base/Log.h"

// Stand-in until the battle world and the loading scene exist: it only records the choice.
GameDirector gGameDirector;

void GameDirector::startGame(int galaxy, int stage) {
    galaxy_ = galaxy;
    stage_ = stage;
    eng::log("GameDirector::startGame(%d, %d): battles are not built yet", galaxy, stage);
}

void GameDirector::restartGame(int from) { eng::log("GameDirector::restartGame(%d): not built yet", from); }

void GameDirector::startNextStage(int galaxy, int stage) {
    eng::log("GameDirector::startNextStage(%d, %d): not built yet", galaxy, stage);
}

void GameDirector::enterSpaceStation(int from) { eng::log("GameDirector::enterSpaceStation(%d): not built yet", from); }

void GameDirector::backToHome() { eng::log("GameDirector::backToHome: not built yet"); }

void GameDirector::startLoading(int type, int value) {
    eng::log("GameDirector::startLoading(%d, %d): not built yet", type, value);
}

bool GameDirector::canStartNextStage(int galaxy, int stage) const {
    const GalaxyData* current = gGalaxyManager ? gGalaxyManager->findGalaxyData(galaxy) : nullptr;
    if (!current || current->isEndless()) return false;
    if (stage < current->stages) return true;
    if (galaxy == gGalaxyManager->getFiniteGalaxyCount()) return false;
    const GalaxyData* next = gGalaxyManager->findGalaxyData(gGalaxyManager->nextFiniteGalaxy(galaxy));
    return next && !next->isEndless();
}
