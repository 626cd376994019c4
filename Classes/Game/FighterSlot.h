#pragma once
// One buildable fighter type of the build bar: its type and level, the flags that say
// why it cannot build right now and its observers (the build buttons). Made by the bar's
// set-up for each battle load, owned by the battle world. Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

class FighterBuildTimer;
class FighterSlotObserver;
class FighterType;
class Game;
struct FighterLevel;

enum FighterSlotFlag {
    kSlotFlagNoMoney = 0x1,     // the money is below the level's build cost
    kSlotFlagCooldown = 0x2,    // for 0.1 s of battle time after each start
    kSlotFlagTypeMax = 0x4,     // this slot's active builds reach its type cap
    kSlotFlagForbidden = 0x8,   // all active builds reach the queue's cap of 8
};

enum FighterSlotEvent {
    kSlotEventReady = 0,        // buildable again
    kSlotEventBlocked = 1,      // a build started, money ran short without a free build, or forbidden
    kSlotEventTypeMax = 8,      // the slot's active builds reached its type cap
    kSlotEventFreeBuild = 9,    // a free build was used
};

class FighterSlot {
public:
    static constexpr float kCooldown = 0.1f;            // seconds of battle time
    static constexpr float kNeverBuilt = -31536000.0f;  // a new slot is not cooling

    FighterSlot() = default;
    ~FighterSlot();   // removes the observers
    FighterSlot(const FighterSlot&) = delete;
    FighterSlot& operator=(const FighterSlot&) = delete;

    // Null type logs a failed precondition. The world argument is not kept.
    void setType(FighterType* type, unsigned char level, Game* world);
    FighterType* getType() const { return type_; }
    unsigned char getLevel() const { return level_; }
    // The type's level record for the slot's level (build cost, build time in ms).
    FighterLevel* getFLevel() const;
    int buildCost() const;   // 0 without a level

    int getFlags() const { return flags_; }
    bool hasFlag(int flag) const { return (flags_ & flag) != 0; }
    uint16_t getTypeCap() const { return typeCap_; }
    int getFreeBuilds() const { return freeBuilds_; }
    void setFreeBuilds(int count) { freeBuilds_ = count; }
    float getLastBuildStart() const { return lastBuildStart_; }
    void setLastBuildStart(float time) { lastBuildStart_ = time; }

    void refreshFlag();
    float getCdProgress() const;
    bool readyForNextBuild() const;

    void addObserver(FighterSlotObserver* observer);
    void removeObserver(FighterSlotObserver* observer);
    void removeAllObservers();
    void notifyObservers(int event, const void* data);
    size_t observerCount() const { return observers_.size(); }

    void update(float dt);
    void onNewBuildStart(FighterBuildTimer* timer);
    void onMineralUpdated(int money);
    void onBuildCompleted();
    void onBuildForbidden();

private:
    FighterType* type_ = nullptr;   // not owned
    unsigned char level_ = 0;
    float lastBuildStart_ = kNeverBuilt;
    int flags_ = 0;
    uint16_t typeCap_ = 0;
    int freeBuilds_ = 0;
    std::vector<FighterSlotObserver*> observers_;   // not owned
};
