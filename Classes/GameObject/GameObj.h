#pragma once
// Base of every object the battle world registers as a unit: station cores, fighters,
// mineral deposits, transporters and the hit points of a giant. It holds what they share
// (kind and side, hit points with the damage, repair and termination rules, stat bonuses,
// mode bits, a launch state, the removal countdown, a minimap figure, the animations
// played on it and its observers). Weapons, area effects, captain skills and fighter
// actions act on units only through this interface. Main thread, inside the battle update.

#include <cstdint>
#include <memory>
#include <vector>

#include "GameObject/PropAddition.h"
#include "GameObject/UnitObserver.h"
#include "GameObject/UnitRef.h"
#include "engine/scene/Node.h"

class Game;
class UnitIndex;
class UnitList;
class VDAnimation;
class Weapon;

class GameObj : public eng::Node {
public:
    enum Kind {
        kKindNone = -1,
        kKindCore = 1,
        kKindFighter = 2,
        kKindMineral = 4,        // there is no kind 3
        kKindTransporter = 5,
        kKindGiantPoint = 6,
    };
    enum Side {
        kSideNone = -1,
        kSideOwn = 0,
        kSideEnemy = 1,
    };
    enum Mode : uint8_t {
        kModeMovable = 0x01,
        kModeAttacker = 0x02,
        kModeHealer = 0x04,
        kModeGatherer = 0x08,
        kModeTargetable = 0x10,
        kModeLowBits = 0x1f,
    };
    enum LaunchState {
        kLaunchIdle = -1,        // not launched, or landed
        kLaunchWaiting = 0,      // at a closed station door
        kLaunching = 1,
        kLaunchFlying = 2,       // transporters: on the way to the landing cell
    };
    static constexpr int kRemovalUpdates = 6;   // updates a dead unit stays before the sweep removes it

    GameObj();
    ~GameObj() override;

    // Live GameObj instances in the process; nothing in the game reads it.
    static long getObjsCount();

    // --- Fields ---
    int getKind() const { return kind_; }
    int getSide() const { return side_; }
    void setSide(int side) { side_ = static_cast<int16_t>(side); }
    int getHomeSide() const { return homeSide_; }   // the side it was made for
    void setHomeSide(int side) { homeSide_ = static_cast<int16_t>(side); }
    eng::Vec2 getAnchorCell() const { return anchorCell_; }   // (column, row); (-1, -1) once freed
    void setAnchorCell(eng::Vec2 cell) { anchorCell_ = cell; }
    int getMaxHp() const { return maxHp_; }
    void setMaxHp(int maxHp) { maxHp_ = maxHp; }
    unsigned getHp() const { return hp_; }
    void setHp(unsigned hp) { hp_ = hp; }
    int getDefence() const { return defence_; }
    void setDefence(int defence) { defence_ = defence; }
    float getMaxSpeed() const { return maxSpeed_; }
    void setMaxSpeed(float speed) { maxSpeed_ = speed; }
    int getAttack() const { return attack_; }
    void setAttack(int attack) { attack_ = attack; }
    int getLaunchState() const { return launchState_; }
    void setLaunchState(int state) { launchState_ = state; }
    int getRemovalCountdown() const { return removalCountdown_; }
    void setRemovalCountdown(int updates) { removalCountdown_ = updates; }
    eng::Size getBoundSize() const { return boundSize_; }
    eng::Size getBodySize() const { return bodySize_; }
    float getRadius() const { return radius_; }   // half the bound size's diagonal (fighters)
    PropAddition& bonuses() { return bonuses_; }
    const PropAddition& bonuses() const { return bonuses_; }
    // The full hit points: max hp plus the max-hp bonus.
    int getFullHp() const { return maxHp_ + bonuses_.maxHp(); }

    bool isAlive() const { return alive_ != 0; }
    void setAlive(bool alive) { alive_ = alive ? 1 : 0; }
    uint8_t getModeBits() const { return mode_; }
    bool hasMode(uint8_t bits) const { return (mode_ & bits) != 0; }
    void setMode(uint8_t bits, bool on) { mode_ = on ? (mode_ | bits) : (mode_ & ~bits); }
    bool isTargetable() const { return hasMode(kModeTargetable); }
    bool isMovable() const { return hasMode(kModeMovable); }
    eng::Node* getMiniFigure() const { return miniFigure_.get(); }

