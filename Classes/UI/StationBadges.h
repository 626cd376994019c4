#pragma once
// The "new" rules the carousel and the status bar share: a collection set ready to be
// exchanged, and completed achievements waiting to be claimed.

class StationBadges {
public:
    // The articles come in 27 sets of five consecutive ids, 1-5 to 131-135; a set is
    // complete when each of its articles has been collected at least once.
    static constexpr int kCollectionSets = 27;
    static bool hasCompleteCollectionSet();

    enum class Achievements { Remove, Show, Keep };
    // Remove: nothing unseen (or the counts cannot be read). Otherwise the first of the
    // achievement galaxies 1 to 3 with an unseen completion is examined: Show when it has
    // something to claim; else its count is cleared and the badge is left as it is (Keep).
    static Achievements checkAchievements();
};
