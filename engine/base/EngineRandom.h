#pragma once
// The engine's own random numbers (particle spread and the like). They are kept apart
// from the game's generator so that effects on screen never shift the game's draws,
// and seeded so that a run can be repeated. Main thread only.

#include <cstdint>
#include <random>

namespace eng {

class EngineRandom {
public:
    static constexpr uint32_t kDefaultSeed = 20240601u;

    explicit EngineRandom(uint32_t seed = kDefaultSeed) : gen_(seed) {}
    // The generator the engine's nodes draw from.
    static EngineRandom& shared();

    void seed(uint32_t s) { gen_.seed(s); }
    uint32_t next() { return static_cast<uint32_t>(gen_()); }
    // Scaled by hand rather than through a std distribution, whose results differ
    // between standard libraries; the same seed gives the same effects everywhere.
    float uniform() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }   // [0, 1)
    float symmetric() { return uniform() * 2.0f - 1.0f; }                                 // [-1, 1)

private:
    std::mt19937 gen_;
};

} // namespace eng
