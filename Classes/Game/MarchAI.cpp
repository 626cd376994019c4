/*
 * Decides on every update whether an enemy wave is due, then picks its fighters and sets the time
 * of the next one. initWithMap() copies the attackers out of the map's fighter list and calls
 * reset(), which arms the timers; update() then takes the finite or the endless path. Both paths
 * meet in nextWaveTime_, in seconds of game time, while the map's intervals are in milliseconds.
 * Finite waves draw types by chance and can be pulled forward by emergency(); endless waves walk
 * the list from spawnIndex_.
 */
#include "Game/MarchAI.h"

#include <cstdlib>

#include "Game/Game.h"
#include "GameObject/FighterLevel.h"
#include "GameObject/FighterType.h"
#include "Map/GameMap.h"
#include "Model/FighterManager.h"
#include "engine/base/Log.h"

namespace {

// Uniform in [0, 1).
float uniform() { return static_cast<float>(lrand48()) * (1.0f / 2147483648.0f); }
long rnd() { return lrand48(); }

constexpr float kEmergencyFirst = 30;   // seconds before the first look after a reset
constexpr float kEmergencyEvery = 20;
constexpr float kEndlessCapWait = 4;    // seconds before an endless wave tries again at the cap
constexpr float kEndlessHalfLimitAfter = 240;
constexpr float kEndlessGrowthFrom = 900;
constexpr float kShortenedGap = 0.19999999f;

// A null type counts as no attacker, so initWithMap() skips map entries whose type name is not
// found.
bool isAttacker(const FighterType* type) {
    return type && (type->type == kFighterBloodA || type->type == kFighterBloodS);
}

} // namespace

MarchAI::~MarchAI() = default;

void MarchAI::createEnemy(const char* typeName, int level) {
    if (gGame) gGame->createEnemy(typeName, level);
}

void MarchAI::launchGiant() {
    if (gGame) gGame->launchGiant();
}

void MarchAI::initWithMap() {
    units_.clear();
    unitCount_ = 0;
    spawnIndex_ = 0;
    GameMap* map = gGame ? gGame->getMap() : nullptr;
    // Returns before reset(): the unit list is empty, but timers and wave counters keep their
    // earlier values.
    if (!map || map->getFighterCount() == 0) return;
    for (const MapFighter& fighter : map->getMapFighters()) {
        FighterType* type = gFighterManager.findFighterType(fighter.type.c_str());
        if (!isAttacker(type)) continue;
        Unit unit;
        unit.type = type;
        unit.level = type->getLevel(fighter.level);
        unit.levelNumber = fighter.level;
        units_.push_back(unit);
    }
    unitCount_ = static_cast<long>(units_.size());
    reset();
}

void MarchAI::reset() {
    wave_ = 1;
    wavesLeft_ = 2 + static_cast<int>(rnd() % 2);
    spawnIndex_ = 0;
    GameMap* map = gGame ? gGame->getMap() : nullptr;
    float first = map ? map->aiData.firstWaveTime * 0.001f : 0;
    lastWaveTime_ = nextWaveTime_ = first;
    emergencyCountdown_ = kEmergencyFirst;
    emergencyCount_ = 0;
    bossSent_ = false;
    emergencyPending_ = false;
    for (Unit& unit : units_) unit.spawned = 0;
    // The first endless burst can start 110 to 129 seconds into the battle.
    nextBurstTime_ = 110 + static_cast<float>(rnd() % 20);
    hpGrowth_ = 0;
    attackGrowth_ = 0;
    // A restart during a burst starts with ordinary gaps.
    burstMode_ = false;
    burstWavesLeft_ = 0;
}

// finiteAI() and endlessAI() use the game and its map without a test of their own; the null check
// here covers them.
void MarchAI::update(float dt) {
    GameMap* map = gGame ? gGame->getMap() : nullptr;
    if (!map) return;
    if (map->isFinite()) finiteAI(dt);
    else endlessAI(dt);
}

bool MarchAI::emergencyCheck(const SAIArgument*) {
    GameMap* map = gGame ? gGame->getMap() : nullptr;
    if (!map) return false;
    eng::Vec2 station(map->size.width * 0.5f, map->size.height - 100);
    return gGame->countKillers(0, station, 200) > 4 && gGame->countKillers(1) < 10;
}

// 1 to limit - 1 fighters; 1 for a limit of 1; none for less.
int MarchAI::waveSize(int limit) {
    // A limit of 5 gives 1 to 4 fighters. The limit of 1 is handled apart because it would make
    // the modulus zero.
    if (limit >= 2) return 1 + static_cast<int>(rnd() % (limit - 1));
    return limit == 1 ? 1 : 0;
}

