#pragma once
// Tests a map condition against the battle's counters: "Kill", "Loss" and "Time" compare
// a counter with the condition's value; "Ruin" is whether the enemy base fell, whatever
// the operator and value; any other key is false.

#include "Map/MCondition.h"

// What conditions are tested against; the battle's judge provides it.
class ConditionCounters {
public:
    virtual ~ConditionCounters() = default;
    virtual int getKillCount() const = 0;          // enemies killed
    virtual int getLossCount() const = 0;          // own units lost
    virtual int getBattleSeconds() const = 0;      // battle time in whole seconds
    virtual bool isEnemyBaseDestroyed() const = 0;
};

class ConditionExam {
public:
    // Against the counters set with setCounters; none set is logged and false.
    static bool testCondition(const MCondition* condition);
    static bool testCondition(const MCondition* condition, const ConditionCounters& counters);

    // The judge sets itself while it lives and clears it (null) when it goes. Not owned.
    static void setCounters(const ConditionCounters* counters);
    static const ConditionCounters* getCounters();

    // Counter, operator, value: `counter` points at an int for type 'i', a float for 'f'
    // and a NUL-terminated text for 's'. A flag or unknown operator is false.
    static bool conditionCompare(const MCondition* condition, const void* counter);
};
