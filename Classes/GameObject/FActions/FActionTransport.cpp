/*
 * Drives a move sub-action towards a destination and settles the load on arrival. Start reuses or
 * obtains the move and aims it; each update advances it until it reports done, then credits the
 * ore and ends. Money is gained for the own side alone, while the load is emptied for either side.
 */
#include "GameObject/FActions/FActionTransport.h"

#include "Game/Game.h"
#include "Game/UnitIndex.h"
#include "GameObject/FActions/FActionMove.h"
#include "GameObject/Fighter.h"
#include "Map/GameMap.h"
#include "engine/base/Log.h"

namespace {
// Near the gem point collectors stop pushing each other apart, so they can crowd it.
constexpr float kCrowdRadius = 32;
} // namespace

void FActionTransport::start(Fighter* fighter, const eng::Vec2& destination) {
    FAction* sub = firstSubAction();
    if (!sub || sub->getTypeCode() != kFActionMove) {
        sub = gGame ? gGame->allocFAction(kFActionMove) : nullptr;
        if (sub) addSubAction(sub);
    }
    if (sub) static_cast<FActionMove*>(sub)->start(fighter, destination);
    executor_ = fighter;
    // Without a fighter the action is done from the start.
    state_ = fighter ? kStateRunning : kStateDone;
}

int FActionTransport::update(float dt) {
    if (state_ == kStateDone || !executor_) return state_;
    Fighter* fighter = executor_;
    auto* move = static_cast<FActionMove*>(firstSubAction());
    if (!move) {
        state_ = kStateDone;
        return state_;
    }
    move->update(dt);
    // Squared distances need no root: 32 * 32 = 1024. Arrival below switches the separation on
    // again.
    if (distSq(fighter->position(), move->getTarget()) < kCrowdRadius * kCrowdRadius) fighter->setKeepApart(false);
    if (move->getState() != kStateDone) return state_;

    int ore = fighter->getCarriedOre();
    if (ore > 0) {
        if (fighter->getSide() == GameObj::kSideOwn) {
            eng::log("Mineral Got: %d", ore);
            if (gGame) gGame->gainMoney(static_cast<unsigned>(ore));
        }
        fighter->clearMineral();
    }
    fighter->setKeepApart(true);
    state_ = kStateDone;
    return state_;
}

bool FActionTransport::readyForTeleport() const {
    auto* move = static_cast<const FActionMove*>(firstSubAction());
    if (!move || !executor_ || !gGame || !gGame->getMap()) return false;
    float half = gGame->getMap()->size.width * 0.5f;
    // On a map 640 wide, a distance of 320 is not yet enough.
    return distSq(move->getTarget(), executor_->position()) > half * half;
}
