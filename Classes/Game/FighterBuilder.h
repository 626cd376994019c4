#pragma once
// The build queue, held by value in the battle world: starts builds of the bar's slots,
// runs one timer per build and, when a timer expires, has the world make the fighter.
// A build counts as active until its entry on the build-queue display has faded out.

#include <cstddef>
#include <vector>

class BuildQueueDisplay;
class FighterBuildTimer;
class FighterSlot;
class Game;

class FighterBuilder {
public:
    static constexpr int kDefaultCap = 8;

    FighterBuilder() = default;
    ~FighterBuilder();   // terminate()
    FighterBuilder(const FighterBuilder&) = delete;
    FighterBuilder& operator=(const FighterBuilder&) = delete;

    void setWorld(Game* world) { world_ = world; }
    Game* getWorld() const { return world_; }
    int getCap() const { return cap_; }
    // Null (the default) is the world's battle layer.
    void setDisplay(BuildQueueDisplay* display) { display_ = display; }

    bool readyForNextBuild(FighterSlot* slot) const;
    // 0 when a build started, 1 when it was refused.
    int tryScheduleBuild(FighterSlot* slot);
    bool canBuildMore() const;
    void update(float dt);
    void cancleAllBuilds();
    void purgeTimerPool();
    void terminate();

    // What the display counts; 0 without one.
    int activeBuilds() const;
    int activeBuilds(const FighterSlot* slot) const;

    const std::vector<FighterBuildTimer*>& runningTimers() const { return running_; }
    size_t pooledTimers() const { return pool_.size(); }

private:
    void showBuild(FighterBuildTimer* timer);
    void showExpired(FighterBuildTimer* timer);

    std::vector<FighterBuildTimer*> running_;   // owned, capacity 8
    std::vector<FighterBuildTimer*> pool_;      // owned
    int cap_ = kDefaultCap;
    Game* world_ = nullptr;
    BuildQueueDisplay* display_ = nullptr;      // not owned; null: the battle layer
};
