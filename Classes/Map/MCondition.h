#pragma once
// One condition on a battle's counters, as the level bonus grammar writes it:
// "$Key" (a flag) or "@Key<operator>value" (a comparison). See MapCondition.

#include <optional>
#include <string>

struct MCondition {
    static constexpr unsigned kMaxKeyLength = 31;
    static constexpr unsigned kMaxValueLength = 127;

    // Operator codes.
    static constexpr char kEqual = 'e';
    static constexpr char kNotEqual = 'E';
    static constexpr char kLess = 'l';
    static constexpr char kLessEqual = 'L';
    static constexpr char kGreater = 'g';
    static constexpr char kGreaterEqual = 'G';
    static constexpr char kFlag = 'b';

    // Value types.
    static constexpr char kTypeInt = 'i';
    static constexpr char kTypeFloat = 'f';
    static constexpr char kTypeText = 's';

    std::string key;
    char op = 0;
    char type = kTypeInt;
    std::optional<std::string> value;   // none for a flag condition

    // The value text, or null when there is none.
    const char* valueText() const { return value ? value->c_str() : nullptr; }
};

// The keys the battle's conditions know.
namespace ConditionKey {
inline constexpr const char* kKill = "Kill";   // enemies killed
inline constexpr const char* kLoss = "Loss";   // own units lost
inline constexpr const char* kTime = "Time";   // battle time, whole seconds
inline constexpr const char* kRuin = "Ruin";   // the enemy base was destroyed
} // namespace ConditionKey
