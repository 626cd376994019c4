/*
 * Defines the mutable numbers that steer movement, targeting and drops. Code that reads them
 * before the parameters are applied gets the values here, which for the six weights means zero.
 */
#include "Model/TuningGlobals.h"

float gDistanceTolerance = 4.0f;
float gDecelerateDistance = 20.0f;
float gMinDecelerateSpeed = 10.0f;
float gStandbyRadius = 40.0f;
float gFighterSpeedVaryRate = 0.4f;
float gRangeSpeedVaryRateTop = 0.9f;
float gRangeSpeedVaryRateBottom = 0.1f;
float gAlliesOffsetKeep = 20.0f;
float gFighterMoveOmega_ = 0.0f;
float gFighterMoveOmega = 0.0f;
float gRotationTolerance = 5.0f;
float gFighterPosXLeft = 20.0f;
float gAttTarSearchFreq = 0.1f;
float gAttTarSearchRegulator = 0.05f;
float gFixTarSearchFreq = 0.2f;
float gFixTarSearchRegulator = 0.1f;
float gAttackWeight = 0.0f;
float gAttackRangeWeight = 0.0f;
float gAttackIntervalWeight = 0.0f;
float gMaxHpWeight = 0.0f;
float gHpRemainWeight = 0.0f;
float gDefenceWeight = 0.0f;
// As percentages, 40 means two kills in five and 1 means one in a hundred.
int gDefaultGemDropProp = 40;
int gDefaultDiamondDropProp = 1;
