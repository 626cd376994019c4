/*
 * Copies one galaxy's saved stage scores, then answers stage lookups from that copy.
 */
#include "Model/MissionStagesStatus.h"

#include "Model/Data.h"
#include "Model/GalaxyData.h"
#include "engine/base/Log.h"

bool MissionStagesStatus::load(const GalaxyData* galaxy) {
    galaxy_ = galaxy;
    // Emptied before the null check, so a null galaxy leaves no old scores.
    scores_.clear();
    if (!galaxy) {
        ENG_ASSERT(false, "Null Galaxy");
        return false;
    }
    return gData.getMedalNumberOfMission(galaxy->number, scores_);
}

int MissionStagesStatus::getStageScore(int stage) const {
    if (stage < 1) {
        ENG_ASSERT(false, "Invalid Stage Num");
        return -1;
    }
    if (galaxy_ && stage > galaxy_->stages) ENG_ASSERT(false, "Invalid Stage Num");
    // With three entries, stage 3 reads index 2 and stage 4 gives -1.
    if (stage > static_cast<int>(scores_.size())) return -1;
    return scores_[static_cast<size_t>(stage - 1)];
}
