/*
 * Turns the short texts of bonuses and conditions into objects, reads the attributes of reward and
 * bonus elements, and words a condition for display. Parsing runs downwards: parseBonusGroup hands
 * each numbered attribute to parseLevelBonus, which splits it at the colons and passes the third
 * field to parseCondition. A text that breaks the grammar yields null or false, and the group
 * simply goes on without that bonus. getConditionDesc works the other way, from a parsed condition
 * through the language table to a string, with "" for whatever cannot be worded. Nothing is kept
 * between calls.
 */
#include "Map/MapCondition.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Language/Language.h"
#include "Map/MapAssert.h"
#include "Map/MapText.h"
#include "Utils/FindAttribute.h"

namespace {

const char* const kSource = "jni/../../Classes/Map/MapCondition";

// '!' counts as an operator character by itself so that parseCondition can assemble "!=" from two
// steps; a lone '!' is turned down there later.
bool isOperatorChar(char c) { return c == '!' || c == '<' || c == '>' || c == '='; }

// Checks that a language text is a printf format taking at most `ints` int arguments and
// nothing else, so a text from the language file cannot make the formatting read what
// was never passed.
bool isIntFormat(const char* format, int ints) {
    int used = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        // "%%" prints a percent sign and takes no argument, so it is not counted.
        if (*p == '%') continue;
        while (*p && std::strchr("-+ 0#", *p)) ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9') ++p;
        }
        // A '*' width or precision would consume an int of its own, and "%ld" would read another
        // type; both stop here because the loops above skip neither. A '%' at the very end stops
        // here too, before the outer loop could step past the terminator.
        if (*p != 'd' && *p != 'i') return false;
        // Fewer conversions than `ints` are accepted. With ints = 1, "%d of %d" fails at the
        // second conversion.
        if (++used > ints) return false;
    }
    return true;
}

// The language text of `key` filled with up to two ints; "" (logged) when the text is
// missing, is not such a format, or comes out longer than a description may be.
std::string formatDesc(const char* key, int ints, int a, int b) {
    const LangString* text = gLanguage[key];
    if (!text) {
        eng::log("Condition description: no language text \"%s\"", key);
        return "";
    }
    if (!isIntFormat(text->text(), ints)) {
        eng::log("Condition description: language text \"%s\" is not a format of %d number(s)", key, ints);
        return "";
    }
    char buffer[MapCondition::kMaxDescLength + 1];
    // Both numbers are passed whatever `ints` says; printf ignores surplus arguments, so a
    // one-number text just leaves b unused.
    int length = std::snprintf(buffer, sizeof buffer, text->text(), a, b);
    // snprintf returns the length the whole text would have had, not what fitted. A 300-character
    // result therefore shows up as 300 and is dropped instead of being displayed cut off.
    if (length < 0 || static_cast<unsigned>(length) > MapCondition::kMaxDescLength) {
        eng::log("Condition description: text \"%s\" is %d characters long, more than %u", key, length,
                 MapCondition::kMaxDescLength);
        return "";
    }
    return std::string(buffer, static_cast<size_t>(length));
}

// The text is copied without going through printf, so percent signs in it stay as written and need
// no format check.
std::string plainDesc(const char* key) {
    const LangString* text = gLanguage[key];
    if (!text) {
        eng::log("Condition description: no language text \"%s\"", key);
        return "";
    }
    if (text->length() > MapCondition::kMaxDescLength) {
        eng::log("Condition description: text \"%s\" is %u characters long, more than %u", key, text->length(),
                 MapCondition::kMaxDescLength);
        return "";
    }
    return text->value;
}

// A condition without a value text reads as 0, as readInt accepts null.
int conditionValue(const MCondition* condition) { return maptext::readInt(condition->valueText()); }

} // namespace

