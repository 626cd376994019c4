#pragma once
// Carries a new guardian (kind 5) from the own station's doors to the grid cell the
// player chose: take-off along the runway, flight with accelerating and braking movement,
// landing, then the world places and registers the guardian and the transporter is
// removed. Its hp is the largest int; it becomes targetable after take-off.

#include "GameObject/GameObj.h"

namespace eng {
class Sprite;
}

class Fighter;
class FighterHpSlot;
struct LandRequest;

class Transporter : public GameObj {
public:
    static constexpr float kMaxSpin = 720;
    static constexpr float kPhantomSpin = 360;

    Transporter();   // kind 5
    ~Transporter() override;
    static Transporter* create();   // autoreleased, not initialised

    bool init(int side);
    void shipUnit(Fighter* fighter, LandRequest* request);
    void unshipUnit(Fighter* fighter);
    void setWaitState();
    void takeOff();
    void airscrewPhantom();

    Fighter* getCargo() const { return cargo_.get(); }
    LandRequest* getLandRequest() const { return request_; }
    eng::Vec2 getTarget() const { return target_; }
    float getSpeed() const { return speed_; }
    float getSpin() const { return spin_; }

    void update(float dt) override;
    void setPosition(eng::Vec2 p) override;   // also places the hp bar
    using GameObj::setPosition;
    void setRotation(float degrees) override; // also turns the hp bar
    void onEnter() override;
    void attachHpSlot() override;
    void setHpSlotPosition();
    void rotateHpSlot();
    void refreshHpSlot();
    void detachHpSlot() override;
    void openShield(int armor) override;   // the shield skill does not protect transporters
    using GameObj::openShield;
    void onExplode() override;
    void onKilled() override;

protected:
    void spinUp(float dt);
    void spinDown(float dt);
    void accelerate(float dt);
    void brake(float dt);
    void steer(float dt);   // towards the target, kept on the map
    void land();

    eng::Sprite* airscrew_ = nullptr;   // a child of the body
    eng::Retained<Fighter> cargo_;
    LandRequest* request_ = nullptr;    // the world's; cancelled through the world
    eng::Vec2 target_;
    float speed_ = 0;
    float spin_ = 0;                    // degrees per second
    float spinRate_ = 0;                // change of the spin per second
    eng::Retained<FighterHpSlot> hpSlot_;
};
