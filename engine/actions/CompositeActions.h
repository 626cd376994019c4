#pragma once
// Actions made of other actions: one after another, side by side, repeated. Parts are
// driven by time in seconds rather than by progress, so a part that ends mid-frame hands
// the rest of the frame to the next one and long chains still end on the right frame.

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace eng {

class CompositeAction;

namespace detail {
// One part of a composite action and where it is in its own run.
struct ActionPart {
    enum class State { Idle, Running, Done };
    Retained<FiniteAction> action;
    CompositeAction* composite = nullptr;   // a composite part is driven by time, not progress
    double length = 0;                      // seconds, exact for composite parts
    double begin = 0;                       // offset within a Sequence
    State state = State::Idle;
};
} // namespace detail

class CompositeAction : public IntervalAction {
public:
    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    // Under an ease: progress 1 is the end, anything else a point in time (outside 0..1 too).
    void update(float progress) override;
    void stop() override;

    // Brings the parts to `time` seconds after the start; `end` finishes every part.
    virtual void advanceTo(double time, bool end) = 0;
    double totalDuration() const { return total_; }

protected:
    explicit CompositeAction(double total);
    virtual std::vector<detail::ActionPart*> parts() = 0;

    double total_;
    // Counts starts and stops: a part's callback that stops or restarts this action
    // changes it, and the running advance must then return at once.
    unsigned run_ = 0;
};

// Runs its parts one after another; its length is their sum. Instant parts act on the
// frame in which the time reaches them, exactly once.
class Sequence : public CompositeAction {
public:
    explicit Sequence(const std::vector<FiniteAction*>& parts);
    // Null when a part is null (logged).
    static Sequence* create(std::initializer_list<FiniteAction*> parts);
    static Sequence* create(const std::vector<FiniteAction*>& parts);
    void start(Node* target) override;
    void advanceTo(double time, bool end) override;

protected:
    std::vector<detail::ActionPart*> parts() override;

private:
    std::vector<detail::ActionPart> parts_;
    size_t current_ = 0;
};

// Runs its parts side by side; its length is the longest part's.
class Spawn : public CompositeAction {
public:
    explicit Spawn(const std::vector<FiniteAction*>& parts);
    static Spawn* create(std::initializer_list<FiniteAction*> parts);
    static Spawn* create(const std::vector<FiniteAction*>& parts);
    void start(Node* target) override;
    void advanceTo(double time, bool end) override;

protected:
    std::vector<detail::ActionPart*> parts() override;

private:
    std::vector<detail::ActionPart> parts_;
};

// Runs an action `times` times in a row, restarting it each round so "By" actions go on
// from where the previous round ended.
class Repeat : public CompositeAction {
public:
    Repeat(FiniteAction* action, unsigned times);
    static Repeat* create(FiniteAction* action, unsigned times);   // null when action is null
    void start(Node* target) override;
    void advanceTo(double time, bool end) override;
    unsigned times() const { return times_; }

protected:
    std::vector<detail::ActionPart*> parts() override;

private:
    detail::ActionPart part_;
    unsigned times_;
    unsigned round_ = 0;
};

// Runs an action again and again; it is never done. Stopping it stops the inner action.
// An instant inner action runs once a frame.
class RepeatForever : public Action {
public:
    explicit RepeatForever(FiniteAction* action);
    static RepeatForever* create(FiniteAction* action);            // null when action is null
    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    FiniteAction* inner() const { return part_.action.get(); }

private:
    detail::ActionPart part_;
    double time_ = 0;   // into the current round
    unsigned run_ = 0;
};

} // namespace eng
