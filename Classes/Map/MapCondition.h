#pragma once
// The text grammar of level bonuses and their conditions, the reading of a map's reward
// and bonus elements, and the localised description of a condition.
//
//   bonus:      "+" name ":" amount unit ":" condition   (unit "%" percent, else a value)
//   condition:  "$" key                                  (a flag)
//             | "@" key operator value                   (= != < <= > >=)
//
// The amount is its field less the last character, whatever that is: write "100v" for a
// value of 100 ("100" reads 10).

#include <memory>
#include <string>

#include "Map/LevelBonus.h"
#include "Map/LevelBonusGroup.h"
#include "Map/MapAward.h"

class MapCondition {
public:
    // A new bonus, or null when the text is not a bonus (over-long names, keys and
    // values are refused with a log line).
    static LevelBonus* parseLevelBonus(const char* text, unsigned length);
    static std::unique_ptr<LevelBonus> parseLevelBonusText(const std::string& text);

    // True when the text is a condition; `out` is filled then (its type is left as it is).
    static bool parseCondition(const char* text, unsigned length, MCondition* out);

    // The condition in the current language: "cond_kill_desc", "cond_loss_desc" (one int),
    // "cond_time_desc" (minutes, seconds) or "destroy_the_enemy_base". An unknown key, a
    // missing text or a text that is not a fitting format gives "".
    static std::string getConditionDesc(const MCondition* condition);
    static constexpr unsigned kMaxDescLength = 255;

    // "=", "!=", "<", "<=", ">", ">=", "" for a flag, "?" for anything else.
    static const char* getOperatorName(char op);

    // The attributes of a map's reward element; never null.
    static std::unique_ptr<MapAward> parseReward(const char** attributes);
    // The attributes of a map's bonus element ("count" and "b1".."b<count>"); never null.
    static std::unique_ptr<LevelBonusGroup> parseBonusGroup(const char** attributes);
    static constexpr int kMaxBonusCount = 99;
};