void MarchAI::finiteAI(float dt) {
    GameMap* map = gGame->getMap();
    const SAIArgument& arg = map->aiData;
    float t = gGame->getGameTime();
    if (t >= nextWaveTime_) {
        // At the cap the wave is skipped, yet a new gap is still drawn below. The wave number
        // stays, and a pending emergency waits for the next wave that is sent.
        if (gGame->countBloods(1) < arg.attackerCap) {
            // Added to each type's chance in sendFiniteWave(): wave 5 at strength 50 gives 0.055.
            float s = wave_ * 0.001f + arg.strength * 0.001f;
            if (emergencyPending_) {
                s *= emergencyCheck(&arg) ? 1.01f : 1.2f;
                ++emergencyCount_;
                emergencyPending_ = false;
            }
            eng::log("Ai Strength: %f", s);
            sendFiniteWave(s);
            lastWaveTime_ = t;
            ++wave_;
        }
        int interval = arg.waveInterval;
        float gap;
        // The gap is drawn between the interval and 10 seconds, whichever is larger on top: 15000
        // gives 10 to 14.999 s, 6000 gives 6 to 9.999 s. Exactly 10000 needs its own case, since
        // the modulus would be zero.
        if (interval > 10000) gap = (10000 + static_cast<int>(rnd() % (interval - 10000))) * 0.001f;
        else if (interval == 10000) gap = 10;
        else gap = (interval + static_cast<int>(rnd() % (10000 - interval))) * 0.001f;
        nextWaveTime_ = t + gap;
    }
    if (!bossSent_ && arg.bossTime > 0 && t * 1000 >= arg.bossTime) sendBoss();
    // Runs after the wave check, so a gap shortened here takes effect on the next update at the
    // earliest.
    emergency(dt);
}

void MarchAI::sendFiniteWave(float s) {
    int c = waveSize(gGame->getMap()->aiData.waveSizeLimit);
    long n = unitCount_;
    while (c > 0) {
        bool eligible = false;
        bool sent = false;
        for (long k = 0; k < n && c > 0; ++k) {
            Unit& unit = units_[static_cast<size_t>(k)];
            const FighterType* type = unit.type;
            // Bosses are left to sendBoss(). If the list holds only skipped types, eligible stays
            // false and the loop ends.
            if (!(type->flags & kFighterCanAttack) || type->type == kFighterGuardian || type->isBoss()) continue;
            eligible = true;
            int group = 1;
            // A single type is sent without a draw, one per pass, until the wave is full.
            if (n >= 2) {
                // The chance falls with the wave number, with the place in the list and with the
                // number already sent. Of 4 types at wave 1, an unsent first one gets (396 + 1000)
                // / 1396 = 1 plus s, an unsent last one (99 + 1000) / 1396 = 0.79 plus s. Once
                // both counts reach 100, only s is left.
                int a = wave_ < 100 ? (100 - wave_) * static_cast<int>(n - k) : 0;
                int b = unit.spawned < 100 ? 1000 - 10 * unit.spawned : 0;
                float p = static_cast<float>(a + b) / static_cast<float>(99 * n + 1000) + s;
                if (!(uniform() < p)) continue;
                if (c > 1) {
                    // With 6 fighters left the draw is 1 to 5, which the next two lines narrow to
                    // 2 to 4; with 2 left it is 1.
                    group = 1 + static_cast<int>(rnd() % (c - 1));
                    if (group == 1 && c >= 3) group = 2;
                    if (group > 4) group = 4;
                }
            }
            for (int i = 0; i < group && c > 0; ++i) {
                eng::log("HaiKen: %d/%ld", static_cast<int>(k), n);
                createEnemy(type->name.c_str(), unit.levelNumber);
                ++unit.spawned;
                --c;
                sent = true;
            }
        }
        // Nothing left to choose from, or a whole pass that chose nothing: the wave ends.
        if (!eligible || !sent) break;
    }
}

// Sends the first boss in the list, or the giant when the list has none and the map calls for a
// boss. bossSent_ is set whatever was sent, so this runs once per reset.
void MarchAI::sendBoss() {
    bool sent = false;
    for (Unit& unit : units_) {
        if (!unit.type->isBoss()) continue;
        createEnemy(unit.type->name.c_str(), unit.levelNumber);
        ++unit.spawned;
        sent = true;
        break;
    }
    GameMap* map = gGame->getMap();
    if (!sent && map->hasBoss()) launchGiant();
    bossSent_ = true;
}

