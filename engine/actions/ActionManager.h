#pragma once
// Runs the actions of the nodes bound to one scheduler. Actions are retained while
// they run; targets are not (a node stops its actions when it is destroyed).

#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target; it first steps in the next update.
    void add(Action* action, Node* target, bool paused);
    void remove(Action* action);
    void removeByTag(int tag, Node* target);          // the first one with the tag
    void removeAllByTag(int tag, Node* target);
    void removeAllFrom(Node* target);
    void removeAll();

    Action* getByTag(int tag, const Node* target) const;
    size_t runningCount(const Node* target) const;
    bool hasTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Moves the target's running actions, with their progress, to another manager.
    void moveTarget(Node* target, ActionManager& to);

    void update(float dt);

private:
    struct Entry {
        Action* action;
        bool alive;
        bool fresh;    // added during this update: not stepped until the next one
    };
    struct TargetActions {
        Node* target;
        bool paused = false;
        bool removed = false;
        bool dirty = false;   // listed in dirty_
        std::vector<Entry> entries;
    };

    TargetActions* find(const Node* target) const;
    TargetActions* newTarget(Node* target, bool paused);
    void push(TargetActions* ta, Action* action);
    void stopEntry(TargetActions* ta, Entry& e);
    void markDirty(TargetActions* ta);
    void sweep();
    void sweepSoon();

    std::vector<std::unique_ptr<TargetActions>> targets_;   // in order of first action
    std::unordered_map<const Node*, TargetActions*> index_;
    bool updating_ = false;
    bool sweeping_ = false;
    size_t unswept_ = 0;   // removals since the last sweep
    // A frame touches few of the targets: the sweep visits those with stopped entries or
    // a removal, and the end of an update those given actions during it. Targets left
    // empty stay in targets_, skipped, until they are a good part of it.
    std::vector<TargetActions*> dirty_;
    std::vector<TargetActions*> freshTargets_;
    size_t gone_ = 0;      // removed and empty targets still in targets_
};

} // namespace eng
