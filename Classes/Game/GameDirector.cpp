#include "Game/GameDirector.h"

#include "Model/CommonSave.h"
#include "Model/MainInterfaceManager.h"
#include "UI/MainLoading.h"
#include "engine/app/Director.h"
#include "engine/app/Transition.h"
#include "engine/base/Log.h"

// Stand-in until the battle world can be loaded: the moves that need no battle world go
// through the loading scene; the rest only record the choice.
GameDirector gGameDirector;

namespace {
constexpr float kToLoadingSeconds = 0.4f;
}

void GameDirector::startGame(int galaxy, int stage) {
    tutorial_ = gCommonSave.getInt(kSettingTutorial1) == 0;
    // The tutorial battle advances no achievement.
    if (tutorial_) gMainInterfaceManager.removeGameObserver();
    else gMainInterfaceManager.registerGameObserver();
    galaxy_ = galaxy;
    stage_ = stage;
    // The battle world and the judge are made here once they can be loaded.
    startLoading(kLoadBattle, 0);
}

void GameDirector::restartGame(int from) { eng::log("GameDirector::restartGame(%d): not built yet", from); }

void GameDirector::startNextStage(int galaxy, int stage) {
    eng::log("GameDirector::startNextStage(%d, %d): not built yet", galaxy, stage);
}

// Leaving a battle also stops and deletes its world and judge, which the stand-in never makes.
void GameDirector::enterSpaceStation(int from) { startLoading(kLoadSpaceStation, from); }

void GameDirector::backToHome() { eng::log("GameDirector::backToHome: not built yet"); }

void GameDirector::abandonGame(bool toTitle) {
    if (toTitle) startLoading(kLoadHome, 1);
    else startLoading(kLoadSpaceStation, 3);
}

void GameDirector::startLoading(int type, int value) {
    MainLoading* loading = MainLoading::scene(type, value);
    eng::TransitionFade* fade = loading ? eng::TransitionFade::create(kToLoadingSeconds, loading) : nullptr;
    if (!fade) {
        eng::log("GameDirector: no loading scene for type %d", type);
        return;
    }
    loading->setTag(MainLoading::kDirectorTag);
    eng::Director::instance().replaceScene(fade);
}
