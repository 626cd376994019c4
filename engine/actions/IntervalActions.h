#pragma once
// The timed actions that change one property of a node: position, rotation, scale,
// opacity, colour, visibility. "To" actions end exactly on the value asked for; "By"
// actions read the node's value when they start, so a Repeat moves on from where the
// previous round ended.

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

// Waits; useful between the parts of a Sequence.
class DelayTime : public IntervalAction {
public:
    explicit DelayTime(float duration) : IntervalAction(duration) {}
    static DelayTime* create(float duration);
    void update(float) override {}
};

// Moves by a distance. Several MoveBy on one node add up: each carries along whatever
// else moved the node since its last step.
class MoveBy : public IntervalAction {
public:
    MoveBy(float duration, Vec2 delta) : IntervalAction(duration), delta_(delta) {}
    static MoveBy* create(float duration, Vec2 delta);
    void start(Node* target) override;
    void update(float progress) override;

protected:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

class MoveTo : public IntervalAction {
public:
    MoveTo(float duration, Vec2 to) : IntervalAction(duration), to_(to) {}
    static MoveTo* create(float duration, Vec2 to);
    void start(Node* target) override;
    void update(float progress) override;

private:
    Vec2 to_;
    Vec2 from_;
};

// Hops `jumps` times of `height` while travelling by `delta`.
class JumpBy : public IntervalAction {
public:
    JumpBy(float duration, Vec2 delta, float height, unsigned jumps)
        : IntervalAction(duration), delta_(delta), height_(height), jumps_(jumps) {}
    static JumpBy* create(float duration, Vec2 delta, float height, unsigned jumps);
    void start(Node* target) override;
    void update(float progress) override;

protected:
    Vec2 delta_;
    float height_;
    unsigned jumps_;
    Vec2 start_;
    Vec2 previous_;
};

class JumpTo : public JumpBy {
public:
    JumpTo(float duration, Vec2 to, float height, unsigned jumps) : JumpBy(duration, Vec2(), height, jumps), to_(to) {}
    static JumpTo* create(float duration, Vec2 to, float height, unsigned jumps);
    void start(Node* target) override;
    void update(float progress) override;

private:
    Vec2 to_;
};

// Turns the short way round (at most 180 degrees) and ends on the requested angle exactly.
class RotateTo : public IntervalAction {
public:
    RotateTo(float duration, float degrees) : IntervalAction(duration), to_(degrees) {}
    static RotateTo* create(float duration, float degrees);
    void start(Node* target) override;
    void update(float progress) override;

private:
    float to_;
    float from_ = 0;
    float via_ = 0;   // the target angle, shifted by whole turns to lie within 180 of the start
};

// Degrees clockwise; may be more than a full turn.
class RotateBy : public IntervalAction {
public:
    RotateBy(float duration, float degrees) : IntervalAction(duration), delta_(degrees) {}
    static RotateBy* create(float duration, float degrees);
    void start(Node* target) override;
    void update(float progress) override;

private:
    float delta_;
    float from_ = 0, to_ = 0;
};

class ScaleTo : public IntervalAction {
public:
    ScaleTo(float duration, float sx, float sy) : IntervalAction(duration), toX_(sx), toY_(sy) {}
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);
    void start(Node* target) override;
    void update(float progress) override;

protected:
    float toX_, toY_;
    float fromX_ = 1, fromY_ = 1;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    ScaleBy(float duration, float fx, float fy) : ScaleTo(duration, fx, fy), factorX_(fx), factorY_(fy) {}
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float fx, float fy);
    void start(Node* target) override;

private:
    float factorX_, factorY_;
};

class FadeTo : public IntervalAction {
public:
    FadeTo(float duration, uint8_t opacity) : IntervalAction(duration), to_(opacity) {}
    static FadeTo* create(float duration, uint8_t opacity);
    void start(Node* target) override;
    void update(float progress) override;

private:
    uint8_t to_;
    uint8_t from_ = 255;
};

// From the current opacity to fully opaque / fully transparent.
class FadeIn : public FadeTo {
public:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
    static FadeIn* create(float duration);
};

class FadeOut : public FadeTo {
public:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
    static FadeOut* create(float duration);
};

class TintTo : public IntervalAction {
public:
    TintTo(float duration, Color3B to) : IntervalAction(duration), to_(to) {}
    static TintTo* create(float duration, Color3B to);
    void start(Node* target) override;
    void update(float progress) override;

protected:
    Color3B to_;
    Color3B from_;
};

// Adds to each channel of the colour at start; the result is clamped to 0..255.
class TintBy : public TintTo {
public:
    TintBy(float duration, int dr, int dg, int db) : TintTo(duration, Color3B()), dr_(dr), dg_(dg), db_(db) {}
    static TintBy* create(float duration, int dr, int dg, int db);
    void start(Node* target) override;

private:
    int dr_, dg_, db_;
};

// Blinks `times` times, then leaves the node as visible as it was at start.
class Blink : public IntervalAction {
public:
    Blink(float duration, unsigned times) : IntervalAction(duration), times_(times) {}
    static Blink* create(float duration, unsigned times);
    void start(Node* target) override;
    void update(float progress) override;
    void stop() override;

private:
    unsigned times_;
    bool wasVisible_ = true;
};

} // namespace eng
