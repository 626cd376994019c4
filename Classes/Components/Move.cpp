/*
 * Helpers that turn and move nodes or compute angles, without any state of their own. Headings are
 * in degrees, with 0 pointing up and growing clockwise, so a step forward is (sin, cos) times the
 * distance. The pointTo and Track calls on a node change it directly, while the versions with an
 * out pointer just report the next angle and whether the target is reached.
 */
#include "Components/Move.h"

#include <algorithm>
#include <cmath>

#include "Game/Game.h"
#include "Map/GameMap.h"
#include "engine/scene/Node.h"

namespace {
float sinDeg(float degrees) { return std::sin(eng::degToRad(degrees)); }
float cosDeg(float degrees) { return std::cos(eng::degToRad(degrees)); }
// Into 0..360 with 360 itself kept.
float wrapKeep360(float a) {
    while (a < 0) a += 360;
    while (a > 360) a -= 360;
    return a;
}
// Into [0, 360).
float wrap(float a) {
    while (a < 0) a += 360;
    while (a >= 360) a -= 360;
    return a;
}
} // namespace

// (1, 1) gives 45 and (-1, 1) gives 315. Straight down, the division yields minus infinity, atan
// gives -90 and the result is 180. A zero vector has no direction, hence the fallback.
float Move::headingOf(const eng::Vec2& v, float fallback) {
    if (v.x == 0 && v.y == 0) return fallback;
    float c = eng::radToDeg(std::atan(v.y / v.x));
    return v.x >= 0 ? 90 - c : 270 - c;
}

// x and y are swapped for atan2 so that 0 is up; the result lies between -180 and 180.
float Move::signedAngleFromUp(const eng::Vec2& v) { return eng::radToDeg(std::atan2(v.x, v.y)); }

// rate is the share of the remaining angle turned per call, and 0 means face the target at once.
// The shorter way round is taken: from 350 towards 10 at rate 0.1, d is 340, turn is -2 and the
// node ends at 352.
void Move::pointTo(eng::Node* node, const eng::Vec2& target, float rate) {
    float f = node->rotation();
    float e = headingOf(target - node->position(), f);
    if (rate == 0) {
        node->setRotation(e);
        return;
    }
    float d = f - e;
    float turn;
    if (std::fabs(d) <= 180) turn = rate * d;
    else if (d > 180) turn = -rate * (360 - d);
    else turn = rate * (360 - (e - f));
    node->setRotation(wrapKeep360(f - turn));
}

void Move::Track(eng::Node* node, const eng::Vec2& target, float step, float omega) {
    eng::Vec2 p = node->position();
    float r = node->rotation();
    eng::Vec2 v = target - p;
    float length = v.length();
    // Behind (90 degrees or more off the facing direction): turn harder.
    if (length > 0 && v.dot(eng::Vec2(sinDeg(r), cosDeg(r))) <= 0) omega *= 1.2f;
    if (length < 32) {
        // Adds to the factor above: a target that is both close and behind gets 2.4 times the
        // rate.
        omega *= 2;
        if (length <= 20) {
            // The difference runs from 0 to 360, so the smaller of s and 360 - s is the real angle
            // off course.
            float s = wrap(signedAngleFromUp(v) - r);
            if (std::min(s, 360 - s) > 2) {
                // So near the target a forward step would overshoot it: turn on the spot.
                pointTo(node, target, omega);
                return;
            }
        }
    }
    pointTo(node, target, omega);
    // Read again after the turn, so the step follows the new heading.
    float turned = node->rotation();
    node->setPosition(p + eng::Vec2(sinDeg(turned), cosDeg(turned)) * step);
}

bool Move::pointTo(float current, const eng::Vec2& from, const eng::Vec2& to, float step, float* out) {
    return rotateTo(current, wrap(signedAngleFromUp(to - from)), step, out);
}

// Returns true once the angle is within 5 degrees, and then reports the target itself. Across
// zero, a shift by 360 keeps the comparison valid: from 350 to 10 with step 8 the result is -2,
// which is 12 away. Results may lie outside 0 to 360 and are wrapped on the next call.
bool Move::rotateTo(float current, float target, float step, float* out) {
    float t = wrap(target);
    float a = wrap(current);
    if (t == a) {
        if (out) *out = a;
        return true;
    }
    float stepped;
    if (t > a) stepped = t - a <= 180 ? a + step : a + 360 - step;
    else stepped = a - t <= 180 ? a - step : a - 360 + step;
    // A step is not cut at the target; callers turn a few degrees per update.
    if (std::fabs(stepped - t) <= 5) {
        if (out) *out = t;
        return true;
    }
    if (out) *out = stepped;
    return false;
}

// True means the point was moved onto the map; without a map it is left as it is.
bool Move::restrictWithinMap(eng::Vec2& point) {
    GameMap* map = gGame ? gGame->getMap() : nullptr;
    if (!map) return false;
    eng::Vec2 clamped(std::clamp(point.x, 0.0f, map->size.width), std::clamp(point.y, 0.0f, map->size.height));
    if (clamped == point) return false;
    point = clamped;
    return true;
}

// The heading from a to b: from the origin, (3, 3) gives 45, (3, -3) gives 135 and (-3, 3) gives
// 315. Equal points give 180.
float Move::calculateRotateDegree(const eng::Vec2& a, const eng::Vec2& b) {
    float t = eng::radToDeg(std::atan2(std::fabs(a.x - b.x), std::fabs(a.y - b.y)));
    if (b.y <= a.y) return a.x >= b.x ? t + 180 : 180 - t;
    return a.x <= b.x ? t : 360 - t;
}

void Move::moveDirectly(eng::Node* node, float dy) { node->setPosition(node->position() + eng::Vec2(0, dy)); }

void Move::moveBeeline(eng::Node* node, float distance, float angle) {
    // Angle 0 moves straight up and leaves the rotation untouched.
    if (angle == 0) {
        moveDirectly(node, distance);
        return;
    }
    node->setRotation(-angle);
    node->setPosition(node->position() + eng::Vec2(sinDeg(angle), cosDeg(angle)) * distance);
}

void Move::moveSlanting(eng::Node* node, float dy, float dx, float limit) {
    eng::Vec2 p = node->position() + eng::Vec2(0, dy);
    // Tests the new height: from 95 with dy 10 and limit 100, the sideways shift already applies
    // in this step.
    if (p.y > limit) p.x += dx;
    node->setPosition(p);
}

int Move::moveCircle(eng::Node* node, float, float radius, float angle, float cx, float cy) {
    node->setPosition(eng::Vec2(cx + radius * sinDeg(angle), cy + radius * cosDeg(angle)));
    // fmod keeps the sign, so fabs makes -30 count as 30. The result is 1 near the top of the
    // circle, -1 near the bottom and 0 at the sides.
    float m = std::fabs(std::fmod(angle, 360.0f));
    if (m < 60 || m > 300) return 1;
    if (m > 120 && m < 240) return -1;
    return 0;
}
