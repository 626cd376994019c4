#pragma once
// The game's one random generator is the system's 48-bit one (lrand48): seeded once
// at start-up here, drawn from everywhere else.

// Seeds it with the engine's time of day in seconds.
void initRandomGenerator();

// A uniform number in [0, 1) from the generator: lrand48() x 2^-31.
double uniformRandom();
