#pragma once
// atoi and atol for texts that come from the save or from data files: the same reading
// (leading spaces, an optional sign, the digits up to the first other character, 0 when
// there are none), but a number out of range gives the nearest end of the range instead
// of undefined behaviour.

int clampedAtoi(const char* text);
long clampedAtol(const char* text);
