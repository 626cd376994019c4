#pragma once
// One finger on the screen from began to ended or cancelled, in design points (y up).
// Handlers that keep a touch past a callback retain it.

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace eng {

class Touch : public Object {
public:
    Touch(int id, Vec2 location, int64_t timestampMs);

    int id() const { return id_; }
    Vec2 location() const { return location_; }
    Vec2 previousLocation() const { return previous_; }
    Vec2 startLocation() const { return start_; }
    Vec2 delta() const { return location_ - previous_; }
    int64_t timestampMs() const { return timestampMs_; }   // of the latest event

    // The dispatcher moves the touch on each event; the old location becomes previous.
    void moveTo(Vec2 location, int64_t timestampMs);

private:
    int id_;
    Vec2 location_, previous_, start_;
    int64_t timestampMs_;
};

} // namespace eng
