#pragma once
// A fighter's current behaviour: one action at a time, owned by the fighter, made with
// Game::allocFAction and handed back with Game::recycleFAction. An action may own
// sub-actions that it runs itself (a follow, a move), always kept as the first entry.
//
// Contract: a caller makes the action, calls the class's own start(...) (state 1, or 2
// when there is nothing to do) and hands it to Fighter::runAction. The fighter calls
// update(dt) once per battle update and recycles the action once its current action
// reports state 2. terminate() stops the action's work and may run twice (at the recycle
// and in the destructor), so it must be idempotent. An update that replaces its own
// action (teleport, gathering) may still read its fields afterwards: the world deletes
// recycled actions only after the fighter's update has returned.

#include <cstdint>
#include <vector>

#include "GameObject/UnitObserver.h"

#include "engine/base/Geometry.h"

class Fighter;

enum FActionCode {
    kFActionNone = 0,        // FActionWarp keeps code 0
    kFActionMove = 1,
    kFActionAttack = 2,
    kFActionFollow = 3,
    kFActionGather = 4,
    kFActionHeal = 5,
    kFActionLaunch = 6,
    kFActionReturn = 7,
    kFActionTransport = 8,
    kFActionPatrol = 9,
    kFActionTeleport = 10,
};

class FAction : public UnitObserver {
public:
    enum State : uint16_t {
        kStateMade = 0,
        kStateRunning = 1,
        kStateDone = 2,
    };

    ~FAction() override;   // terminate(), then frees the sub-action list
    void onEvent(EventObserver event, GameObj* source, const void* data) override;
    // One step; returns the state.
    virtual int update(float dt) = 0;
    virtual void onStart() {}
    virtual void onComplete() {}
    // Terminates every sub-action, hands each to Game::recycleFAction, empties the list,
    // forgets the executor. Overrides do their own clean-up first, then call this.
    virtual void terminate();
    // The executor died or left the battle.
    virtual void onExecutorExit() {}

    void addSubAction(FAction* action);
    FAction* firstSubAction() const { return subActions_.empty() ? nullptr : subActions_.front(); }
    const std::vector<FAction*>& subActions() const { return subActions_; }

    int getTypeCode() const { return typeCode_; }
    int getState() const { return state_; }
    void setState(int state) { state_ = static_cast<uint16_t>(state); }
    Fighter* getExecutor() const { return executor_; }

protected:
    explicit FAction(int code) : typeCode_(static_cast<int16_t>(code)) {}

    // The movement steps every moving action shares. Accelerating adds
    // dt x max speed x gFighterSpeedVaryRate up to max speed; braking takes as much off,
    // never below `floor`; a step tracks the point at the current speed and keeps the
    // fighter on the map.
    static void accelerate(Fighter* fighter, float dt);
    static void brake(Fighter* fighter, float dt, float floor);
    static void moveStep(Fighter* fighter, const eng::Vec2& point, float dt);
    // Turns the fighter towards the point by at most 45 degrees per second; true once it
    // faces it (within 5 degrees). A heading that differs by 2 degrees or less is left.
    static bool face(Fighter* fighter, const eng::Vec2& point, float dt);
    // An idle guardian waits this many updates before it turns again.
    static void startGuardianPause(Fighter* fighter);

    int16_t typeCode_ = kFActionNone;
    uint16_t state_ = kStateMade;
    Fighter* executor_ = nullptr;            // not owned
    std::vector<FAction*> subActions_;       // owned
};
