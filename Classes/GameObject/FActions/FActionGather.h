#pragma once
// Collectors' work: find the best deposit, follow it, face it and start the gathering
// tool until full. The only action that observes a unit: its mineral.

#include "GameObject/FActions/FAction.h"
#include "GameObject/UnitRef.h"
#include "engine/base/Array.h"

class FActionFollow;
class Mineral;
class Weapon;
class WeaponType;

class FActionGather : public FAction {
public:
    FActionGather();
    ~FActionGather() override;

    void start(Fighter* fighter, Mineral* mineral);
    void restart(Mineral* mineral);
    void resetDetectionTimer();
    void doGather();
    void pauseGather();
    void resumeGather();
    void registerTool(Weapon* weapon);
    void unregisterTool(Weapon* weapon);
    void unregisterAllTools();
    void onEvent(EventObserver event, GameObj* source, const void* data) override;
    void terminate() override;
    void onExecutorExit() override;
    int update(float dt) override;

    Mineral* getMineral() const { return mineral_.get(); }
    const eng::RefArray<Weapon>& getTools() const { return tools_; }
    bool isGathering() const { return gathering_; }
    bool isPaused() const { return paused_; }

protected:
    FActionFollow* follow() const;   // the first sub-action when it is a follow
    // The deposit is given up: observer detached, search timer restarted, arms stopped.
    void forgetMineral(Mineral* mineral);

    UnitRef<Mineral> mineral_;
    WeaponType* weapon_ = nullptr;
    eng::RefArray<Weapon> tools_;
    float searchTimer_ = 0;
    int32_t range_ = 0;
    bool gathering_ = false;
    bool paused_ = false;
};
