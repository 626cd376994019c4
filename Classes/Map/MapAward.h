#pragma once
// The reward parameters of a battle map, from which the judge computes the gems (and on
// endless maps the fragments) a battle wins.

#include <memory>

// Up to three pairs (seconds held, fragment count), read by the judge on endless maps.
struct FragmentReward {
    static constexpr int kMaxValues = 6;
    int values[kMaxValues] = {};
    int pairCount = 0;

    int secondsHeld(int pair) const { return values[pair * 2]; }
    int fragmentCount(int pair) const { return values[pair * 2 + 1]; }
};

struct MapAward {
    int kills = 0;
    int kill_base_award = 0;
    int kill_tune = 0;
    int losses = 0;
    int loss_base_award = 0;
    int loss_tune = 0;
    int clearance_time = 0;
    int time_base_award = 0;
    int time_tune = 0;
    std::unique_ptr<FragmentReward> fragments;   // null when the reward names none

    // The nine numbers to 0; the fragment record is kept.
    void reset();
};