bool MapCondition::parseCondition(const char* text, unsigned length, MCondition* out) {
    if (!text || !out || length < 2) return false;
    // Keys and values are later read as C strings, where an embedded null would silently cut them
    // short.
    if (std::memchr(text, '\0', length)) return false;
    char form = text[0];
    if (form != '$' && form != '@') return false;

    unsigned opStart = 0;
    unsigned opLength = 0;
    // Scans the whole text for exactly one operator. In "@kill>=10" the '>' sets opStart to 5 and
    // the '=' right after it raises opLength to 2, so the key is the 4 characters from index 1 and
    // the value the 2 from index 7. An operator character anywhere else, even inside the value,
    // refuses the text.
    for (unsigned i = 1; i < length; ++i) {
        char c = text[i];
        if (!isOperatorChar(c)) continue;
        if (c != '=') {
            if (opLength > 0) return false;
            opStart = i;
            opLength = 1;
        } else if (opLength == 0) {
            opStart = i;
            // An '=' may extend only a '!', '<' or '>' directly before it, so "==" and "<a=" are
            // refused.
            opLength = 1;
        } else if (opLength == 1 && text[opStart] != '=' && i == opStart + 1) {
            opLength = 2;
        } else {
            return false;
        }
    }

    std::string key;
    char op = 0;
    std::optional<std::string> value;
    if (form == '$') {
        // A flag has nothing to compare with, so "$a=1" is refused rather than taken as a key with
        // odd characters.
        if (opLength > 0) return false;
        key.assign(text + 1, length - 1);
        op = MCondition::kFlag;
    } else {
        if (opLength == 0) return false;
        std::string name(text + opStart, opLength);
        if (name == "=") op = MCondition::kEqual;
        else if (name == "!=") op = MCondition::kNotEqual;
        else if (name == "<") op = MCondition::kLess;
        else if (name == "<=") op = MCondition::kLessEqual;
        else if (name == ">") op = MCondition::kGreater;
        else if (name == ">=") op = MCondition::kGreaterEqual;
        else return false;   // "!" alone
        // The scan began at index 1, so opStart is at least 1 here and the subtraction cannot
        // wrap.
        key.assign(text + 1, opStart - 1);
        if (key.empty()) return false;
        // The value may be empty: "@kill=" stores a present but empty string, unlike a flag, whose
        // value stays unset.
        value.emplace(text + opStart + opLength, length - opStart - opLength);
    }

    if (key.size() > MCondition::kMaxKeyLength) {
        eng::log("Condition key of %u characters refused (at most %u)", static_cast<unsigned>(key.size()),
                 MCondition::kMaxKeyLength);
        return false;
    }
    if (value && value->size() > MCondition::kMaxValueLength) {
        eng::log("Condition value of %u characters refused (at most %u)", static_cast<unsigned>(value->size()),
                 MCondition::kMaxValueLength);
        return false;
    }
    // `out` is written only after the last check, so a refused text leaves it as it was.
    out->key = std::move(key);
    out->op = op;
    out->value = std::move(value);
    return true;
}

// The caller owns the returned bonus. For example "+gold:20%:@kill>=10" gives the name "gold", 20
// per cent and the condition "@kill>=10".
LevelBonus* MapCondition::parseLevelBonus(const char* text, unsigned length) {
    if (!text || length < 2 || text[0] != '+') return nullptr;
    if (std::memchr(text, '\0', length)) return nullptr;

    std::vector<std::string> fields;
    unsigned start = 0;
    // Runs one step past the text so that the last field, which has no ':' behind it, is closed as
    // well.
    for (unsigned i = 0; i <= length; ++i) {
        if (i < length && text[i] != ':') continue;
        fields.emplace_back(text + start, i - start);
        start = i + 1;
    }
    // Fields after the third are not used, but an empty one still refuses the whole bonus.
    if (fields.size() < 3) return nullptr;
    for (const std::string& field : fields) {
        if (field.empty()) return nullptr;
    }

    auto bonus = std::make_unique<LevelBonus>();
    const std::string& nameField = fields[0];
    if (nameField.size() < 2) return nullptr;
    bonus->name = nameField.substr(1);
    if (bonus->name.size() > LevelBonus::kMaxNameLength) {
        eng::log("Level bonus name of %u characters refused (at most %u)", static_cast<unsigned>(bonus->name.size()),
                 LevelBonus::kMaxNameLength);
        return nullptr;
    }

    const std::string& amountField = fields[1];
    // A field that is just "%" has no number before the unit; it counts as a plain value with
    // amount 0.
    bonus->unit = amountField.size() >= 2 && amountField.back() == '%' ? LevelBonus::kUnitPercent
                                                                       : LevelBonus::kUnitValue;
    // The last character is the unit, whatever it is.
    bonus->amount = maptext::readInt(amountField.substr(0, amountField.size() - 1));

    bonus->condition.type = MCondition::kTypeInt;
    const std::string& condition = fields[2];
    // Until release() the unique_ptr owns the bonus, so a bad condition frees it on the way out.
    if (!parseCondition(condition.data(), static_cast<unsigned>(condition.size()), &bonus->condition)) return nullptr;
    return bonus.release();
}

