/*
 * Holds what fighter actions have in common: ownership of sub-actions, and the steps that change a
 * fighter's speed, position and heading. The steps are static and work on the fighter passed in,
 * so an action combines them in its own update. terminate gives the sub-actions back and forgets
 * the executor.
 */
#include "GameObject/FActions/FAction.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Components/Move.h"
#include "Game/Game.h"
#include "GameObject/Fighter.h"
#include "Model/TuningGlobals.h"

namespace {
// With no world (a fighter outliving its battle) there is no recycle point to wait for.
void recycle(FAction* action) {
    if (gGame) gGame->recycleFAction(action);
    else delete action;
}
} // namespace

FAction::~FAction() {
    // Runs the base termination only: a subclass's own terminate ran in its destructor.
    FAction::terminate();
}

void FAction::onEvent(EventObserver, GameObj*, const void*) {}

void FAction::terminate() {
    std::vector<FAction*> subs;
    // Emptying the member list before recycling means a second terminate finds nothing to hand
    // back twice.
    subs.swap(subActions_);
    for (FAction* sub : subs) recycle(sub);
    executor_ = nullptr;
}

void FAction::addSubAction(FAction* action) {
    if (action) subActions_.push_back(action);
}

void FAction::accelerate(Fighter* fighter, float dt) {
    float max = fighter->getMaxSpeed();
    if (fighter->getSpeed() >= max) return;
    // With a rate of 2, going from rest to full speed takes half a second, whatever the maximum
    // is.
    fighter->setSpeed(std::min(fighter->getSpeed() + dt * max * gFighterSpeedVaryRate, max));
}

void FAction::brake(Fighter* fighter, float dt, float floor) {
    float slower = fighter->getSpeed() - dt * fighter->getMaxSpeed() * gFighterSpeedVaryRate;
    // A speed already under the floor is raised to it.
    fighter->setSpeed(std::max(slower, floor));
}

void FAction::moveStep(Fighter* fighter, const eng::Vec2& point, float dt) {
    if (fighter->getSpeed() <= 0) return;
    Move::Track(fighter, point, dt * fighter->getSpeed(), gFighterMoveOmega);
    eng::Vec2 p = fighter->position();
    if (Move::restrictWithinMap(p)) fighter->setPosition(p);
}

bool FAction::face(Fighter* fighter, const eng::Vec2& point, float dt) {
    constexpr float kTurnRate = 45;        // degrees per second
    constexpr float kSettledAngle = 2;
    float current = fighter->rotation();
    float heading = current;
    bool faced = Move::pointTo(current, fighter->position(), point, dt * kTurnRate, &heading);
    if (faced) {
        float diff = std::fabs(std::fmod(heading - current, 360.0f));
        // Takes the short way round the circle: headings of 359 and 1 differ by 358, which becomes
        // 2 and counts as settled.
        diff = std::min(diff, 360 - diff);
        if (diff <= kSettledAngle) return true;
    }
    fighter->setRotation(heading);
    fighter->refreshHpSlot();
    return faced;
}

void FAction::startGuardianPause(Fighter* fighter) {
    int speed = gGame ? gGame->getSpeed() : 1;
    // Scaled by the game speed: 60 to 79 updates at speed 1, 120 to 158 at speed 2.
    fighter->setGuardianPause(speed * (60 + static_cast<int>(lrand48() % 20)));
}
