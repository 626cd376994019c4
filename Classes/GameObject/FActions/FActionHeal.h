#pragma once
// The default action of repairers: picks the damaged ally that matters most, follows it,
// faces it and fires its healing weapon; with nobody to heal it escorts the foremost
// attacker.

#include "GameObject/FActions/FAction.h"
#include "GameObject/UnitRef.h"
#include "engine/base/Array.h"

class GameObj;
class Weapon;
class WeaponType;

class FActionHeal : public FAction {
public:
    FActionHeal();
    ~FActionHeal() override;

    void start(Fighter* fighter, GameObj* target);
    void restart(GameObj* target);
    void resetDetectionTimer();
    void doHeal();
    void onLostFollowTarget();
    void onEvent(EventObserver event, GameObj* source, const void* data) override;
    void registerTool(Weapon* weapon);
    void unregisterTool(Weapon* weapon);
    void unregisterAllTools();
    void terminate() override;
    void onExecutorExit() override;
    int update(float dt) override;

    GameObj* getTarget() const { return target_.get(); }
    const eng::RefArray<Weapon>& getTools() const { return tools_; }

protected:
    // Whether a better candidate should replace the damaged target.
    void review();
    // Tools that finished or whose target is gone for good leave the list.
    void dropLostTools();

    UnitRef<> target_;
    WeaponType* weapon_ = nullptr;
    eng::RefArray<Weapon> tools_;
    int32_t reviewCountdown_ = 0;   // battle updates to the next review
    int32_t range_ = 0;
    float healTimer_ = 0;
};
