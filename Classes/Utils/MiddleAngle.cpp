/*
 * Gives 0 for each pair of headings, without reading them.
 */
#include "Utils/MiddleAngle.h"

float getMiddleAngle(float, float) { return 0; }