    // --- Own virtual operations, in the order the battle code knows them ---
    // The node's per-frame update: GameObj does nothing; the world calls it (not the scheduler).
    void update(float dt) override;
    // Damage already reduced by whoever deals it (defence is not applied here).
    virtual void hpLostBy(unsigned amount);
    virtual void attachHpSlot();
    virtual void detachHpSlot();
    virtual void markAttackRange();
    virtual void openShield();
    virtual void openShield(int armor);
    virtual void closeShield();
    virtual void onShieldAttacked(GameObj* attacker);
    virtual void onShieldBreaked(GameObj* attacker);
    virtual void onHpUpdated();
    virtual void onHpLost(int amount);
    virtual void onExplode();
    virtual void onAttacked(Weapon* weapon);
    virtual void onKilled();
    // The world ends a beaten side's units with it: no onHpLost, no onObjKilled.
    virtual void selfTerminate();
    virtual bool vdHitTest(const eng::Vec2& point);
    virtual bool vdHitTest(const eng::Vec2& point, float radius);
    // The recoil of a hit: `direction` is a unit vector.
    virtual void swayTo(const eng::Vec2& direction);
    virtual void onQuitGame();
    virtual int calcFightPower();

    // Keeps the spatial index in step with every move. Overrides call this one.
    void setPosition(eng::Vec2 p) override;
    using eng::Node::setPosition;

    // --- Non-virtual operations ---
    bool isDamaged() const { return static_cast<long long>(hp_) != getFullHp(); }
    bool isEnemy(const GameObj* other) const { return other && other->side_ != side_; }
    bool isAlly(const GameObj* other) const { return other && other->side_ == side_; }
    // The world's unit list of this unit's side, and of the other side (the enemy list
    // for side 0, the own list for any other side).
    UnitList& getAllies() const;
    UnitList& getEnemies() const;

    void addObserver(UnitObserver* observer);
    void removeObserver(UnitObserver* observer);
    void removeAllObservers();
    bool hasObserver(const UnitObserver* observer) const;
    // Walks the list by index; see the notes in GameObj.cpp on observers that leave.
    void notifyObservers(UnitObserver::EventObserver event, const void* data);
    size_t observerCount() const { return observers_.size(); }

    void getRepair(unsigned amount);

    void attachMiniFigure();
    void detachMiniFigure();

    // Animations played on the unit whose end it wants to hear of. Kept by id, so an
    // instance stopped by the player (which tells no one) is simply not found later.
    void registerAnimation(VDAnimation* animation);
    void onAnimationFinished(void* animation);
    void unregisterAnimations();
    const std::vector<int>& registeredAnimations() const { return animations_; }

    // --- Bookkeeping of the battle world (UnitList, UnitIndex and Game only) ---
    std::shared_ptr<const UnitAnchor> refAnchor() const { return anchor_; }
    // Every UnitRef to the unit reads null from now on. The world calls it when the unit
    // leaves the battle; the destructor too.
    void invalidateRefs();
    bool isRemovedFromBattle() const { return anchor_->obj == nullptr; }
    static constexpr int kListSlots = 4;   // one per UnitList::Id
    long listSlot(int listId) const { return listSlots_[listId]; }
    void setListSlot(int listId, long slot) { listSlots_[listId] = slot; }
    UnitIndex* indexOwner() const { return index_; }
    void setIndexEntry(UnitIndex* index, int cell, int position) {
        index_ = index;
        indexCell_ = cell;
        indexPosition_ = position;
    }
    int indexCell() const { return indexCell_; }
    int indexPosition() const { return indexPosition_; }
    void setIndexPosition(int position) { indexPosition_ = position; }

protected:
    int32_t kind_ = kKindNone;
    int16_t side_ = kSideNone;
    int16_t homeSide_ = kSideNone;
    eng::Vec2 anchorCell_;
    int32_t maxHp_ = 0;
    uint32_t hp_ = 0;                 // 0 means dead
    int32_t defence_ = 0;
    float maxSpeed_ = 0;              // map units per second
    int32_t attack_ = 0;
    int32_t launchState_ = kLaunchIdle;
    int32_t removalCountdown_ = 0;
    eng::Size boundSize_;
    eng::Size bodySize_;              // hp bars, thrusters and muzzles are placed from it
    float radius_ = 0;
    PropAddition bonuses_;
    std::vector<UnitObserver*> observers_;   // not owned
    std::vector<int> animations_;            // ids of animations played on the unit
    eng::Retained<eng::Node> miniFigure_;    // the minimap's figure for the unit
    uint8_t alive_ = 0;
    uint8_t mode_ = 0;

private:
    std::shared_ptr<UnitAnchor> anchor_;
    long listSlots_[kListSlots] = {-1, -1, -1, -1};   // place in each of the world's unit lists
    UnitIndex* index_ = nullptr;
    int indexCell_ = -1;
    int indexPosition_ = -1;
};
