#include "Map/MapAward.h"

void MapAward::reset() {
    kills = kill_base_award = kill_tune = 0;
    losses = loss_base_award = loss_tune = 0;
    clearance_time = time_base_award = time_tune = 0;
}
