/*
 * Does nothing on update and leaves its state unchanged.
 */
#include "GameObject/FActions/FActionPatrol.h"

int FActionPatrol::update(float) { return state_; }
