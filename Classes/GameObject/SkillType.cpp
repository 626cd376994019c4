/*
 * Creates skill records by kind, translates between kinds and their words, and keeps the level
 * records that a skill owns. A loader can turn a word into a kind, create the record and then add
 * levels to it.
 */
#include "GameObject/SkillType.h"

#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"

namespace {

// The position is the kind, so the order must match SkillKind.
const char* const kKindWords[] = {"attack", "heal", "armor", "loot", "enhance", "rebel", "transport"};
constexpr int kKindCount = static_cast<int>(sizeof kKindWords / sizeof kKindWords[0]);

std::string keyWithCode(const char* format, int code) {
    char key[48];
    std::snprintf(key, sizeof key, format, code);
    return key;
}

} // namespace

SkillType::~SkillType() = default;

// The caller owns the new record and must delete it.
SkillType* SkillType::createSkillType(int kind) {
    switch (kind) {
    case kSkillKindAttack: return new SkillTypeAttack;
    case kSkillKindHeal: return new SkillTypeHeal;
    case kSkillKindArmor: return new SkillTypeArmor;
    case kSkillKindLoot: return new SkillTypeLoot;
    case kSkillKindEnhance: return new SkillTypeEnhance;
    case kSkillKindRebel: return new SkillTypeRebel;
    case kSkillKindTransport: return new SkillTypeTransport;
    default: return nullptr;
    }
}

int SkillType::getSkillType(const char* word) {
    if (!word) return kSkillKindNone;
    for (int kind = 0; kind < kKindCount; ++kind)
        if (std::strcmp(word, kKindWords[kind]) == 0) return kind;
    return kSkillKindNone;
}

const char* SkillType::getSkillName(int kind) {
    return kind >= 0 && kind < kKindCount ? kKindWords[kind] : nullptr;
}

// Gives a key to look up and not the text: code 3 gives "skill_name_3".
std::string SkillType::getName() const { return keyWithCode("skill_name_%d", code_); }

std::string SkillType::getDescription() const { return keyWithCode("skill_des_%d", code_); }

// Chosen by skill code, not by kind.
std::string SkillType::getEffectIcon() const {
    switch (code_) {
    case 2: return "img/icons/greed_skill.png";
    case 4: return "img/icons/angle_skill.png";
    case 6: return "img/icons/guard_skill.png";
    case 7: return "img/icons/gate_skill.png";
    case 8: return "img/icons/kill_skill.png";
    default: return "";
    }
}

// The record stays owned by the skill, so the pointer is dead after clearLevels.
SkillLevel* SkillType::getLevel(int level) const {
    auto it = levels_.find(level);
    return it == levels_.end() ? nullptr : it->second.get();
}

bool SkillType::addLevel(int level, SkillLevel* record) {
    // Taken over before any test, so a refused record is freed on return and the caller must not
    // use it after false.
    std::unique_ptr<SkillLevel> owned(record);
    eng::log("add level: %d @ %p", level, static_cast<void*>(record));
    if (!record) return false;
    if (levels_.count(level)) {
        eng::log("Level Data Exists!");
        return false;
    }
    levels_.emplace(level, std::move(owned));
    return true;
}

void SkillType::clearLevels() { levels_.clear(); }
