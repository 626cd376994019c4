/*
 * Turns the counts of one battle into gems, bonus payments and, on endless maps, a fragment
 * reward. A run starts with reset, other code then raises the public counters and sets won and
 * battleTime, and calcAwards reads them, so it has to come last. It clears the old results and
 * takes one of three paths: finite won, finite lost or endless. The winning path also asks
 * ConditionExam, which reads the same counters back through the pointer the constructor registers.
 */
#include "Game/GameJudge.h"

#include <cmath>
#include <cstdlib>

#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "Map/GameMap.h"
#include "Model/Data.h"
#include "Model/GalaxyData.h"
#include "Model/GalaxyManager.h"
#include "engine/base/Log.h"

GameJudge* gGameJudge = nullptr;

namespace {
using battle::kGameSource;

constexpr int kEndlessMinSeconds = 120;   // an endless run shorter than this earns no gems
}

GameJudge::GameJudge() { ConditionExam::setCounters(this); }

GameJudge::~GameJudge() {
    // Clears the registration only while it still points here, so a judge made later keeps its
    // own.
    if (ConditionExam::getCounters() == this) ConditionExam::setCounters(nullptr);
}

void GameJudge::reset() {
    kills = 0;
    losses = 0;
    unitsJoined = 0;
    battleTime = 0;
    won = false;
    timeAward = killAward = lossAward = 0;
    bonus1 = bonus2 = bonus3 = 0;
    gems = 0;
    replay = 0;
    GameMap* map = gGame ? gGame->getMap() : nullptr;
    if (!map) return;
    int galaxy = gGame->getGalaxy() ? gGame->getGalaxy()->number : map->galaxy;
    // Read once per run: replay keeps this answer until the next reset, so a score saved later
    // does not change this run's award.
    int score = gData.getStageScore(galaxy, map->stage);
    // A score that cannot be read counts as none.
    replay = score >= 1 && score != Data::kStageUnreadable ? 1 : 0;
}

int GameJudge::getMedalResult() const {
    if (!won) return 0;
    return (bonus1 >= 1) + (bonus2 >= 1) + (bonus3 >= 1);
}

void GameJudge::calcAwards(GameMap* map) {
    timeAward = killAward = lossAward = 0;
    bonus1 = bonus2 = bonus3 = 0;
    gems = 0;
    // A restarted run on the same judge must not show the last run's bonus.
    endlessBonus = 0;
    BATTLE_ASSERT(kGameSource, map && map->getAward(), "");
    if (!map || !map->getAward()) return;
    if (map->isFinite()) {
        if (won) finiteWon(map);
        else finiteLost(map);
    } else if (map->isEndless()) {
        endless(map);
    }
}

// Reduces the awards for repeating a stage behind the furthest cleared one, counted in finite
// stages. With furthest 5 and here 3 the factor is 1 - 3 * 0.1 = 0.7. It never falls below 0.1,
// and from the furthest stage on it is 1.
float GameJudge::replayFactor(GameMap* map) const {
    if (!replay || !gGalaxyManager) return 1;
    int galaxy = map->galaxy;
    int stage = 0;
    gData.getLastClearedStage(galaxy, stage);
    int furthest = gGalaxyManager->getFiniteStagesUpto(galaxy, stage);
    int here = gGalaxyManager->getFiniteStagesUpto(map->galaxy, map->stage);
    if (here >= furthest) return 1;
    float factor = 1 - (furthest - here + 1) * 0.1f;
    return factor < 0.1f ? 0.1f : factor;
}

void GameJudge::finiteWon(GameMap* map) {
    const MapAward& a = *map->getAward();
    int k = static_cast<int>(kills);
    int l = static_cast<int>(losses);
    timeAward = a.time_base_award;
    // Finishing early pays per second saved: base 50, tune 2, clearance 120 and time 100 give 50 +
    // 2 * 20 = 90.
    if (battleTime <= a.clearance_time) timeAward += a.time_tune * (a.clearance_time - battleTime);
    killAward = a.kill_base_award;
    if (k > a.kills) killAward += a.kill_tune * (k - a.kills);
    if (k == 0) killAward = 0;
    // Only a player who built something beyond the initial collectors earns the loss award.
    if (unitsJoined != map->init_collect) {
        lossAward = a.loss_base_award;
        if (l < a.losses) lossAward += a.loss_tune * (a.losses - l);
    }
    float w = replayFactor(map);
    if (w != 1) {
        if (timeAward > 0) timeAward = static_cast<int>(timeAward * w);
        if (killAward > 0) killAward = static_cast<int>(killAward * w);
        if (lossAward > 0) lossAward = static_cast<int>(lossAward * w);
    }
    int base = timeAward + killAward + lossAward;
    gems = base;

    LevelBonusGroup* group = map->getLevelBonuses();
    if (!group) return;
    int* paid[3] = {&bonus1, &bonus2, &bonus3};
    for (int i = 0; i < 3; ++i) {
        LevelBonus* bonus = group->getBonusAt(i);
        if (!bonus) continue;
        if (!ConditionExam::testCondition(&bonus->condition, *this)) continue;
        if (bonus->name != LevelBonus::kAwardGem) continue;
        // The percentage is taken from the base after the replay cut and not from gems, so bonuses
        // do not compound: 10 per cent of 255 pays 25.
        int pay = bonus->unit == LevelBonus::kUnitPercent ? static_cast<int>(base * bonus->amount * 0.01f)
                                                           : bonus->amount;
        *paid[i] = pay;
        gems += pay;
    }
}

