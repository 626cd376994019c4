#pragma once
// The battle clock: whole minutes and seconds of battle time plus the fraction of the
// current second. The battle world ticks it last in every running frame and reports the
// time (event 1) once in every frame in which at least one whole second passed.

class TimeFlow {
public:
    // Adds t seconds of battle time; true when at least one whole second passed, so the
    // world reports the time once for this tick.
    bool tick(float t);
    void reset();

    int getMinutes() const { return minutes_; }
    int getSeconds() const { return seconds_; }
    float getFraction() const { return fraction_; }
    // minutes x 60 + seconds + fraction.
    float getTime() const;
    // minutes x 60 + seconds, the fraction dropped.
    int getWholeSeconds() const { return minutes_ * 60 + seconds_; }
    void set(int minutes, int seconds, float fraction);   // tests

private:
    int minutes_ = 0;
    int seconds_ = 0;        // 0..59
    float fraction_ = 0;     // 0 <= fraction < 1
};
