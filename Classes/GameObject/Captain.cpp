/*
 * Keeps one captain's progress in memory and exchanges it with the save through gData. The
 * saved-state getters try the save first and refresh the cached field when the read succeeds. The
 * setters for level, experience and skill experience change the cache only, until the matching
 * update call writes it, whereas unlocking and going on duty write at once. The captain owns its
 * skills and level records, while skill energy is held in memory alone.
 */
#include "GameObject/Captain.h"

#include <algorithm>
#include <cstdio>

#include "GameObject/SkillType.h"
#include "Model/Data.h"
#include "Model/MainInterfaceManager.h"
#include "engine/base/Log.h"

// With vitality 5 and attack 15, a class 3 fighter gets 5 for kind 1 but 0 for kind 3.
int CaptainLevel::getAttibute(int fighterClass, int kind) const {
    switch (kind) {
    case 1: return vitality;
    case 2: return fighterClass == 0 ? collect : 0;
    case 3: return fighterClass == 1 || fighterClass == 2 ? attack : 0;
    case 4: return fighterClass == 3 ? armor : 0;
    case 5: return fighterClass == 4 ? heal : 0;
    default: return 0;
    }
}

void Skill::setSkill(SkillType* type) {
    ENG_ASSERT(type, "Null SkillType!");
    type_ = type;
}

int Skill::getSkillCode() const { return type_ ? type_->getCode() : -1; }

// A slot without a type is not at its maximum, whatever its level.
bool Skill::isMaxLevel() const { return type_ && level_ == type_->getHighestLevel(); }

Captain::Captain() = default;
Captain::~Captain() = default;

int Captain::getCaptainCurrentLevelIndex() {
    int level = levelIndex_;
    // The read goes through a local, so the cached level changes only when the call succeeds.
    if (gData.getCaptainLevel(id_, level)) levelIndex_ = level;
    return levelIndex_;
}

bool Captain::updateCaptainLevel() { return gData.setCaptainLevel(id_, levelIndex_); }

bool Captain::updateCaptainExperience() { return gData.setCaptainExperience(id_, experience_); }

int Captain::getCaptainExperience() {
    int experience = experience_;
    if (gData.getCaptainExperience(id_, experience)) experience_ = experience;
    return experience_;
}

bool Captain::getCaptainLock() {
    bool unlocked = false;
    // The save records unlocked and the field records locked, hence the negation.
    if (gData.isCaptainUnlocked(id_, unlocked)) locked_ = !unlocked;
    return locked_;
}

void Captain::setCaptainLock(bool locked) {
    locked_ = locked;
    // Locking changes the cached flag only; the save is not touched.
    if (locked) return;
    bool saved = false;
    if (gData.isCaptainUnlocked(id_, saved) && saved) {
        // Already unlocked in the save: take its progress, write nothing over it.
        getCaptainCurrentLevelIndex();
        getCaptainExperience();
    } else {
        // Stores the current id and cached level, so both must be set before the captain is
        // unlocked.
        gData.unlockCaptain(id_, levelIndex_);
    }
    std::vector<int> experiences;
    if (gData.getCaptainSkillsExperience(id_, experiences) && !experiences.empty()) {
        // Fits the saved list to three slots: {40} becomes {40, 0, 0}, and a longer list is cut.
        experiences.resize(kMaxSkills, 0);
        skillExperiences_ = experiences;
    } else {
        skillExperiences_.assign(kMaxSkills, 0);
        gData.setCaptainSkillsExperience(id_, skillExperiences_);
    }
}

void Captain::setCaptainOnDuty(bool onDuty) {
    onDuty_ = onDuty;
    // Passing false clears this captain's flag but leaves the stored id as it is.
    if (onDuty) gData.setCaptainOnDuty(id_);
}

int Captain::getCaptainOnDuty() {
    int id = -1;
    if (!gData.getCaptainOnDuty(id)) return -1;
    return id;
}

void Captain::setCaptainSkillsExperience(int slot, int value) {
    if (slot < 1 || slot > kMaxSkills) {
        eng::log("Index out of Range!");
        return;
    }
    // The vector starts with three entries and is brought back to three on each reload, so a slot
    // that passed the check is a valid index: slot 3 writes entry 2.
    skillExperiences_[slot - 1] = value;
}

bool Captain::updateCaptainSkillsExperience() { return gData.setCaptainSkillsExperience(id_, skillExperiences_); }

