/*
 * Carries elapsed time from the fraction into seconds and from seconds into minutes.
 */
#include "Game/TimeFlow.h"

bool TimeFlow::tick(float t) {
    fraction_ += t;
    if (fraction_ < 1) return false;
    // A long step can pass several seconds: 0.75 plus 2.5 is 3.25, so three are carried and 0.25
    // stays.
    while (fraction_ >= 1) {
        fraction_ -= 1;
        seconds_ += 1;
        if (seconds_ == 60) {
            seconds_ = 0;
            minutes_ += 1;
        }
    }
    return true;
}

void TimeFlow::reset() {
    minutes_ = 0;
    seconds_ = 0;
    fraction_ = 0;
}

float TimeFlow::getTime() const { return static_cast<float>(minutes_ * 60 + seconds_) + fraction_; }

void TimeFlow::set(int minutes, int seconds, float fraction) {
    minutes_ = minutes;
    seconds_ = seconds;
    fraction_ = fraction;
}
