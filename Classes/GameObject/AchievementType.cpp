/*
 * Moves an achievement's exchanged flag and progress between memory and the save. setExchange
 * comes first, since saves are addressed by id and galaxy page and it supplies the page. After
 * that, progress below the target stays in memory as dirty until saveCurrentProgressToDB, while
 * reaching the target writes at once.
 */
#include "GameObject/AchievementType.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "Model/Data.h"
#include "engine/base/Log.h"

namespace {

// Maps a fragment id to its position in kFragmentIds, which is also its place in the amounts
// array: 200 gives 2, and an unlisted id gives -1.
int fragmentSlot(int fragmentId) {
    const auto& ids = AchievementType::kFragmentIds;
    auto it = std::find(ids.begin(), ids.end(), fragmentId);
    return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

} // namespace

// The id, kind and target must be set beforehand: the id addresses the record, a claim copies the
// target, and a new record's starting progress depends on the kind.
void AchievementType::setExchange(int galaxyIndex, int haveDone) {
    eng::log("[AchievementType::setExchange] galaxyIndex = %d, and exchange=%d", galaxyIndex, haveDone);
    galaxyIndex_ = galaxyIndex;
    bound_ = true;
    if (haveDone > 0) {
        exchanged_ = 1;
        progress_ = target_;
        gData.setAchievementType(id_, galaxyIndex_, exchanged_, progress_);
        dirty_ = false;
        return;
    }
    std::vector<int> saved;
    // A record with fewer than two values is treated as missing and started anew.
    if (gData.getAchievementType(id_, galaxyIndex_, saved) && saved.size() >= 2) {
        exchanged_ = saved[0];
        progress_ = saved[1];
        eng::log("[AchievementType::setExchange] isExchange = %d, and currentProgress=%d", exchanged_, progress_);
        dirty_ = false;
        return;
    }
    exchanged_ = 0;
    progress_ = kind_ == 0 ? kStartGems : kind_ == 1 ? kStartDiamonds : 0;
    gData.setAchievementType(id_, galaxyIndex_, exchanged_, progress_);
    dirty_ = false;
}

void AchievementType::setCurrentProgress(int n) {
    // Added in 64 bits and clamped, so a huge n cannot overflow int. With progress 95, target 100
    // and n 10, the sum 105 is then cut to 100.
    long long sum = static_cast<long long>(progress_) + n;
    progress_ = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
    dirty_ = true;
    if (progress_ >= target_) {
        progress_ = target_;
        gData.setAchievementType(id_, galaxyIndex_, exchanged_, progress_);
        dirty_ = false;
        gData.addHaveAchievementCount(galaxyIndex_);
    }
}

bool AchievementType::saveCurrentProgressToDB() {
    bool ok = gData.setAchievementType(id_, galaxyIndex_, exchanged_, progress_);
    dirty_ = false;
    return ok;
}

int AchievementType::getFragmentAmount(int fragmentId) const {
    int slot = fragmentSlot(fragmentId);
    return slot < 0 ? 0 : fragmentAmounts_[static_cast<size_t>(slot)];
}

bool AchievementType::setFragmentAmount(int fragmentId, int amount) {
    int slot = fragmentSlot(fragmentId);
    if (slot < 0) return false;
    fragmentAmounts_[static_cast<size_t>(slot)] = amount;
    fragmentRewardId_ = fragmentId;
    return true;
}
