// The script spawn hook: a script may have the battle layer run a named script function
// after a delay, and the world then runs a second one, which may schedule the next cycle.
#include "Game/Game.h"
#include "Layers/GameLayer.h"
#include "engine/base/Log.h"
#include "engine/script/LuaEngine.h"

void Game::scheduleSpawn(const char* name, const char* followName, float delay) {
    if (state_ != kGsPlay || !layer_) return;
    spawnFunction_ = name ? name : "";
    followFunction_ = followName ? followName : "";
    eng::log("Next Wave Will Start In %f Seconds", delay);
    layer_->schedule(&GameLayer::spawnCallBack, 0, 0, delay);
}

void Game::unscheduleSpawn() {
    if (layer_) layer_->unschedule(&GameLayer::spawnCallBack);
}

void Game::onSpawnCircleFinished() {
    if (!followFunction_.empty()) eng::LuaEngine::instance().callGlobal(followFunction_);
}
