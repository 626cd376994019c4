/*
 * Runs update callbacks, then timers, then actions on each update(). Entries are separate heap
 * objects and are only marked dead while the callback loops run; sweep() later erases them and
 * merges the updates added meanwhile, so indexes and pointers stay valid during callbacks. Entries
 * hold their target as a raw pointer without a reference, so a target must be removed before it is
 * destroyed. Pausing works at two levels: a flag for a target's update alone, and a map entry that
 * stops its update and timers together.
 */
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

// One target's update callback. `order` grows with each scheduling and breaks ties between equal
// priorities; an entry with `alive` false only waits for sweep().
struct Scheduler::UpdateEntry {
    Object* target;
    int priority;
    uint64_t order;
    bool paused;
    bool alive;
    std::function<void(float)> fn;
};

// `elapsed` counts up to `delay` for the first firing when there is one, then to `interval`;
// `fired` counts the calls made and is compared with `repeat`.
struct Scheduler::Timer {
    Object* target;
    SelectorKey key;
    std::function<void(float)> fn;
    double interval;
    double delay;
    unsigned repeat;
    unsigned fired;
    double elapsed;
    bool alive;
};

namespace {
// Keeps the target alive while its callback runs, so a callback may remove its own node.
struct TargetHold {
    explicit TargetHold(Object* o) : o_(o) { o_->retain(); }
    ~TargetHold() { o_->release(); }
    Object* o_;
};
}

Scheduler::Scheduler() : actions_(new ActionManager()) {}

Scheduler::~Scheduler() { actions_->removeAll(); }

Scheduler* Scheduler::create() { return makeAutoreleased<Scheduler>(); }

Scheduler* Scheduler::main() {
    static Scheduler* s = [] {
        Scheduler* m = new Scheduler();
        m->makeStatic();
        return m;
    }();
    return s;
}

void Scheduler::insertUpdate(std::unique_ptr<UpdateEntry> e) {
    // Lower priorities come first, and equal ones run in the order they were scheduled.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), e,
                                [](const std::unique_ptr<UpdateEntry>& a, const std::unique_ptr<UpdateEntry>& b) {
                                    if (a->priority != b->priority) return a->priority < b->priority;
                                    return a->order < b->order;
                                });
    updates_.insert(pos, std::move(e));
}

void Scheduler::scheduleUpdate(Object* target, int priority, bool paused, std::function<void(float)> fn) {
    // A target has at most one live update, so scheduling again replaces its priority, pause and
    // callback and puts it behind its equals.
    unscheduleUpdate(target);
    auto e = std::make_unique<UpdateEntry>(UpdateEntry{target, priority, nextOrder_++, paused, true, std::move(fn)});
    // Inserting into updates_ now would shift entries under the running loop, so the new one waits
    // for sweep() and first runs in the next update.
    if (updating_) addedUpdates_.push_back(std::move(e));
    else insertUpdate(std::move(e));
}

void Scheduler::unscheduleUpdate(Object* target) {
    auto kill = [&](std::vector<std::unique_ptr<UpdateEntry>>& list) {
        for (auto& e : list)
            if (e->alive && e->target == target) { e->alive = false; e->fn = nullptr; }
    };
    kill(updates_);
    kill(addedUpdates_);
    if (!updating_) sweep();
}

bool Scheduler::isUpdateScheduled(const Object* target) const {
    for (auto* list : {&updates_, &addedUpdates_})
        for (auto& e : *list)
            if (e->alive && e->target == target) return true;
    return false;
}

void Scheduler::setUpdatePaused(Object* target, bool paused) {
    for (auto* list : {&updates_, &addedUpdates_})
        for (auto& e : *list)
            if (e->alive && e->target == target) e->paused = paused;
}

bool Scheduler::isUpdatePaused(const Object* target) const {
    for (auto* list : {&updates_, &addedUpdates_})
        for (auto& e : *list)
            if (e->alive && e->target == target) return e->paused;
    return false;
}

void Scheduler::schedule(Object* target, const SelectorKey& key, std::function<void(float)> fn,
                         float interval, unsigned repeat, float delay, bool paused) {
    unschedule(target, key);
    timers_.push_back(std::make_unique<Timer>(Timer{target, key, std::move(fn), std::max(0.0f, interval),
                                                    std::max(0.0f, delay), repeat, 0, 0, true}));
    // Pauses the whole target, its update included, while false leaves an existing pause in force.
    if (paused) paused_[target] = true;
}

void Scheduler::unschedule(Object* target, const SelectorKey& key) {
    for (auto& t : timers_)
        if (t->alive && t->target == target && t->key == key) { t->alive = false; t->fn = nullptr; }
    if (!updating_) sweep();
}

bool Scheduler::isScheduled(const Object* target, const SelectorKey& key) const {
    for (auto& t : timers_)
        if (t->alive && t->target == target && t->key == key) return true;
    return false;
}

void Scheduler::unscheduleAllTimers(Object* target) {
    for (auto& t : timers_)
        if (t->alive && t->target == target) { t->alive = false; t->fn = nullptr; }
    if (!updating_) sweep();
}

