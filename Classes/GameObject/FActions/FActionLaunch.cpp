/*
 * Brings a new fighter out of its station along a runway. start prepares a move sub-action, works
 * out the runway line, switches the fighter's abilities off and asks the station to launch it.
 * update stays idle until the fighter's launch state is launching, then drives the move and gives
 * the abilities back at the line.
 */
#include "GameObject/FActions/FActionLaunch.h"

#include <cmath>

#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "GameObject/BaseFacility.h"
#include "GameObject/FActions/FActionMove.h"
#include "GameObject/Fighter.h"
#include "Map/GameMap.h"

namespace {
constexpr const char* kLaunchSource = "jni/../../Classes/GameObject/FActions/FActionLaunch";
// The band is 12 units deep: a line at y 500 accepts 494 to 506, and the fighter has to be inside
// it on some update.
constexpr float kRunwayReach = 6;   // how near the runway line counts as past it
} // namespace

void FActionLaunch::start(Fighter* fighter, const eng::Vec2& target) {
    executor_ = fighter;
    state_ = kStateRunning;
    BATTLE_ASSERT(kLaunchSource, fighter && gGame, "");
    if (!fighter || !gGame) {
        state_ = kStateDone;
        return;
    }
    auto* move = static_cast<FActionMove*>(gGame->allocFAction(kFActionMove));
    move->start(fighter, target);
    addSubAction(move);

    int side = fighter->getSide();
    BaseConfig* config = gGame->getMap() ? gGame->getMap()->getBaseConfig(side) : nullptr;
    BATTLE_ASSERT(kLaunchSource, config, "");
    if (config) {
        const eng::Rect& r = config->launchRect;
        // The two sides leave in opposite directions along y. With an origin of 100 and a height
        // of 50, the own side's line is 150 and the other's 50.
        runwayLine_ = side == GameObj::kSideOwn ? r.origin.y + r.size.height : r.origin.y - r.size.height;
    }
    // Nothing can hit or pick it while it is still in the station.
    fighter->setMode(GameObj::kModeTargetable | GameObj::kModeAttacker | GameObj::kModeHealer | GameObj::kModeGatherer,
                     false);
    BaseFacility* station = gGame->getStation(side);
    BATTLE_ASSERT(kLaunchSource, station, "");
    // A closed door: the fighter waits in the queue until the station opens and launches it.
    if (station && station->launchFighter(fighter) == 0) fighter->setLaunchState(GameObj::kLaunchWaiting);
}

// The game is told last, when the fighter can already act and be targeted.
void FActionLaunch::onLaunchCompleted() {
    if (!executor_) return;
    executor_->restoreAbilities(false);
    executor_->setMode(GameObj::kModeTargetable, true);
    if (gGame) gGame->onPostLaunch(executor_);
}

int FActionLaunch::update(float dt) {
    if (state_ == kStateDone || !executor_) return state_;
    if (executor_->getLaunchState() != GameObj::kLaunching) return state_;
    if (FAction* move = firstSubAction()) move->update(dt);
    // The absolute difference serves both launch directions.
    if (std::fabs(executor_->position().y - runwayLine_) <= kRunwayReach) {
        onLaunchCompleted();
        state_ = kStateDone;
    }
    return state_;
}
