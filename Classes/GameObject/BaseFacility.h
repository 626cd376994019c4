#pragma once
// A side's station: background, hp bar and a pair of sliding doors over its runway.
// Fighters and transporters leave through the doors: a launched unit joins the launch
// queue, the doors open, every waiting unit is registered and starts, and the doors
// close once the runway has been clear for 4 s; a unit that dies on the runway leaves the
// queue. Its damageable parts are its cores, which share one hit-point value. When built
// it writes its gem point and launch rectangle into its side's BaseConfig, in its own
// node space (the world converts them).

#include "engine/base/Array.h"
#include "engine/scene/Node.h"

namespace eng {
class Sprite;
}

class BaseCore;
class Fighter;
class GameObj;
class Transporter;
struct BaseConfig;

class BaseFacility : public eng::Node {
public:
    enum DoorState {
        kDoorClosed = 0,
        kDoorOpening = 1,
        kDoorOpen = 2,
        kDoorClosing = 3,
    };
    static constexpr float kDoorSpeed = 60;      // units per second
    static constexpr float kCloseAfter = 4;      // seconds open with an empty queue

    BaseFacility();
    ~BaseFacility() override;

    virtual bool init(BaseConfig* config);
    virtual void setHpRemain(float ratio) = 0;
    virtual void openDoor();
    virtual void closeDoor();
    virtual void onExplode();
    void update(float dt) override;

    void onDoorOpend();
    void onDoorClosed();
    // 0 when the doors are not open yet (they start opening), 1 when the unit launched.
    int launchFighter(Fighter* fighter);
    int launchTransporter(Transporter* transporter);
    void onPostLaunch(GameObj* obj);
    void setCores(const eng::RefArray<BaseCore>& cores);
    void onCoreHpChange(int hp);

    BaseConfig* getConfig() const { return config_; }
    int getDoorState() const { return doorState_; }
    const eng::RefArray<BaseCore>& getCores() const { return cores_; }
    const eng::RefArray<GameObj>& getLaunchQueue() const { return launchQueue_; }
    float getOpenTime() const { return openTime_; }

protected:
    void dropDeadFromQueue();
    // One blast of the endless series that follows the station's destruction.
    void playBlast(const char* animation, eng::Vec2 point);

    BaseConfig* config_ = nullptr;          // the map's, not owned
    eng::Node* hpBar_ = nullptr;            // a 9-slice sprite, child of the background
    eng::Sprite* leftDoor_ = nullptr;       // children of the station
    eng::Sprite* rightDoor_ = nullptr;
    int doorState_ = kDoorClosed;
    eng::RefArray<BaseCore> cores_;
    eng::Vec2 leftDoorClosed_;
    eng::Vec2 doorTravel_;
    eng::Vec2 rightDoorClosed_;
    float openTime_ = 0;
    eng::RefArray<GameObj> launchQueue_{1};   // retained: a waiting unit has no other owner
};
