#pragma once
// Saved tatter counts of a chosen set of tatter ids, copied for the fragment list.

#include <map>
#include <vector>

class FragsNum {
public:
    // 0 for an id that was not loaded or set.
    int getFragNum(int tatterId) const;
    void setFragNum(int tatterId, int n) { counts_[tatterId] = n; }
    // Sets each id to its saved count (0 when unreadable).
    void load(const std::vector<int>& tatterIds);
    void clear() { counts_.clear(); }

private:
    std::map<int, int> counts_;
};
