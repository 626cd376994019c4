#pragma once
// One captain read from its captain file: its levels (bought with diamonds, each raising
// one class of fighters), its three skill slots, and a cache of its saved state (lock,
// level, experience, skill levels and experiences), which lives in the save database.

#include <map>
#include <memory>
#include <string>
#include <vector>

class SkillType;

// What one captain level gives and costs.
class CaptainLevel {
public:
    virtual ~CaptainLevel() = default;
    // The bonus of a kind (1 vitality, 2 collect, 3 attack, 4 armor, 5 heal) for a fighter
    // class (0 gatherer, 1 and 2 attackers, 3 guardian, 4 repairer); 0 where it does not apply.
    virtual int getAttibute(int fighterClass, int kind) const;

    int level = 1;
    int upgrade = 0;   // the experience the level needs
    int vitality = 0;
    int collect = 0;
    int attack = 0;
    int armor = 0;
    int heal = 0;
};

// One skill slot of a captain.
class Skill {
public:
    // Null logs a failed precondition and leaves no type.
    void setSkill(SkillType* type);
    SkillType* getSkillType() const { return type_; }
    // The type's code; -1 without a type.
    int getSkillCode() const;
    // The level equals the type's highest level.
    bool isMaxLevel() const;
    int getLevel() const { return level_; }
    void setLevel(int level) { level_ = level; }
    int getValue() const { return value_; }
    void setValue(int value) { value_ = value; }

private:
    SkillType* type_ = nullptr;   // owned by the registry
    int level_ = 0;
    int value_ = 0;
};

class Captain {
public:
    static constexpr int kMaxSkills = 3;
    static constexpr int kMaxSkillEnergy = 100;
    // Purchase types: gems, money through the shop, neither; unpriced when the file gives none.
    static constexpr int kPurchaseGems = 2001;
    static constexpr int kPurchaseShop = 2002;
    static constexpr int kPurchaseNone = 2003;
    static constexpr int kPurchaseUnpriced = 3;

    Captain();
    ~Captain();
    Captain(const Captain&) = delete;
    Captain& operator=(const Captain&) = delete;

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getId() const { return id_; }
    void setId(int id) { id_ = id; }
    int getLevelCount() const { return levelCount_; }
    void setLevelCount(int count) { levelCount_ = count; }
    bool isOnDuty() const { return onDuty_; }
    int getPurchaseType() const { return purchaseType_; }
    int getPrice() const { return price_; }
    void setPrice(int price) { price_ = price; }

    // Saved level: read from the save (refreshing the cache), the cache when that fails.
    int getCaptainCurrentLevelIndex();
    // Sets the cache only; updateCaptainLevel() writes it.
    void setCaptainLevelIndex(int level) { levelIndex_ = level; }
    bool updateCaptainLevel();

    void setCaptainExperience(int experience) { experience_ = experience; }
    bool updateCaptainExperience();
    int getCaptainExperience();

    // True unless the save says the captain is unlocked; the cache when the read fails.
    bool getCaptainLock();
    // Unlocking stores the captain as unlocked. A captain the save already holds keeps its
    // saved level and experience (reloading a file never resets progress); a new one is
    // stored with its cached level. The skill experiences are reread, three zeros stored
    // when there are none.
    void setCaptainLock(bool locked);

    // True also stores this captain's id as the one on duty.
    void setCaptainOnDuty(bool onDuty);
    // The saved id of the captain on duty, -1 when none can be read.
    static int getCaptainOnDuty();

    // Slot 1..3 of the cache.
    void setCaptainSkillsExperience(int slot, int value);
    bool updateCaptainSkillsExperience();
    std::vector<int> getCaptainSkillsExperience();
    // Stores the levels of the slots there are, padded with 0 to three.
    bool updateCaptainSkills();

    // 1-based; out of range logs "Index out of Range!" and gives null.
    Skill* getSkill(int slot) const;
    int getTotalSkills() const { return static_cast<int>(skills_.size()); }
    // 1-based slot of a skill, -1 when it is not this captain's.
    int getSkillNum(const Skill* skill) const;
    // The slot's level; 0 for a slot the captain does not have.
    int getSkillLevel(int slot) const;
    // Appends a slot for file entry slotIndex (from 0) with that entry's saved level (1 for
    // the first entry and 0 for the others when none is saved) and the skill type of that
    // code. False, logged, for an entry beyond the third or a captain that has three slots.
    bool addCaptainSkillType(int slotIndex, int skillCode, int value);
    void getCaptainSkillsLevel() {}

    int getSkillEnergy() const { return skillEnergy_; }
    void setSkillEnergy(int energy);
    // Both return the new energy, kept within 0..100.
    int addSkillEnergy(int n);
    int subSkillEnergy(int n);

    // The level record of that number, or null.
    CaptainLevel* findCaptainLevel(int level) const;
    // Takes the record; a second one with the same number is freed and gives false, as
    // does null (logged).
    bool addCaptainLevel(CaptainLevel* level);
    int getCaptainLevelRecordCount() const { return static_cast<int>(levels_.size()); }

    // Kind 1 gems, 2 shop, anything else neither.
    void setCaptainAmountOfPurchaseType(int kind);

    static std::string getCaptainIcon(int id);
    std::string getIcon() const { return getCaptainIcon(id_); }

private:
    std::string name_;
    int id_ = 0;
    bool locked_ = true;
    int levelCount_ = 0;
    bool onDuty_ = false;
    int experience_ = 0;
    int purchaseType_ = kPurchaseUnpriced;
    int price_ = 0;
    std::vector<std::unique_ptr<Skill>> skills_;
    std::vector<int> skillExperiences_{0, 0, 0};
    int levelIndex_ = 1;
    std::map<int, std::unique_ptr<CaptainLevel>> levels_;
    int skillEnergy_ = 0;
};

// Nothing creates or uses it.
class CaptainType {};
