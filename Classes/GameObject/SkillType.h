#pragma once
// What a captain skill does: its kind, whom it targets, whether it acts continuously,
// and one SkillLevel of numbers per level. Read from "Units/captainSkills_list" and kept
// by the progress registry under its code; the subclasses differ only in the kind.

#include <map>
#include <memory>
#include <optional>
#include <string>

enum SkillKind {
    kSkillKindNone = -1,
    kSkillKindAttack = 0,
    kSkillKindHeal = 1,
    kSkillKindArmor = 2,
    kSkillKindLoot = 3,
    kSkillKindEnhance = 4,
    kSkillKindRebel = 5,
    kSkillKindTransport = 6,
};

// The numbers of one skill level.
struct SkillLevel {
    int duration = 0;
    int value = 0;        // "attack", "heal" or "damage", whichever comes last
    int count = 0;        // "count" or "drop"
    int upgradeCost = 0;
    int range = 0;
    int probability = 0;
    int cooldown = 0;
    int armor = 0;
    int damageMin = 0;
    int damageMax = 0;
    int weaponLevel = 0;  // at least 1 whenever a weapon is named
    std::optional<std::string> weapon;   // a weapon type name
};

class SkillType {
public:
    virtual ~SkillType();
    SkillType(const SkillType&) = delete;
    SkillType& operator=(const SkillType&) = delete;

    // A new record of the subclass for kinds 0..6, null for any other kind.
    static SkillType* createSkillType(int kind);
    // "attack" 0 ... "transport" 6; any other word, or none, -1.
    static int getSkillType(const char* word);
    // The word of a kind, null outside 0..6.
    static const char* getSkillName(int kind);

    int getCode() const { return code_; }
    void setCode(int code) { code_ = code; }
    int getKind() const { return kind_; }
    int getTarget() const { return target_; }
    void setTarget(int target) { target_ = target; }
    int getHighestLevel() const { return highestLevel_; }
    void setHighestLevel(int level) { highestLevel_ = level; }
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }

    // Language keys "skill_name_%d" and "skill_des_%d" with the code.
    std::string getName() const;
    std::string getDescription() const;
    // The icon shown while the skill acts; empty for codes without one.
    std::string getEffectIcon() const;

    // The level with exactly that number, or null.
    SkillLevel* getLevel(int level) const;
    // Takes the record; a number already present keeps the first (the new one is freed)
    // and gives false.
    bool addLevel(int level, SkillLevel* record);
    void clearLevels();
    int getLevelCount() const { return static_cast<int>(levels_.size()); }

protected:
    explicit SkillType(int kind) : kind_(kind) {}

private:
    int code_ = 0;
    int kind_ = kSkillKindNone;
    int target_ = 0;
    std::map<int, std::unique_ptr<SkillLevel>> levels_;
    int highestLevel_ = 0;
    bool continuous_ = false;
};

class SkillTypeAttack : public SkillType {
public:
    SkillTypeAttack() : SkillType(kSkillKindAttack) {}
};
class SkillTypeHeal : public SkillType {
public:
    SkillTypeHeal() : SkillType(kSkillKindHeal) {}
};
class SkillTypeArmor : public SkillType {
public:
    SkillTypeArmor() : SkillType(kSkillKindArmor) {}
};
class SkillTypeLoot : public SkillType {
public:
    SkillTypeLoot() : SkillType(kSkillKindLoot) {}
};
class SkillTypeEnhance : public SkillType {
public:
    SkillTypeEnhance() : SkillType(kSkillKindEnhance) {}
    bool flag = false;   // unused by the game
};
class SkillTypeRebel : public SkillType {
public:
    SkillTypeRebel() : SkillType(kSkillKindRebel) {}
};
class SkillTypeTransport : public SkillType {
public:
    SkillTypeTransport() : SkillType(kSkillKindTransport) {}
};
