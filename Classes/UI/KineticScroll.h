#pragma once
// The vertical drag and fling of a list node whose y runs from 0 to a top offset, as the
// station's long lists scroll: past either end the drag only creeps, a quick release
// flings the list on, and a list left past an end springs back a quarter of the way each
// frame. The owner decides which touches count and forwards them, and runs step() once
// a frame while the list moves.
//
// Swipes are timed on the process clock (eng::Clock::processTicks) in units of 200
// ticks; velocities are in design units per frame.

#include <ctime>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

class KineticScroll {
public:
    static constexpr float kTapDistance = 15;      // a release this close to the start is a tap
    static constexpr long kClockUnit = 200;
    static constexpr long kMaxFlingTime = 699;     // slower swipes do not fling
    static constexpr float kFlingGain = 100 * 0.8f;
    static constexpr float kFriction = 0.85f;      // per frame
    static constexpr float kStopSpeed = 0.5f;
    static constexpr float kSpring = 0.26f;        // of the overshoot, per frame
    static constexpr float kSnap = 0.5f;           // an overshoot this small ends the spring
    static constexpr float kCreep = 1136;          // drag resistance past an end

    enum class Release {
        Tap,       // inside the range, moved at most kTapDistance
        Fling,     // inside the range; the list glides on
        Still,     // inside the range, too slow to fling
        Outside,   // past an end; the list must spring back
    };

    void setList(eng::Node* list) { list_ = list; }   // not retained: the owner holds it
    eng::Node* list() const { return list_; }
    void setMaxY(float maxY) { maxY_ = maxY; }
    float maxY() const { return maxY_; }
    float velocity() const { return velocity_; }
    void stop() { velocity_ = 0; }

    bool inRange() const;          // the list's y lies within [0, maxY]
    bool listAboveScreenBottom() const;   // its world y is above 0

    // The touch that starts a drag, where it moves, and where it is let go. A release
    // that flings sets the velocity; the others leave it.
    void begin(eng::Vec2 touch);
    void move(eng::Vec2 touch);
    Release end(eng::Vec2 touch);
    eng::Vec2 startPoint() const { return start_; }

    // One frame of glide or spring-back; false when the list has come to rest.
    bool step();

private:
    eng::Node* list_ = nullptr;
    float maxY_ = 0;
    float velocity_ = 0;
    eng::Vec2 start_;
    float grabOffset_ = 0;
    std::clock_t startClock_ = 0;
};
