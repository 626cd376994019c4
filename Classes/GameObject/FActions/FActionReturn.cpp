/*
 * Reports the stored state on update and leaves the fighter untouched.
 */
#include "GameObject/FActions/FActionReturn.h"

int FActionReturn::update(float) { return state_; }
