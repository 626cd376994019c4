#pragma once
// A giant: a boss assembled from the parts, guns and hit points its GiantType describes.
// It is a node, not a unit: damage reaches it through its hit points (GiantPoint), which
// share its hp. Each gun picks the nearest own unit inside its 120-degree cone below it,
// turns its part towards it and fires bursts; while no gun has a unit in range the giant
// advances down the map. Killed, it explodes 12 to 15 times and fades out over 16 s; the
// world removes it once it is no longer active.

#include <memory>
#include <vector>

#include "GameObject/UnitObserver.h"
#include "GameObject/UnitRef.h"
#include "engine/base/Array.h"
#include "engine/scene/Node.h"

class FighterHpSlot;
class GameObj;
class GiantPoint;
class Weapon;
class WeaponType;
struct GiantGun;
struct GiantType;

class Giant : public eng::Node {
public:
    // One gun on a part of the giant.
    class Gun : public UnitObserver {
    public:
        Gun(const GiantGun* record, Giant* giant, eng::Node* part, WeaponType* weapon);
        ~Gun() override;

        eng::Vec2 getMuzzlePosition() const;   // map space
        eng::Vec2 getMapPosition() const;      // the part's origin in map space
        float getWorldAngle() const;           // the part's rotation plus its parent's
        float getRestAngle() const;            // the part record's rotation
        void resetSearchTimer();
        GameObj* searchTarget();
        bool isAbleAttack(const eng::Vec2& point);
        void doAttack();
        void update(float dt);
        void registerWeapon(Weapon* weapon);
        void unregisterWeapon(Weapon* weapon);
        void unregisterAllWeapon();
        void onEvent(EventObserver event, GameObj* source, const void* data) override;

        GameObj* getTarget() const { return target_.get(); }
        bool isAiming() const { return aiming_; }
        bool isBursting() const { return bursting_; }
        bool isReturning() const { return returning_; }
        // Shots the gun has fired (asked the weapon factory for), for its whole life.
        int getShotCount() const { return shots_; }

    private:
        void loseTarget();
        void turnBack(float dt);
        void dropFinishedWeapons();

        eng::Node* part_ = nullptr;             // a node of the giant
        const GiantGun* record_ = nullptr;      // the type's gun record
        WeaponType* weapon_ = nullptr;
        UnitRef<> target_;
        eng::RefArray<Weapon> weapons_{2};      // lasting weapons bound to the gun
        Giant* giant_ = nullptr;
        float intervalTimer_ = 0;               // seconds since the last burst
        float burstTimer_ = 0;
        int burstIndex_ = 0;
        float searchTimer_ = 0;
        float restTimer_ = 0;
        bool bursting_ = false;
        bool aiming_ = false;
        bool returning_ = false;
        int shots_ = 0;
    };

    static constexpr float kAdvanceSpeed = 10;    // map units per second while no gun aims
    static constexpr float kFadeRate = 15.9375f;  // opacity per second: 255 to 0 in 16 s

    Giant();
    ~Giant() override;
    static Giant* create();   // autoreleased, not initialised

    // 1, or 0 when the node cannot be initialised.
    int init(GiantType* type);
    // 1-based; null outside 1..part count.
    eng::Node* getPartNode(int index) const;
    void update(float dt) override;
    void setPosition(eng::Vec2 p) override;   // also places the hp bar
    using eng::Node::setPosition;
    void setRotation(float degrees) override; // also turns the hp bar
    virtual bool vdHitTest(const eng::Vec2& point);
    virtual bool vdHitTest(const eng::Vec2& point, float radius);
    void setAllOpacity(unsigned char opacity);
    void onPointHpChange(int hp);
    void explode();
    void explodeFunc(float dt);

    GiantType* getType() const { return type_; }
    int getHp() const { return hp_; }
    bool isActive() const { return active_; }
    const eng::RefArray<GiantPoint>& getHitPoints() const { return points_; }
    GiantPoint* getCorePoint() const { return corePoint_.get(); }
    const std::vector<std::unique_ptr<Gun>>& getGuns() const { return guns_; }

protected:
    eng::Node* parentForPart(int number);
    void placePoints();
    void placeHpSlot();

    GiantType* type_ = nullptr;                  // the fighter registry's
    std::vector<eng::Node*> parts_;              // nodes of the giant's tree, record order
    std::vector<std::unique_ptr<Gun>> guns_;
    eng::RefArray<GiantPoint> points_;
    eng::Retained<GiantPoint> corePoint_;        // follows the giant's own position
    eng::Retained<FighterHpSlot> hpSlot_;        // the 420-wide enemy bar
    int hp_ = 0;
    int explosionsLeft_ = 1;
    float fadeOpacity_ = 255;
    bool active_ = false;
};
