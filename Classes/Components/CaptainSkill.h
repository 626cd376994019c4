#pragma once
// A launched captain skill: updated by the world every frame until it is no longer
// active. Its behaviour is chosen by the skill type's id (shots, loot, beam emitter, heal
// all, meteor, shield, teleport, attack boost, rebel). Owned by the world's list of
// active skills; its effect node and target marker go with it.

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/scene/Node.h"

class SkillEffect;
class SkillTimer;
class SkillType;
struct SkillLevel;

class CaptainSkill {
public:
    // Behaviour ids.
    enum Id {
        kShots = 1,
        kLoot = 2,
        kBeamEmitter = 3,
        kHealAll = 4,
        kMeteor = 5,
        kShield = 6,
        kTeleport = 7,
        kAttackBoost = 8,
        kRebel = 9,
    };

    CaptainSkill();
    ~CaptainSkill();   // releases the timer widget; the effect node and marker leave the map
    CaptainSkill(const CaptainSkill&) = delete;
    CaptainSkill& operator=(const CaptainSkill&) = delete;

    // False without a type or without the type's record of that level.
    bool init(SkillType* type, int level);
    void launch();
    void launch(eng::Vec2 point);
    void update(float dt);
    void restart();
    void onReachDestination();

    // Per-id helpers; side is always 0 here.
    // True when a shot went off (also when the weapon is unknown); false without a target.
    bool attack(eng::Vec2 point);
    void shieldAllUnits(int side, int armor);
    void removeShields(int side);
    void attBuffAllBloods(int side, int value);
    void cancelAttBuff(int side);
    void teleportMiners(int side);

    SkillType* getType() const { return type_; }
    SkillLevel* getLevelRecord() const { return level_; }
    int getId() const;
    bool isActive() const { return active_; }
    bool isTicking() const { return ticking_; }
    int getShots() const { return shots_; }
    float getRemaining() const { return remaining_; }
    SkillEffect* getEffect() const { return effect_.get(); }
    eng::Node* getMarker() const { return marker_.get(); }
    SkillTimer* getTimer() const { return timer_.get(); }

private:
    void startTimer();
    void end();
    void dropEffect();
    void dropMarker();
    eng::Vec2 bottomPoint(float spread) const;

    SkillType* type_ = nullptr;
    SkillLevel* level_ = nullptr;
    eng::Retained<SkillEffect> effect_;      // on the element layer while it flies or hits
    eng::Retained<SkillTimer> timer_;
    eng::Retained<eng::Node> marker_;        // the target marker
    int shots_ = 0;
    float remaining_ = 0;                    // duration left (continuous) or the shot clock
    float tickClock_ = 0;
    bool ticking_ = false;
    bool active_ = false;
};