std::vector<int> Captain::getCaptainSkillsExperience() {
    std::vector<int> experiences;
    if (gData.getCaptainSkillsExperience(id_, experiences) && !experiences.empty()) {
        experiences.resize(kMaxSkills, 0);
        skillExperiences_ = experiences;
    }
    return skillExperiences_;
}

bool Captain::updateCaptainSkills() {
    // With no skills loaded nothing is written, so saved levels are not replaced by zeros.
    if (skills_.empty()) return false;
    std::vector<int> levels(kMaxSkills, 0);
    // addCaptainSkillType refuses a fourth skill, which keeps i within levels. Two skills at
    // levels 4 and 2 are stored as 4, 2, 0.
    for (size_t i = 0; i < skills_.size(); ++i) levels[i] = skills_[i]->getLevel();
    return gData.setCaptainSkills(id_, levels);
}

Skill* Captain::getSkill(int slot) const {
    if (slot < 1 || slot > getTotalSkills()) {
        eng::log("Index out of Range!");
        return nullptr;
    }
    return skills_[static_cast<size_t>(slot - 1)].get();
}

int Captain::getSkillNum(const Skill* skill) const {
    for (size_t i = 0; i < skills_.size(); ++i)
        if (skills_[i].get() == skill) return static_cast<int>(i) + 1;
    return -1;
}

int Captain::getSkillLevel(int slot) const {
    Skill* skill = getSkill(slot);
    return skill ? skill->getLevel() : 0;
}

bool Captain::addCaptainSkillType(int slotIndex, int skillCode, int value) {
    // Saved levels exist for three slots only; a fourth entry would read past them.
    if (slotIndex < 0 || slotIndex >= kMaxSkills || getTotalSkills() >= kMaxSkills) {
        eng::log("Captain %d: skill entry %d refused (a captain has at most %d skills)", id_, slotIndex + 1,
                 kMaxSkills);
        return false;
    }
    std::vector<int> saved;
    gData.getCaptainSkills(id_, saved);
    eng::log("cap skills level: %ld", static_cast<long>(saved.size()));

    auto skill = std::make_unique<Skill>();
    // slotIndex only selects the saved level; the skill itself goes to the end of the list.
    // Entries must therefore be added in file order, or updateCaptainSkills would store levels
    // under different positions than they were read from.
    if (static_cast<size_t>(slotIndex) < saved.size()) skill->setLevel(saved[static_cast<size_t>(slotIndex)]);
    else skill->setLevel(slotIndex == 0 ? 1 : 0);
    skill->setValue(value);
    SkillType* type = gMainInterfaceManager.findSkillType(skillCode);
    if (type) skill->setSkill(type);
    else eng::log("Null Skill Type Of Captain!");
    // A skill whose type was not found is still added, so later skills keep their slot numbers;
    // its code reads as -1.
    skills_.push_back(std::move(skill));
    return true;
}

void Captain::setSkillEnergy(int energy) { skillEnergy_ = std::clamp(energy, 0, kMaxSkillEnergy); }

int Captain::addSkillEnergy(int n) {
    // Energy beyond the limit is lost: 95 plus 10 gives 100.
    skillEnergy_ = std::min(skillEnergy_ + n, kMaxSkillEnergy);
    return skillEnergy_;
}

int Captain::subSkillEnergy(int n) {
    skillEnergy_ = std::max(skillEnergy_ - n, 0);
    return skillEnergy_;
}

CaptainLevel* Captain::findCaptainLevel(int level) const {
    auto it = levels_.find(level);
    return it == levels_.end() ? nullptr : it->second.get();
}

bool Captain::addCaptainLevel(CaptainLevel* level) {
    // Ownership is taken before the checks, so a refused record is freed on return and the caller
    // must not use its pointer again.
    std::unique_ptr<CaptainLevel> owned(level);
    ENG_ASSERT(level, "Null CaptainLevel!");
    if (!level) return false;
    if (levels_.count(level->level)) {
        eng::log("Captain %d: level %d given twice, the first kept", id_, level->level);
        return false;
    }
    int number = level->level;
    levels_.emplace(number, std::move(owned));
    return true;
}

void Captain::setCaptainAmountOfPurchaseType(int kind) {
    purchaseType_ = kind == 1 ? kPurchaseGems : kind == 2 ? kPurchaseShop : kPurchaseNone;
}

std::string Captain::getCaptainIcon(int id) {
    char path[64];
    std::snprintf(path, sizeof path, "img/captains/captain_%d_icon.png", id);
    return path;
}
