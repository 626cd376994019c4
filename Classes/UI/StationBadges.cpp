/*
 * Works out from the saved counts whether collections or achievements deserve a badge; the caller
 * does the drawing.
 */
#include "UI/StationBadges.h"

#include "GameObject/AchievementGalaxy.h"
#include "Model/Data.h"
#include "Model/MainInterfaceManager.h"
#include "engine/base/Log.h"

bool StationBadges::hasCompleteCollectionSet() {
    for (int set = 0; set < kCollectionSets; ++set) {
        bool complete = true;
        for (int k = 1; k <= 5 && complete; ++k) {
            int n = 0;
            // Set 0 covers ids 1 to 5 and set 26 covers 131 to 135; a count that cannot be read
            // makes the set incomplete.
            complete = gData.getCollectionNumber(set * 5 + k, n) && n >= 1;
        }
        if (complete) return true;
    }
    return false;
}

StationBadges::Achievements StationBadges::checkAchievements() {
    int counts[3] = {0, 0, 0};
    if (!gData.getHaveAchievementCount(counts[0], counts[1], counts[2])) return Achievements::Remove;
    int galaxy = 0;
    for (int g = 1; g <= 3 && !galaxy; ++g)
        if (counts[g - 1] >= 1) galaxy = g;
    if (!galaxy) return Achievements::Remove;
    AchievementGalaxy* page = gMainInterfaceManager.findAchievementGalaxy(galaxy);
    if (!page) {
        ENG_ASSERT(false, "Null AchievementGalaxy!");
        return Achievements::Keep;
    }
    if (page->havaExchangeAchievement()) return Achievements::Show;
    // Clearing lets a later call move on: with counts 2, 0, 1 it would examine galaxy 3 next.
    gData.clearHaveAchievementCount(galaxy);
    return Achievements::Keep;
}