void MarchAI::emergency(float dt) {
    emergencyCountdown_ -= dt;
    if (emergencyCountdown_ > 0) return;
    const SAIArgument& arg = gGame->getMap()->aiData;
    if (emergencyCheck(&arg)) {
        eng::log("On Emergency!");
        // Strength is the per cent chance that the next wave is moved up; the pending flag below
        // is set either way.
        if (rnd() % 100 < arg.strength) {
            // At strength 50, f runs from 0.6 to 1.3. A draw of 0.1 gives 0.67, which keeps 0.33
            // of the gap: a wave due at 110 after one at 100 moves to 103.3. Above 0.8 a fifth is
            // kept, as 1 - f could turn negative. A time already past makes the wave due on the
            // next update.
            float f = arg.strength * 0.01f + 0.1f + 0.7f * uniform();
            float keep = f > 0.8f ? kShortenedGap : 1 - f;
            nextWaveTime_ = lastWaveTime_ + (nextWaveTime_ - lastWaveTime_) * keep;
        }
        emergencyPending_ = true;
    }
    emergencyCountdown_ = kEmergencyEvery;
}

void MarchAI::endlessAI(float) {
    GameMap* map = gGame->getMap();
    const SAIArgument& arg = map->aiData;
    float t = gGame->getGameTime();
    if (t < nextWaveTime_) return;
    if (gGame->countBloods(1) >= arg.attackerCap) {
        // Only the time moves; the wave number, the spawn index and the burst count wait for a
        // wave that gets through.
        nextWaveTime_ = t + kEndlessCapWait;
        return;
    }
    int m = arg.waveSizeLimit;
    int n = 0;
    if (t > kEndlessHalfLimitAfter) {
        // A limit of 9 gives 4 to 8 fighters. The test below keeps a limit of 0 from becoming a
        // zero modulus.
        int h = m / 2;
        if (h < m) n = h + static_cast<int>(rnd() % (m - h));
    } else {
        n = waveSize(m);
    }
    // An empty unit list has nothing to send.
    if (unitCount_ > 0) {
        // A local walk: one or two of each type from the spawn index on, with the last type
        // filling whatever remains. spawnIndex_ itself moves only below.
        long i = spawnIndex_;
        while (n > 0) {
            int k = 1 + static_cast<int>(rnd() % 2);
            Unit& unit = units_[static_cast<size_t>(i)];
            for (int j = 0; j < k && n > 0; ++j) {
                eng::log("flyNum: %d/%ld", static_cast<int>(i), unitCount_);
                createEnemy(unit.type->name.c_str(), unit.levelNumber);
                --n;
            }
            if (i < unitCount_ - 1) ++i;
        }
    }
    // Every 2 or 3 waves the start moves one type on. Past the end it drops back to two thirds of
    // the list, index 6 of 10, so the early types do not return.
    if (--wavesLeft_ <= 0) {
        if (spawnIndex_ < unitCount_ - 1) ++spawnIndex_;
        else spawnIndex_ = static_cast<int>(unitCount_ * 0.6666667f);
        wavesLeft_ = 2 + static_cast<int>(rnd() % 2);
    }
    ++wave_;

    // Remembers the mode before it is cleared: the wave that ends a burst gets an ordinary gap but
    // neither growth nor a new burst. A count of 4 makes three short gaps before that.
    bool burst = burstMode_;
    if (burst) {
        --burstWavesLeft_;
        if (burstWavesLeft_ >= 1) {
            float gap = static_cast<float>(1 + rnd() % 2);
            nextWaveTime_ = t + gap;
            eng::log("Next Wave: %f", gap);
            return;
        }
        burstMode_ = false;
    }
    float d = endlessGap(t);
    if (!burst) {
        if (t >= kEndlessGrowthFrom) {
            // Adds up with each wave outside a burst. At 900 s, over is 180, which adds 9 to
            // health and 7 to attack, fractions dropped.
            int over = static_cast<int>(t) - 720;
            hpGrowth_ += over / 20;
            attackGrowth_ += over / 24;
        }
        if (t >= nextBurstTime_) {
            burstMode_ = true;
            burstWavesLeft_ = 4 + static_cast<int>(rnd() % 2);
            nextBurstTime_ = t + 160 + static_cast<float>(rnd() % 100);
        }
    }
    // An interval of 10000 with a factor of 0.75 gives 7.5 seconds. The wave that starts a burst
    // still gets this gap.
    float gap = arg.waveInterval * d * 0.001f;
    nextWaveTime_ = t + gap;
    eng::log("Next Wave: %f", gap);
}

// The gap between endless waves shrinks as the battle goes on: a factor of the interval.
float MarchAI::endlessGap(float t) {
    // In hundredths: 0.75 to 0.99 before 120 s, 0.18 to 0.23 from 900 s on. The bands do not
    // overlap, so each stage is quicker than the one before.
    int base, spread;
    if (t < 120) base = 75, spread = 25;
    else if (t < 250) base = 60, spread = 14;
    else if (t < 380) base = 40, spread = 16;
    else if (t < 600) base = 30, spread = 8;
    else if (t < 900) base = 26, spread = 4;
    else base = 18, spread = 6;
    return static_cast<float>(base + static_cast<int>(rnd() % spread)) / 100;
}
