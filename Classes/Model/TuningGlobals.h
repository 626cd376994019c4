#pragma once
// Tuning numbers of unit movement and targeting that the battle code reads. Each starts
// at the value the program was tuned with and is replaced from the parameter file at
// start-up (Parameters::applyConfig), which names the parameter beside each below.

extern float gDistanceTolerance;        // "distanceTolerance"
extern float gDecelerateDistance;       // "decelerateDistance"
extern float gMinDecelerateSpeed;       // "minDecelerateSpeed"
extern float gStandbyRadius;            // "standbyRadius"
extern float gFighterSpeedVaryRate;     // "fighterSpeedVaryRate"
extern float gRangeSpeedVaryRateTop;    // "rangeSpeedVaryRateTop"
extern float gRangeSpeedVaryRateBottom; // "rangeSpeedVaryRateBottom"
extern float gAlliesOffsetKeep;         // "alliesOffsetKeep"
// Turn rates, a fraction per update; not read from the file. The battle sets
// gFighterMoveOmega to its speed times the base rate gFighterMoveOmega_.
extern float gFighterMoveOmega_;
extern float gFighterMoveOmega;
extern float gRotationTolerance;        // "rotationTolerance"
extern float gFighterPosXLeft;          // "fighterPosXLeft"
extern float gAttTarSearchFreq;         // "attTargetSearchFreq"
extern float gAttTarSearchRegulator;    // "attTargetSearchRegulator"
extern float gFixTarSearchFreq;         // "fixTarSearchFreq"
extern float gFixTarSearchRegulator;    // "fixTarSearchRegulator"
extern float gAttackWeight;             // "attackWeight"
extern float gAttackRangeWeight;        // "attackRangeWeight"
extern float gAttackIntervalWeight;     // "attackIntervalWeight"
extern float gMaxHpWeight;              // "maxHpWeight"
extern float gHpRemainWeight;           // "hpRemainWeight"
extern float gDefenceWeight;            // "defenceWeight"

// Drop chances of killed enemies in per cent; not read from the file.
extern int gDefaultGemDropProp;
extern int gDefaultDiamondDropProp;

// The base turn rate that replaces both turn-rate globals at start-up.
inline constexpr float kFighterMoveOmega = 0.05f;