void Scheduler::unscheduleAll(Object* target) {
    unscheduleUpdate(target);
    unscheduleAllTimers(target);
}

void Scheduler::unscheduleEverything() {
    for (auto* list : {&updates_, &addedUpdates_})
        for (auto& e : *list) { e->alive = false; e->fn = nullptr; }
    for (auto& t : timers_) { t->alive = false; t->fn = nullptr; }
    paused_.clear();
    actions_->removeAll();
    if (!updating_) sweep();
}

void Scheduler::removeTarget(Object* target) {
    unscheduleAll(target);
    if (auto* n = dynamic_cast<Node*>(target)) actions_->removeAllFrom(n);
    paused_.erase(target);
}

void Scheduler::pauseTarget(Object* target) {
    paused_[target] = true;
    if (auto* n = dynamic_cast<Node*>(target)) actions_->pauseTarget(n);
}

void Scheduler::resumeTarget(Object* target) {
    paused_.erase(target);
    if (auto* n = dynamic_cast<Node*>(target)) actions_->resumeTarget(n);
}

bool Scheduler::isTargetPaused(const Object* target) const { return paused_.count(target) != 0; }

// Moves live callbacks with their state: a timer keeps its elapsed time and firing count, and
// replaces one with the same key at the destination. The update gets a fresh order there, so it
// goes behind its equals. A null or identical destination changes nothing.
void Scheduler::moveTarget(Object* target, Scheduler* to) {
    if (!to || to == this) return;
    // Read before the map entry is erased below, and set on the destination only after the actions
    // have moved, so that the pause reaches them too.
    bool paused = isTargetPaused(target);
    for (auto* list : {&updates_, &addedUpdates_})
        for (auto& e : *list)
            if (e->alive && e->target == target) {
                to->scheduleUpdate(target, e->priority, e->paused, std::move(e->fn));
                e->alive = false;
            }
    for (auto& t : timers_)
        if (t->alive && t->target == target) {
            auto copy = std::make_unique<Timer>(*t);
            to->unschedule(target, t->key);
            to->timers_.push_back(std::move(copy));
            t->alive = false;
            t->fn = nullptr;
        }
    if (auto* n = dynamic_cast<Node*>(target)) actions_->moveTarget(n, *to->actions_);
    paused_.erase(target);
    if (paused) to->pauseTarget(target);
    if (!updating_) sweep();
}

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(), [](auto& t) { return t->alive; }));
}

// Adds dt and fires as often as the time allows. With interval 0.1 and dt 0.25 it fires twice,
// passing 0.1 each time, and carries 0.05 over. A repeat of 2 gives three calls, as the first is
// not a repeat.
void Scheduler::runTimer(Timer& t, double dt) {
    t.elapsed += dt;
    for (;;) {
        double threshold = (t.fired == 0 && t.delay > 0) ? t.delay : t.interval;
        // The tolerance keeps rounding in the sum from putting a due call off by a frame.
        if (t.elapsed + kTimeEpsilon < threshold) return;
        t.elapsed = threshold > 0 ? t.elapsed - threshold : 0;
        float callDt = static_cast<float>(threshold > 0 ? threshold : dt);
        bool last = t.repeat != kRepeatForever && t.fired >= t.repeat;
        t.fired++;
        std::function<void(float)> fn = t.fn;   // the callback may unschedule or replace its own timer
        if (last) { t.alive = false; t.fn = nullptr; }
        {
            TargetHold hold(t.target);
            fn(callDt);
        }
        // A per-frame timer fires once a frame, also in the frame its delay ends.
        if (!t.alive || threshold <= 0 || t.interval <= 0) return;
    }
}

void Scheduler::update(float frameDt) {
    double dt = static_cast<double>(frameDt) * timeScale_;
    elapsed_ += dt;
    updating_ = true;
    float fdt = static_cast<float>(dt);

    for (size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry* e = updates_[i].get();
        // Checked as each entry is reached, so a callback can stop or pause a target whose turn
        // comes later in the same frame.
        if (!e->alive || e->paused || isTargetPaused(e->target)) continue;
        std::function<void(float)> fn = e->fn;
        TargetHold hold(e->target);
        fn(fdt);
    }

    // Timers scheduled while this loop runs wait for the next update.
    size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        Timer* t = timers_[i].get();
        if (!t->alive || isTargetPaused(t->target)) continue;
        runTimer(*t, dt);
    }

    updating_ = false;
    sweep();
    // Actions run with updating_ already false, so a schedule changed by an action alters the
    // lists at once.
    actions_->update(fdt);
}

void Scheduler::sweep() {
    auto dead = [](const auto& e) { return !e->alive; };
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), dead), updates_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), dead), timers_.end());
    // An update added and removed within the same frame is skipped here and dropped by the clear.
    for (auto& e : addedUpdates_)
        if (e->alive) insertUpdate(std::move(e));
    addedUpdates_.clear();
}

} // namespace eng
