#pragma once
// The saved stage scores of one galaxy, copied for the stage list: medals 0 and above
// for a won stage, -1 for unlocked and not won; locked stages have no entry.

#include <vector>

class GalaxyData;

class MissionStagesStatus {
public:
    // Takes the galaxy's scores from the save, replacing those loaded before. False when
    // they could not be read (or with no galaxy).
    bool load(const GalaxyData* galaxy);
    // The score of the 1-based stage; -1 beyond the list. A stage outside the galaxy
    // logs "Invalid Stage Num".
    int getStageScore(int stage) const;
    // The number of entries: won stages and the unlocked one.
    int getLastClearedStage() const { return static_cast<int>(scores_.size()); }
    void clear() { scores_.clear(); }
    const GalaxyData* getGalaxy() const { return galaxy_; }

private:
    const GalaxyData* galaxy_ = nullptr;   // not owned
    std::vector<int> scores_;
};
