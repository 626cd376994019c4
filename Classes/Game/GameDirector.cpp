/*
 * Turns each move between title, station and battle into a load type and a value for startLoading,
 * which fades to the loading scene. Callers settle gGame and gGameJudge first, so the loading
 * scene is made with the new, unstarted world already in place, or with none. A restart keeps the
 * world and the judge, the next stage replaces only the world, and leaving a battle deletes both.
 */
#include "Game/GameDirector.h"

#include <string>
#include <vector>

#include "Animation/AnimManager.h"
#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "Game/GameJudge.h"
#include "Map/GameMap.h"
#include "Model/CommonSave.h"
#include "Model/FighterManager.h"
#include "Model/GalaxyData.h"
#include "Model/GalaxyManager.h"
#include "Model/MainInterfaceManager.h"
#include "UI/MainLoading.h"
#include "engine/app/Director.h"
#include "engine/app/Transition.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

namespace {
using battle::kDirectorSource;
}

void GameDirector::startGame(int galaxy, int stage) {
    // Read once per new battle and kept through restarts, because gameOver sets this setting to 1
    // when the first battle ends.
    tutorial_ = gCommonSave.getInt(kSettingTutorial1) == 0;
    // The tutorial battle advances no achievement.
    if (tutorial_) gMainInterfaceManager.removeGameObserver();
    else gMainInterfaceManager.registerGameObserver();
    galaxy_ = galaxy;
    stage_ = stage;
    BATTLE_ASSERT(kDirectorSource, !gGame, "");
    gGame = new Game();
    BATTLE_ASSERT(kDirectorSource, !gGameJudge, "");
    gGameJudge = new GameJudge();
    startLoading(kLoadBattle, 0);
}

void GameDirector::restartGame(int from) {
    // Empties the world but keeps the object, so galaxy_, stage_ and tutorial_ still describe the
    // battle being reloaded.
    if (gGame) gGame->stopGame(false);
    startLoading(kLoadRestart, from);
}

void GameDirector::startNextStage(int galaxy, int stage) {
    GalaxyData* data = gGalaxyManager ? gGalaxyManager->findGalaxyData(galaxy) : nullptr;
    BATTLE_ASSERT(kDirectorSource, data, "");
    if (!data) return;
    // With 10 stages, stage 9 leads to stage 10 of the same galaxy, and stage 10 to stage 1 of the
    // next finite one.
    if (stage >= data->stages) {
        // After the last stage of the last finite galaxy there is nowhere to go.
        if (galaxy == gGalaxyManager->getFiniteGalaxyCount()) return;
        galaxy_ = gGalaxyManager->nextFiniteGalaxy(galaxy);
        stage_ = 1;
    } else {
        galaxy_ = galaxy;
        stage_ = stage + 1;
    }
    deleteWorld();
    gGame = new Game();
    startLoading(kLoadNextStage, 3);
}

void GameDirector::enterSpaceStation(int from) {
    if (from == 2 || from == 3) {
        deleteWorld();
        delete gGameJudge;
        gGameJudge = nullptr;
    }
    startLoading(kLoadSpaceStation, from);
}

void GameDirector::backToHome() {
    gFighterManager.removeAllFighterType();
    gFighterManager.removeAllWeaponType();
    if (gAnimManager) gAnimManager->removeAllAnimations();
    startLoading(kLoadHome, 1);
}

void GameDirector::deleteWorld() {
    Game* world = gGame;
    if (!world) return;
    world->stopGame(false);
    // The names are copied because the world owns the map, which dies with it below. A world
    // without a map leaves the list empty.
    std::vector<std::string> mapFighters;
    if (GameMap* map = world->getMap())
        for (const MapFighter& fighter : map->getMapFighters()) mapFighters.push_back(fighter.type);
    delete world;
    gGame = nullptr;
    // Only the types the battle added go; a player's fighter of the same name stays.
    for (const std::string& name : mapFighters) gFighterManager.removeBattleFighterType(name.c_str());
}

void GameDirector::abandonGame(bool toTitle) {
    deleteWorld();
    delete gGameJudge;
    gGameJudge = nullptr;
    if (toTitle) backToHome();
    else startLoading(kLoadSpaceStation, 3);
}

eng::Scene* GameDirector::makeLoadingScene(int type, int value) { return MainLoading::scene(type, value); }

void GameDirector::startLoading(int type, int value) {
    if (!loadingSceneMaker_) {
        eng::log("GameDirector: no loading scene for load %d (%d)", type, value);
        return;
    }
    eng::Scene* scene = loadingSceneMaker_(type, value);
    if (!scene) {
        eng::log("GameDirector: the loading scene for load %d (%d) could not be made", type, value);
        return;
    }
    // The tag sits on the loading scene itself, not on the transition wrapped around it.
    scene->setTag(kLoadingSceneTag);
    eng::Director::instance().replaceScene(eng::TransitionFade::create(kFadeSeconds, scene));
}

bool GameDirector::canStartNextStage(int galaxy, int stage) const {
    const GalaxyData* current = gGalaxyManager ? gGalaxyManager->findGalaxyData(galaxy) : nullptr;
    // A null manager also ends here, since it leaves current null; the calls below rely on that.
    if (!current || current->isEndless()) return false;
    if (stage < current->stages) return true;
    // Takes the last finite galaxy's number to equal their count: with 5 of them, galaxy 5 has no
    // successor.
    if (galaxy == gGalaxyManager->getFiniteGalaxyCount()) return false;
    const GalaxyData* next = gGalaxyManager->findGalaxyData(gGalaxyManager->nextFiniteGalaxy(galaxy));
    return next && !next->isEndless();
}
