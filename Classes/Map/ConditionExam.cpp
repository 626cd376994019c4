#include "Map/ConditionExam.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "Map/MapAssert.h"
#include "Map/MapText.h"

namespace {

const char* const kSource = "jni/../../Classes/Map/ConditionExam";
const ConditionCounters* gCounters = nullptr;

// d is value - counter.
template <class T>
bool compareDifference(char op, T d) {
    switch (op) {
    case MCondition::kEqual: return d == 0;
    case MCondition::kNotEqual: return d != 0;
    case MCondition::kGreater: return d < 0;
    case MCondition::kGreaterEqual: return d <= 0;
    case MCondition::kLess: return d > 0;
    case MCondition::kLessEqual: return d >= 0;
    default: return false;
    }
}

// Compares the condition with an int counter in the form its type asks for.
bool compareWithCount(const MCondition* condition, int count) {
    switch (condition->type) {
    case MCondition::kTypeFloat: {
        float f = static_cast<float>(count);
        return ConditionExam::conditionCompare(condition, &f);
    }
    case MCondition::kTypeText: {
        std::string text = std::to_string(count);
        return ConditionExam::conditionCompare(condition, text.c_str());
    }
    default:
        return ConditionExam::conditionCompare(condition, &count);
    }
}

} // namespace

void ConditionExam::setCounters(const ConditionCounters* counters) { gCounters = counters; }

const ConditionCounters* ConditionExam::getCounters() { return gCounters; }

bool ConditionExam::testCondition(const MCondition* condition) {
    if (!gCounters) {
        MAP_ASSERT(kSource, false, "TestCondition without battle counters");
        return false;
    }
    return testCondition(condition, *gCounters);
}

bool ConditionExam::testCondition(const MCondition* condition, const ConditionCounters& counters) {
    if (!condition) {
        eng::log("Null Condition Compare");
        return false;
    }
    const char* value = condition->valueText();
    eng::log("TestCondition: %s %c %c %s", condition->key.c_str(), condition->op, condition->type, value ? value : "");
    const std::string& key = condition->key;
    if (key == ConditionKey::kKill) return compareWithCount(condition, counters.getKillCount());
    if (key == ConditionKey::kLoss) return compareWithCount(condition, counters.getLossCount());
    if (key == ConditionKey::kTime) return compareWithCount(condition, counters.getBattleSeconds());
    if (key == ConditionKey::kRuin) return counters.isEnemyBaseDestroyed();
    return false;
}

bool ConditionExam::conditionCompare(const MCondition* condition, const void* counter) {
    if (!condition) {
        eng::log("Null Condition Compare");
        return false;
    }
    if (!counter) {
        MAP_ASSERT(kSource, false, "Condition compared with no counter");
        return false;
    }
    const char* value = condition->valueText();
    switch (condition->type) {
    case MCondition::kTypeInt: {
        long long d = 0;
        if (value) d = static_cast<long long>(maptext::readInt(value)) - *static_cast<const int*>(counter);
        return compareDifference(condition->op, d);
    }
    case MCondition::kTypeFloat: {
        float d = 0;
        if (value) d = static_cast<float>(std::strtod(value, nullptr)) - *static_cast<const float*>(counter);
        return compareDifference(condition->op, d);
    }
    case MCondition::kTypeText: {
        int d = value ? std::strcmp(value, static_cast<const char*>(counter)) : 0;
        return compareDifference(condition->op, d);
    }
    default:
        return false;
    }
}
