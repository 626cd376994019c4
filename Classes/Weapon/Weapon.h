#pragma once
// One shot, ray or tool of a battle: a bullet or missile that flies and explodes, a
// homing missile, a beam or ray held between shooter and target, a heal ray, a gathering
// ray, or a conversion ray. Made, launched, stepped and removed by the weapon factory.
// Its behaviour comes from its WeaponType: the type code decides what a hit does, the
// orbit how it moves, the flags add re-locking, keep-lock, piercing and splash.
//
// Source and target are UnitRefs: a unit the world removed reads null. Every step the
// weapon checks them itself and runs its lost-target or lost-shooter path, so it never
// depends on an owner to tell it in time.

#include <vector>

#include "GameObject/GameObj.h"
#include "GameObject/UnitRef.h"
#include "engine/base/Array.h"
#include "engine/sprite/Sprite.h"

namespace eng {
class MotionStreak;
}

class BeamEffect;
class GameObj;
class ShieldAttack;
class VDAnimation;
class WeaponType;

class Weapon : public eng::Sprite {
public:
    enum State {
        kStateMade = -1,
        kStateLaunched = 0,
        kStateFinished = 3,
    };
    enum BodyKind {
        kBodyNone = -1,
        kBodyBuiltin = 0,     // also an animation entry of type 0
        kBodyEmpty = 7,       // an empty body name
    };

    Weapon();
    ~Weapon() override;
    static long getWeaponsCount();
    // Removes the finished weapons from a shooter's list, keeping the others' order.
    static void dropFinished(eng::RefArray<Weapon>& weapons);

    // False when the body cannot be made (an animation entry of type 4 or 5).
    bool initWithType(WeaponType* type, int weaponLevel, int side, int homeSide);
    void launch(const eng::Vec2& start, float angle, GameObj* target);
    void launch(const eng::Vec2& start, float angle, const eng::Vec2& end);
    // One step (the factory calls it, not the scheduler).
    void update(float dt) override;
    void setColor(eng::Color3B color) override;   // a beam's colour

    void setSource(GameObj* source) { source_ = source; }
    void setTarget(GameObj* target) { target_ = target; }
    void setStartPoint(const eng::Vec2& point);
    void setEndPoint(const eng::Vec2& point) { endPoint_ = point; }
    void onTargetLost();
    void onAttackerLost();
    void onInterrupted() { interrupted_ = true; }
    void onResume() { interrupted_ = false; }
    void terminate();
    void setAllVisible(bool visible);
    void stop() {}
    void restart() {}
    void getLineHitTargets() {}
    void getSplashHitTargets() {}
    void getPointHitAlly(const eng::Vec2& point, std::vector<GameObj*>& out);
    // Out of the scene with its tail; the factory calls it when the weapon leaves its list.
    void leaveScene();

    // Values the factory sets before the launch.
    void setPower(int power) { power_ = power; }
    void setSplashRadius(int radius) { splashRadius_ = radius; }
    void setPierce(int pierce) { pierceLeft_ = pierceTotal_ = pierce; }
    void setChains(int chains) { chains_ = chains; }
    void setMaxFlightDistance(int distance) { maxFlightDistance_ = distance; }

    WeaponType* getType() const { return type_; }
    GameObj* getSource() const { return source_.get(); }
    GameObj* getTarget() const { return target_.get(); }
    int getState() const { return state_; }
    bool isFinished() const { return state_ == kStateFinished; }
    int getSide() const { return side_; }
    int getPower() const { return power_; }
    int getSplashRadius() const { return splashRadius_; }
    int getPierceLeft() const { return pierceLeft_; }
    int getChains() const { return chains_; }
    int getBodyKind() const { return bodyKind_; }
    float getProgress() const { return progress_; }
    eng::Vec2 getEndPoint() const { return endPoint_; }
    bool isInterrupted() const { return interrupted_; }
    float getTimer() const { return timer_; }
    float getHomingSpeed() const { return homingSpeed_; }
    float getFlownDistance() const { return flownDistance_; }
    float getRayLifetime() const { return rayLifetime_; }
    int getBodyAnimationId() const { return bodyAnimationId_; }
    BeamEffect* getBeam() const { return beam_; }
    eng::MotionStreak* getTail() const { return tail_.get(); }

protected:
    // One step by orbit.
    void stepStraight(float dt);
    void stepTrack(float dt);
    void stepRay(float dt);
    void stepTool(float dt);
    void rayTick();
    // Repairs the unit by the power and shows the heal glow on it.
    void repair(GameObj* unit);
    void gatherFromTarget();
    // The steps of update(), by what happens.
    void doTrack(float dt, const eng::Vec2& point);
    void onHitTarget(GameObj* unit);
    void onHitShield(ShieldAttack* shield);
    void onEndFly();
    void doWeaponChain(GameObj* unit);
    void doWeaponChain(const eng::Vec2& point);
    void explode(const eng::Vec2& point, bool withSound);
    void penetration(const eng::Vec2& point);
    void runChain(eng::RefArray<GameObj>& candidates, const eng::Vec2& centre, bool unitChain);
    void unregisterFromSource();
    void startBody();
    void attachTail();
    void playLaunchSound();
    // Hit tests at a point: the first open shield of the other side that covers it; the
    // units within 20 (hitList_).
    ShieldAttack* hitShield(const eng::Vec2& point) const;
    void hitUnits(const eng::Vec2& point);
    bool isValidTarget(const GameObj* unit) const;
    GameObj* searchNewTarget();
    // Re-locking searches a new target: only attack and betray weapons have a search.
    bool relocks() const;
    bool isAttack() const;

    WeaponType* type_ = nullptr;
    UnitRef<> source_;
    UnitRef<> target_;
    eng::Vec2 startPoint_;           // map space
    eng::Vec2 endPoint_;
    eng::Vec2 lastSourcePosition_;
    eng::Vec2 lastTargetPosition_;
    eng::Vec2 targetSeenAt_;          // where a homing weapon last saw its target
    int bodyKind_ = kBodyNone;
    int bodyAnimationId_ = -1;       // the animation playing on the weapon (kinds 1 and 3)
    BeamEffect* beam_ = nullptr;     // the beam body (kind 6), a child of the weapon
    int16_t side_ = 0;
    std::vector<UnitRef<>> hitList_;       // hit at the current step
    std::vector<UnitRef<>> piercedList_;   // already passed by a piercing weapon
    int power_ = 0;
    int splashRadius_ = 0;
    int pierceLeft_ = 1;
    int pierceTotal_ = 1;
    int chains_ = 0;
    int state_ = kStateMade;
    int maxFlightDistance_ = 0;
    float timer_ = 0;
    float progress_ = 0;
    float straightSpeed_ = 0;        // progress per second
    float straightAcceleration_ = 0;
    float homingSpeed_ = 0;          // map units per second
    float flownDistance_ = 0;
    eng::Retained<eng::MotionStreak> tail_;
    float rayLifetime_ = 0;
    float pause_ = 0;
    bool interrupted_ = false;
    bool colorSet_ = false;
    eng::Color3B beamColor_{0, 0, 0};
};
