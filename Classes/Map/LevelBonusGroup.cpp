#include "Map/LevelBonusGroup.h"

#include "Map/MapAssert.h"

namespace {
const char* const kSource = "jni/../../Classes/Map/MapCondition";
}

void LevelBonusGroup::addBonus(LevelBonus* bonus) { addBonus(std::unique_ptr<LevelBonus>(bonus)); }

void LevelBonusGroup::addBonus(std::unique_ptr<LevelBonus> bonus) {
    if (!bonus) {
        MAP_ASSERT(kSource, false, "Add a null level bonus");
        return;
    }
    bonuses_.push_back(std::move(bonus));
}

LevelBonus* LevelBonusGroup::getBonusAt(int index) const {
    if (index < 0 || index >= getCount()) {
        MAP_ASSERT(kSource, false, "Level bonus index out of range");
        return nullptr;
    }
    return bonuses_[static_cast<size_t>(index)].get();
}
