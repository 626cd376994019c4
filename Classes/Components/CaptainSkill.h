#pragma once
// A launched captain skill: updated by the world every frame until it is no longer
// active. Its behaviour is chosen by the skill type's id (shots, loot, beam emitter, heal
// all, meteor, shield, teleport, attack boost, rebel).

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/scene/Node.h"

class SkillEffect;
class SkillTimer;
class SkillType;
struct SkillLevel;

class CaptainSkill {
public:
    CaptainSkill();
    ~CaptainSkill();   // releases the timer widget
    CaptainSkill(const CaptainSkill&) = delete;
    CaptainSkill& operator=(const CaptainSkill&) = delete;

    bool init(SkillType* type, int level);
    void launch();
    void launch(eng::Vec2 point);
    void update(float dt);
    void restart();
    void onReachDestination();

    // Per-id helpers; side is always 0 here.
    bool attack(eng::Vec2 point);
    void shieldAllUnits(int side, int armor);
    void removeShields(int side);
    void attBuffAllBloods(int side, int value);
    void cancelAttBuff(int side);
    void teleportMiners(int side);

    SkillType* getType() const { return type_; }
    SkillLevel* getLevelRecord() const { return level_; }
    bool isActive() const { return active_; }
    int getShots() const { return shots_; }
    float getRemaining() const { return remaining_; }

private:
    SkillType* type_ = nullptr;
    SkillLevel* level_ = nullptr;
    SkillEffect* effect_ = nullptr;          // held by the element layer
    eng::Retained<SkillTimer> timer_;
    eng::Retained<eng::Node> marker_;        // the target marker
    int shots_ = 0;
    float remaining_ = 0;                    // duration left (continuous) or the shot clock
    float tickClock_ = 0;
    bool ticking_ = false;
    bool active_ = false;
};
