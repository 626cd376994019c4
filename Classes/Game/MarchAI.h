#pragma once
// The enemy wave AI: when the enemy sends fighters and how many. Finite maps get waves
// that grow with the wave number and the map's strength, an earlier wave when the own
// side presses the enemy station, and the boss or the giant once; endless maps walk the
// map's fighter list from weak to strong with shrinking gaps, bursts and, after 15
// minutes, tougher attackers. Owned by the battle world, made at each load, reset at each
// start, updated only while the battle runs. All randomness through lrand48.

#include <memory>
#include <vector>

class FighterType;
struct FighterLevel;
struct SAIArgument;

class MarchAI {
public:
    // One attacker type of the map's fighter list.
    struct Unit {
        FighterType* type = nullptr;     // owned by the fighter registry
        FighterLevel* level = nullptr;   // the type's level at the map's level
        int levelNumber = 1;             // the map's level for it
        int spawned = 0;                 // how many of it this run has sent
    };

    MarchAI() = default;
    virtual ~MarchAI();
    MarchAI(const MarchAI&) = delete;
    MarchAI& operator=(const MarchAI&) = delete;

    // From the battle world's map: its fighters of class 1 or 2, in map order; then reset().
    void initWithMap();
    void reset();
    // dt is the frame's speed-scaled time.
    void update(float dt);
    void finiteAI(float dt);
    void endlessAI(float dt);
    // More than 4 own killers within 200 of the enemy station and fewer than 10 enemy
    // killers alive. The argument is not used.
    bool emergencyCheck(const SAIArgument* arg);

    // Read by the world when it registers an enemy attacker (per cent).
    int getHpGrowth() const { return hpGrowth_; }
    int getAttackGrowth() const { return attackGrowth_; }

    const std::vector<Unit>& units() const { return units_; }
    int getWave() const { return wave_; }
    float getNextWaveTime() const { return nextWaveTime_; }
    float getLastWaveTime() const { return lastWaveTime_; }
    bool isBossSent() const { return bossSent_; }
    int getSpawnIndex() const { return spawnIndex_; }
    int getWavesLeft() const { return wavesLeft_; }
    bool isBurstMode() const { return burstMode_; }
    int getBurstWavesLeft() const { return burstWavesLeft_; }
    float getNextBurstTime() const { return nextBurstTime_; }
    int getEmergencyCount() const { return emergencyCount_; }
    bool isEmergencyPending() const { return emergencyPending_; }

protected:
    // What the AI has the battle world do; tests record them instead.
    virtual void createEnemy(const char* typeName, int level);
    virtual void launchGiant();

private:
    friend class GameTestAccess;

    static int waveSize(int limit);
    void sendFiniteWave(float strength);
    void sendBoss();
    void emergency(float dt);
    float endlessGap(float t);

    std::vector<Unit> units_;
    long unitCount_ = 0;
    int wave_ = 0;
    int wavesLeft_ = 0;          // endless: waves left at the spawn index
    int spawnIndex_ = 0;         // endless
    float lastWaveTime_ = 0;     // seconds
    float nextWaveTime_ = 0;     // seconds
    int emergencyCount_ = 0;
    float emergencyCountdown_ = 0;
    bool bossSent_ = false;
    bool emergencyPending_ = false;
    bool burstMode_ = false;     // endless
    int burstWavesLeft_ = 0;
    float nextBurstTime_ = 0;
    int hpGrowth_ = 0;           // per cent
    int attackGrowth_ = 0;       // per cent
};
