#pragma once
// Counts what happens in a battle (kills, own losses, own units that joined, battle time,
// whether the enemy base fell) and at game over turns the counts and the map's award
// parameters and level bonuses into the gem award, the medal result and, on endless maps,
// a fragment reward. The level-bonus conditions read its counters while it lives. Made by
// the scene director, reset by every battle start; the result window reads it. Main
// thread only.

#include "Map/ConditionExam.h"

class GameMap;

class GameJudge : public ConditionCounters {
public:
    GameJudge();    // the conditions' counters from now on
    ~GameJudge() override;
    GameJudge(const GameJudge&) = delete;
    GameJudge& operator=(const GameJudge&) = delete;

    void reset();
    void onUnitJoinBattle() { ++unitsJoined; }
    void calcAwards(GameMap* map);
    // 0 unless won; otherwise how many of the three bonus payments are at least 1.
    int getMedalResult() const;

    // What the level-bonus conditions read.
    int getKillCount() const override { return static_cast<int>(kills); }
    int getLossCount() const override { return static_cast<int>(losses); }
    int getBattleSeconds() const override { return battleTime; }
    bool isEnemyBaseDestroyed() const override { return won; }

    unsigned kills = 0;          // enemy fighters and giants killed
    unsigned losses = 0;         // own fighters lost that had never been turned
    int unitsJoined = 0;         // own fighters registered in this run
    bool won = false;
    int battleTime = 0;          // whole seconds at game over
    int timeAward = 0;
    int killAward = 0;
    int lossAward = 0;
    int bonus1 = 0, bonus2 = 0, bonus3 = 0;   // gems paid by level bonuses 1..3
    int gems = 0;
    int replay = 0;              // 1 when the stage had a saved score of at least 1
    int fragmentId = -1;
    int fragmentCount = 0;
    float endlessBonus = 0;      // per cent, a whole number

private:
    void finiteWon(GameMap* map);
    void finiteLost(GameMap* map);
    void endless(GameMap* map);
    void endlessFragments(GameMap* map);
    float replayFactor(GameMap* map) const;
};

extern GameJudge* gGameJudge;
