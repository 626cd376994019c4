/*
 * Copies saved tatter counts into a map, so later changes to the save appear only after another
 * load.
 */
#include "Model/FragsNum.h"

#include "Model/Data.h"

int FragsNum::getFragNum(int tatterId) const {
    auto it = counts_.find(tatterId);
    return it == counts_.end() ? 0 : it->second;
}

void FragsNum::load(const std::vector<int>& tatterIds) {
    for (int id : tatterIds) {
        int n = 0;
        gData.getTatterNumber(id, n);
        setFragNum(id, n);
    }
}
