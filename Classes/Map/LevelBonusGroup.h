#pragma once
// The level bonuses of one battle map, in the map file's order. The medal panel and the
// judge read them by position: 0 the base (Ruin), 1 the time, 2 the kills or losses.

#include <memory>
#include <vector>

#include "Map/LevelBonus.h"

class LevelBonusGroup {
public:
    // Takes the bonus; a null one is logged and nothing is added.
    void addBonus(LevelBonus* bonus);
    void addBonus(std::unique_ptr<LevelBonus> bonus);
    // 0-based; out of range is logged and gives null.
    LevelBonus* getBonusAt(int index) const;
    int getCount() const { return static_cast<int>(bonuses_.size()); }
    void removeAllBonus() { bonuses_.clear(); }

private:
    std::vector<std::unique_ptr<LevelBonus>> bonuses_;
};
