/*
 * Reports the stored state on update; no warp is performed here.
 */
#include "GameObject/FActions/FActionWarp.h"

int FActionWarp::update(float) { return state_; }
