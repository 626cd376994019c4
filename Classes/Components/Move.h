#pragma once
// Steering on scene nodes and angles, shared by every moving thing of the battle.
// Angles are degrees; heading 0 points up (+y) and headings grow clockwise, so a node with
// rotation r faces (sin r, cos r). The map is (0, 0) to the battle map's size.

#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

class Move {
public:
    // Turns the node towards the target by the fraction omega of the remaining angle
    // (more when near or behind) and moves it forward by step; very near and off-line it
    // only turns. omega is a fraction per call, above 0.
    static void Track(eng::Node* node, const eng::Vec2& target, float step, float omega);
    // Rate 0: onto the target; otherwise by the fraction rate of the shortest difference.
    static void pointTo(eng::Node* node, const eng::Vec2& target, float rate);
    // One turning step of at most `step` degrees towards from -> to: true and the exact
    // direction when within 5 degrees afterwards, else false and the stepped angle.
    static bool pointTo(float current, const eng::Vec2& from, const eng::Vec2& to, float step, float* out);
    static bool rotateTo(float current, float target, float step, float* out);
    // Clamps into (0, 0)..(map width, map height); true when it changed the point.
    static bool restrictWithinMap(eng::Vec2& point);
    static float calculateRotateDegree(const eng::Vec2& a, const eng::Vec2& b);
    static void moveDirectly(eng::Node* node, float dy);
    static void moveBeeline(eng::Node* node, float distance, float angle);
    static void moveSlanting(eng::Node* node, float dy, float dx, float limit);
    static int moveCircle(eng::Node* node, float unused, float radius, float angle, float cx, float cy);

    // The heading of the vector, 90 - atan(dy/dx) or 270 - atan(dy/dx); the zero vector
    // keeps `fallback` (its heading is undefined).
    static float headingOf(const eng::Vec2& v, float fallback);
    // The signed angle from up to v, clockwise positive, in (-180, 180].
    static float signedAngleFromUp(const eng::Vec2& v);
};
