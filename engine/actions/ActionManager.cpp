/*
 * Keeps one current record per node that has actions and steps its live entries in each update.
 * Adding looks the node up in an index and appends to its record; removing only marks the entry
 * dead, calls stop() and lists the record as dirty. A sweep later drops the dead entries and, in
 * bulk, the empty records. While an update runs no record or entry is erased, so its loops can go
 * by plain indices even when a step adds or removes actions.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace eng {

ActionManager::~ActionManager() { removeAll(); }

ActionManager::TargetActions* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

ActionManager::TargetActions* ActionManager::newTarget(Node* target, bool paused) {
    // Each record has its own heap block, so the raw pointers in index_, dirty_ and freshTargets_
    // stay good when targets_ grows.
    targets_.push_back(std::make_unique<TargetActions>());
    TargetActions* ta = targets_.back().get();
    ta->target = target;
    ta->paused = paused;
    index_[target] = ta;
    return ta;
}

void ActionManager::push(TargetActions* ta, Action* action) {
    action->retain();
    // An entry added between updates is not fresh and steps in the next one. One added during an
    // update is, so the loop passes over it if it still gets there.
    ta->entries.push_back(Entry{action, true, updating_});
    if (updating_) freshTargets_.push_back(ta);
}

void ActionManager::add(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    TargetActions* ta = find(target);
    // `paused` counts only when a record is created: a node that already has one keeps its own
    // pause state.
    if (!ta || ta->removed) {
        if (ta) index_.erase(target);
        ta = newTarget(target, paused);
    }
    // Listed before start(), so that a start() that looks up or removes this action finds it.
    push(ta, action);
    action->start(target);
}

void ActionManager::markDirty(TargetActions* ta) {
    if (ta->dirty) return;
    ta->dirty = true;
    dirty_.push_back(ta);
}

void ActionManager::stopEntry(TargetActions* ta, Entry& e) {
    if (!e.alive) return;
    // Dead before stop(), so a stop() that removes the same action again finds nothing to do.
    e.alive = false;
    markDirty(ta);
    e.action->stop();
    // During an update the reference stays until the sweep, because the action may be inside its
    // own step().
    if (!updating_) {
        e.action->release();
        e.action = nullptr;
    }
}

void ActionManager::remove(Action* action) {
    if (!action) return;
    for (auto& ta : targets_)
        for (Entry& e : ta->entries)
            if (e.alive && e.action == action) {
                stopEntry(ta.get(), e);
                sweepSoon();
                return;
            }
}

void ActionManager::removeByTag(int tag, Node* target) {
    TargetActions* ta = find(target);
    if (!ta) return;
    for (Entry& e : ta->entries)
        if (e.alive && e.action->tag() == tag) {
            stopEntry(ta, e);
            break;
        }
    sweepSoon();
}

void ActionManager::removeAllByTag(int tag, Node* target) {
    TargetActions* ta = find(target);
    if (!ta) return;
    for (Entry& e : ta->entries)
        if (e.alive && e.action->tag() == tag) stopEntry(ta, e);
    sweepSoon();
}

void ActionManager::removeAllFrom(Node* target) {
    TargetActions* ta = find(target);
    if (!ta) return;
    for (Entry& e : ta->entries) stopEntry(ta, e);
    ta->removed = true;
    markDirty(ta);
    // Out of the index at once: an action added from here on gets a new record at the end of
    // targets_.
    index_.erase(target);
    sweepSoon();
}

void ActionManager::removeAll() {
    for (auto& ta : targets_) {
        for (Entry& e : ta->entries) stopEntry(ta.get(), e);
        ta->removed = true;
        markDirty(ta.get());
    }
    index_.clear();
    // Inside an update this returns at once, and the sweep at the update's end does the work.
    sweep();
}

Action* ActionManager::getByTag(int tag, const Node* target) const {
    TargetActions* ta = find(target);
    if (!ta) return nullptr;
    for (const Entry& e : ta->entries)
        if (e.alive && e.action->tag() == tag) return e.action;
    return nullptr;
}

size_t ActionManager::runningCount(const Node* target) const {
    TargetActions* ta = find(target);
    if (!ta) return 0;
    return static_cast<size_t>(std::count_if(ta->entries.begin(), ta->entries.end(),
                                             [](const Entry& e) { return e.alive; }));
}

bool ActionManager::hasTarget(const Node* target) const { return runningCount(target) > 0; }

void ActionManager::pauseTarget(Node* target) {
    if (TargetActions* ta = find(target)) ta->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetActions* ta = find(target)) ta->paused = false;
}

void ActionManager::moveTarget(Node* target, ActionManager& to) {
    if (&to == this) return;
    TargetActions* ta = find(target);
    if (!ta) return;
    for (Entry& e : ta->entries) {
        if (!e.alive) continue;
        // Keep progress: re-register without restarting.
        TargetActions* dst = to.find(target);
        if (!dst || dst->removed) {
            if (dst) to.index_.erase(target);
            dst = to.newTarget(target, ta->paused);
        }
        // The other manager retains before this one lets go, so the action's count can't drop to
        // zero in between.
        to.push(dst, e.action);
        e.alive = false;
        if (!updating_) {
            e.action->release();
            e.action = nullptr;
        }
    }
    ta->removed = true;
    markDirty(ta);
    index_.erase(target);
    sweepSoon();
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Records added by a step lie past this count and wait for the next update.
    size_t count = targets_.size();
    for (size_t i = 0; i < count; ++i) {
        TargetActions* ta = targets_[i].get();
        if (ta->removed || ta->paused) continue;
        Node* target = ta->target;
        target->retain();   // a finishing action may remove its own node
        size_t n = ta->entries.size();
        for (size_t j = 0; j < n && !ta->removed; ++j) {
            Entry& e = ta->entries[j];
            if (!e.alive) continue;
            if (e.fresh) { e.fresh = false; continue; }
            Action* a = e.action;
            // `e` may dangle after this call: a step that adds an action to the same node can
            // reallocate the entries, hence the second lookup by index.
            a->step(dt);
            // The step may have stopped this action or every action of the target.
            Entry& again = ta->entries[j];
            if (again.alive && a->isDone()) stopEntry(ta, again);
            if (ta->paused) break;
        }
        target->release();
    }
    for (TargetActions* ta : freshTargets_)
        for (Entry& e : ta->entries) e.fresh = false;
    freshTargets_.clear();
    updating_ = false;
    sweep();
}

// A removal leaves its stopped entries behind for a while: sweeping every target at each
// of them would make a frame in which many nodes go quadratic. The update sweeps at its
// end; between updates a sweep runs once as many removals as half the targets piled up.
void ActionManager::sweepSoon() {
    if (updating_) return;
    // With 100 targets the limit is 66, so the 67th counted removal sweeps.
    if (++unswept_ > targets_.size() / 2 + 16) sweep();
}

void ActionManager::sweep() {
    // A released action may take its node along, whose removal marks more targets: they
    // join the list being walked.
    if (updating_ || sweeping_) return;
    sweeping_ = true;
    unswept_ = 0;
    for (size_t k = 0; k < dirty_.size(); ++k) {
        TargetActions* ta = dirty_[k];
        // Unmarked first: a release below that marks this target again can then list it once more.
        ta->dirty = false;
        auto& es = ta->entries;
        // removeAll() also lists records that are already empty and counted; this keeps gone_ from
        // counting them twice.
        const bool goneAlready = ta->removed && es.empty();
        for (Entry& e : es)
            if (!e.alive && e.action) {
                e.action->release();
                e.action = nullptr;
            }
        es.erase(std::remove_if(es.begin(), es.end(), [](const Entry& e) { return !e.alive; }), es.end());
        if (es.empty() && !ta->removed) {
            index_.erase(ta->target);
            ta->removed = true;
        }
        if (ta->removed && es.empty() && !goneAlready) ++gone_;
    }
    dirty_.clear();
    // Dropping the empty ones walks every target: only once they are many.
    if (gone_ > targets_.size() / 4 + 16 || gone_ == targets_.size()) {
        // With 100 targets this runs from 42 empty ones on. The lists no longer point at them:
        // they left index_ when removed, and dirty_ was just cleared.
        targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                      [](const std::unique_ptr<TargetActions>& ta) { return ta->removed && ta->entries.empty(); }),
                       targets_.end());
        gone_ = 0;
    }
    sweeping_ = false;
}

} // namespace eng