void GameJudge::finiteLost(GameMap* map) {
    const MapAward& a = *map->getAward();
    // Halved after the product: 35 seconds away from the clearance time at tune 3 gives 105 / 2 =
    // 52. The replay factor and the level bonuses play no part in a loss.
    timeAward = std::abs(a.clearance_time - battleTime) * a.time_tune / 2;
    killAward = static_cast<int>(kills) * a.kill_tune / 2;
    gems = timeAward + killAward;
}

void GameJudge::endless(GameMap* map) {
    const MapAward& a = *map->getAward();
    int t = battleTime;
    int c = a.clearance_time;
    int k = static_cast<int>(kills);
    int l = static_cast<int>(losses);
    if (unitsJoined != map->init_collect && t > kEndlessMinSeconds) {
        timeAward = a.time_base_award;
        killAward = a.kill_base_award;
        lossAward = a.loss_base_award;
        if (t < c) {
            // Whole tens of seconds short cut the three base awards: c 300 and t 265 give tens 3
            // and p 70. Less than ten seconds short costs nothing.
            int tens = (c - t) / 10;
            int p = 100 - 10 * tens;
            if (tens != 0 && p > 0) {
                timeAward = p * timeAward / 100;
                killAward = p * killAward / 100;
                lossAward = p * lossAward / 100;
            }
        } else {
            timeAward = a.time_base_award + (t - c) * a.time_tune;
        }
        // Added after the cut, so the extras for kills and spared losses are paid in full.
        if (k > a.kills) killAward += (k - a.kills) * a.kill_tune;
        if (l < a.losses) lossAward += (a.losses - l) * a.loss_tune;
        gems = timeAward + killAward + lossAward;
        if (gems > 0) {
            endlessBonus = 0;
            if (t > c) {
                // A missing clearance time or kill target adds nothing.
                float T = c != 0 ? (1.0f / c) * 0.0016666668f : 0;
                float K = a.kills != 0 ? (1.0f / a.kills) * 0.03f : 0;
                eng::log("T %f K %f", T, K);
                // With c 300, t 600, a target of 100 and 250 kills the sum is 0.0033 + 0.075;
                // times 300 that is 23.5, kept as 23, and 1010 gems become 1242.
                endlessBonus = static_cast<float>(static_cast<int>((t * T + k * K) * 100 * 3));
                if (endlessBonus > 0) gems = static_cast<int>(gems * (endlessBonus * 0.01f + 1));
            }
        }
    }
    endlessFragments(map);
}

void GameJudge::endlessFragments(GameMap* map) {
    const FragmentReward* reward = map->getAward()->fragments.get();
    GalaxyData* galaxy = gGalaxyManager ? gGalaxyManager->findGalaxyData(map->galaxy) : nullptr;
    const EndlessConfig* config = galaxy && galaxy->endless ? &*galaxy->endless : nullptr;
    // On this way out fragmentId keeps its old value, so a reader has to look at fragmentCount
    // first.
    if (!reward || reward->pairCount <= 0 || !config || config->drops.empty() ||
        battleTime < reward->secondsHeld(0)) {
        fragmentCount = 0;
        return;
    }
    int pair = 0;
    // The last step reached wins, which relies on ascending steps: 60, 120 and 180 seconds with a
    // battle of 130 give pair 1.
    for (int i = 0; i < reward->pairCount; ++i)
        if (reward->secondsHeld(i) <= battleTime) pair = i;
    size_t n = config->drops.size();
    // The last entry is never drawn, as the drop table has always been read.
    size_t pick = n >= 2 ? static_cast<size_t>(lrand48()) % (n - 1) : 0;
    fragmentId = config->drops[pick].tatterId;
    fragmentCount = reward->fragmentCount(pair);
}
