#pragma once
// Base of everything a node can run over time. An action is run on one node at a
// time; composite actions restart their parts with start() as they go.

#include "engine/base/Object.h"

namespace eng {

class Node;

// Times are compared with this slack so that a duration made of frames ends on the
// frame it should despite float sums (12 frames of 1/30 s end a 0.4 s action).
constexpr double kTimeEpsilon = 1e-6;

class Action : public Object {
public:
    static constexpr int kInvalidTag = -1;

    virtual void start(Node* target);      // binds the target and resets progress
    virtual void stop();                   // the manager calls it when the action ends or is stopped
    virtual void step(float dt) = 0;       // advances by dt seconds
    virtual bool isDone() const = 0;

    Node* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;

private:
    int tag_ = kInvalidTag;
};

// An action with a known length. update(progress) receives 0..1.
class FiniteAction : public Action {
public:
    float duration() const { return duration_; }
    virtual void update(float progress) = 0;

protected:
    explicit FiniteAction(float duration) : duration_(duration) {}
    float duration_;
};

// Stepped by time: progress = elapsed / duration, clamped to 1 at the end.
class IntervalAction : public FiniteAction {
public:
    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double elapsed() const { return elapsed_; }

protected:
    explicit IntervalAction(float duration) : FiniteAction(duration) {}
    double elapsed_ = 0;
};

// Does its work once, on its first step.
class InstantAction : public FiniteAction {
public:
    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    InstantAction() : FiniteAction(0) {}
    bool done_ = false;
};

} // namespace eng
