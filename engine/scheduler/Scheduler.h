#pragma once
// Runs per-frame updates, timed selectors and actions. The director owns the main
// scheduler; other instances (a battle's own clock) are advanced by their owner
// and may run at their own time scale.

#include <climits>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Callback.h"
#include "engine/base/Object.h"

namespace eng {

class ActionManager;

constexpr unsigned kRepeatForever = UINT_MAX;

class Scheduler : public Object {
public:
    Scheduler();
    ~Scheduler() override;
    static Scheduler* create();
    // The director's scheduler: nodes are bound to it unless told otherwise. Lives for the process.
    static Scheduler* main();

    // Advances by dt * timeScale: per-frame updates by priority, then timers, then actions.
    void update(float dt);
    void setTimeScale(float scale) { timeScale_ = scale; }
    float timeScale() const { return timeScale_; }
    double elapsed() const { return elapsed_; }        // scaled seconds advanced so far

    // Per-frame update: lower priority runs first; equal priorities in order of scheduling.
    void scheduleUpdate(Object* target, int priority, bool paused, std::function<void(float)> fn);
    void unscheduleUpdate(Object* target);
    bool isUpdateScheduled(const Object* target) const;
    // Only the per-frame update; the target's timers and actions go on.
    void setUpdatePaused(Object* target, bool paused);
    bool isUpdatePaused(const Object* target) const;

    // Timer: fires first after `delay` (or after `interval` when delay is 0), then every
    // `interval`, repeat + 1 times in all (kRepeatForever: until unscheduled). A frame longer
    // than the interval fires it as often as the time covers; interval 0 fires once a frame.
    // The callback gets the time since its previous call. Scheduling a key that is already
    // scheduled for the target replaces it.
    void schedule(Object* target, const SelectorKey& key, std::function<void(float)> fn,
                  float interval, unsigned repeat, float delay, bool paused);
    void unschedule(Object* target, const SelectorKey& key);
    bool isScheduled(const Object* target, const SelectorKey& key) const;
    void unscheduleAllTimers(Object* target);
    void unscheduleAll(Object* target);                 // update and timers, not actions
    void unscheduleEverything();                        // every target, actions included
    // Forgets the target entirely (update, timers, actions, pause state): for destructors.
    void removeTarget(Object* target);

    // Pauses the target's update, timers and actions on this scheduler.
    void pauseTarget(Object* target);
    void resumeTarget(Object* target);
    bool isTargetPaused(const Object* target) const;

    // Hands the target's update, timers and actions (with their progress) to another scheduler.
    void moveTarget(Object* target, Scheduler* to);

    ActionManager& actions() { return *actions_; }

    size_t timerCount() const;                          // live timers, for tests and leak checks

private:
    struct UpdateEntry;
    struct Timer;

    void sweep();
    void insertUpdate(std::unique_ptr<UpdateEntry> e);
    void runTimer(Timer& t, double dt);

    float timeScale_ = 1.0f;
    double elapsed_ = 0;
    bool updating_ = false;
    uint64_t nextOrder_ = 0;
    std::vector<std::unique_ptr<UpdateEntry>> updates_;        // sorted by (priority, order)
    std::vector<std::unique_ptr<UpdateEntry>> addedUpdates_;   // added while updating
    std::vector<std::unique_ptr<Timer>> timers_;               // in order of scheduling
    std::unordered_map<const Object*, bool> paused_;
    std::unique_ptr<ActionManager> actions_;
};

} // namespace eng
