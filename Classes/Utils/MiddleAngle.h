#pragma once
// The angle between two headings is not used by the battle: this gives 0 whatever the
// headings. Nothing calls it.

float getMiddleAngle(float a, float b);
