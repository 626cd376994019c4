#pragma once
// The default action of every fighter with the attacker bit: picks an enemy, chases it
// (movable fighters), faces it and fires from every muzzle at the level's interval, in
// bursts when the level repeats its action. Guardians fight from their cell.

#include "GameObject/FActions/FAction.h"
#include "GameObject/UnitRef.h"
#include "engine/base/Array.h"

class GameObj;
class Weapon;
class WeaponType;

class FActionAttack : public FAction {
public:
    FActionAttack();
    ~FActionAttack() override;

    void start(Fighter* fighter, GameObj* target);
    void restart(GameObj* target);
    void findTarget();
    bool researchTarget();
    bool findAggressiveTarget(int range);
    void resetSearchTimer();
    void onTargetKilled(GameObj* unit);
    void onEvent(EventObserver event, GameObj* source, const void* data) override;
    void onLostFollowTarget(GameObj* unit);
    void doAttack();
    // Lasting weapons bound to the action; finished ones are dropped before each use.
    void registerWeapon(Weapon* weapon);
    void unregisterWeapon(Weapon* weapon);
    void unregisterAllWeapon();
    void terminate() override;
    void onExecutorExit() override;
    int update(float dt) override;

    GameObj* getTarget() const { return target_.get(); }
    const eng::RefArray<Weapon>& getWeapons() const { return weapons_; }
    bool isBursting() const { return bursting_; }
    int getBurstIndex() const { return burstIndex_; }

protected:
    UnitRef<> target_;
    WeaponType* weapon_ = nullptr;
    eng::RefArray<Weapon> weapons_;
    unsigned unused_ = 0;
    int32_t range_ = 0;            // the executor's total attack range
    float attackInterval_ = 0;     // seconds
    float intervalTimer_ = 0;
    float searchTimer_ = 0;
    int32_t repeat_ = 1;           // shots per burst
    int32_t burstIndex_ = 0;
    float actionInterval_ = 0;     // seconds between the shots of a burst
    float burstTimer_ = 0;
    bool bursting_ = false;
    bool mayReexamine_ = true;
};
