/*
 * Stubs that ignore their arguments: a value set here reads back as zero.
 */
#include "Utils/SafeValues.h"

int SafeValues::getSafeInt(int) { return 0; }
float SafeValues::getSafeFloat(int) { return 0.0f; }
int SafeValues::getSafeValue(int) { return 0; }
void SafeValues::setSafeInt(int, int) {}
void SafeValues::setSafeFloat(int, float) {}
