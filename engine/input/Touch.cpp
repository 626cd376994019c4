/*
 * All three locations start equal, so delta() is zero until moveTo() first shifts the current
 * location into previous.
 */
#include "engine/input/Touch.h"

namespace eng {

Touch::Touch(int id, Vec2 location, int64_t timestampMs)
    : id_(id), location_(location), previous_(location), start_(location), timestampMs_(timestampMs) {}

void Touch::moveTo(Vec2 location, int64_t timestampMs) {
    previous_ = location_;
    location_ = location;
    timestampMs_ = timestampMs;
}

} // namespace eng