std::unique_ptr<LevelBonus> MapCondition::parseLevelBonusText(const std::string& text) {
    return std::unique_ptr<LevelBonus>(parseLevelBonus(text.data(), static_cast<unsigned>(text.size())));
}

std::string MapCondition::getConditionDesc(const MCondition* condition) {
    if (!condition) {
        MAP_ASSERT(kSource, false, "Describe a null condition");
        return "";
    }
    const std::string& key = condition->key;
    if (key == ConditionKey::kKill) return formatDesc("cond_kill_desc", 1, conditionValue(condition), 0);
    if (key == ConditionKey::kLoss) return formatDesc("cond_loss_desc", 1, conditionValue(condition), 0);
    if (key == ConditionKey::kTime) {
        int seconds = conditionValue(condition);
        // 125 seconds become 2 and 5.
        return formatDesc("cond_time_desc", 2, seconds / 60, seconds % 60);
    }
    if (key == ConditionKey::kRuin) return plainDesc("destroy_the_enemy_base");
    return "";
}

const char* MapCondition::getOperatorName(char op) {
    switch (op) {
    case MCondition::kEqual: return "=";
    case MCondition::kNotEqual: return "!=";
    case MCondition::kLess: return "<";
    case MCondition::kLessEqual: return "<=";
    case MCondition::kGreater: return ">";
    case MCondition::kGreaterEqual: return ">=";
    case MCondition::kFlag: return "";
    default: return "?";
    }
}

std::unique_ptr<MapAward> MapCondition::parseReward(const char** attributes) {
    auto award = std::make_unique<MapAward>();
    struct Field {
        const char* name;
        int MapAward::*member;
    };
    // Pairing attribute names with member pointers lets one loop fill all the numbers; an absent
    // attribute reads as 0.
    static const Field fields[] = {
        {"kills", &MapAward::kills},
        {"kill_base_award", &MapAward::kill_base_award},
        {"kill_tune", &MapAward::kill_tune},
        {"losses", &MapAward::losses},
        {"loss_base_award", &MapAward::loss_base_award},
        {"loss_tune", &MapAward::loss_tune},
        {"clearance_time", &MapAward::clearance_time},
        {"time_base_award", &MapAward::time_base_award},
        {"time_tune", &MapAward::time_tune},
    };
    for (const Field& field : fields) (*award).*field.member = maptext::readInt(findAttribute(field.name, attributes));

    if (const char* frag = findAttribute("frag", attributes)) {
        award->fragments = std::make_unique<FragmentReward>();
        std::vector<int> values = maptext::splitInts(frag, ",");
        int count = 0;
        for (int v : values) {
            // Numbers beyond the fixed array are dropped.
            if (count == FragmentReward::kMaxValues) break;
            award->fragments->values[count++] = v;
        }
        if (count > 0) {
            // "5,10,7" gives one pair; the 7 is stored but belongs to none.
            award->fragments->pairCount = count / 2;
            MAP_ASSERT(kSource, count % 2 == 0, "Reward frag holds an odd count of numbers");
        }
    }
    return award;
}

std::unique_ptr<LevelBonusGroup> MapCondition::parseBonusGroup(const char** attributes) {
    auto group = std::make_unique<LevelBonusGroup>();
    int count = maptext::readInt(findAttribute("count", attributes));
    // Too large a count gives an empty group, not the first 99 bonuses. A count of 0 or less also
    // gives an empty group, as the loop does not run.
    if (count > kMaxBonusCount) {
        eng::log("Bonus count %d refused (at most %d)", count, kMaxBonusCount);
        return group;
    }
    for (int i = 1; i <= count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "b%d", i);
        const char* text = findAttribute(name, attributes);
        if (!text) {
            MAP_ASSERT(kSource, false, "Bonus attribute missing");
            // A gap in the numbering does not end the reading; later attributes are still tried.
            continue;
        }
        std::unique_ptr<LevelBonus> bonus(parseLevelBonus(text, static_cast<unsigned>(std::strlen(text))));
        if (!bonus) {
            eng::log("parse bonus failed!");
            continue;
        }
        // Logging has to come before the move below, which leaves `bonus` null and this reference
        // out of the group's care.
        const MCondition& c = bonus->condition;
        eng::log("bonus: %s %d%c , cond: %s %s %s", bonus->name.c_str(), bonus->amount,
                 bonus->unit == LevelBonus::kUnitPercent ? '%' : ' ', c.key.c_str(), getOperatorName(c.op),
                 c.valueText() ? c.valueText() : "");
        group->addBonus(std::move(bonus));
    }
    return group;
}
