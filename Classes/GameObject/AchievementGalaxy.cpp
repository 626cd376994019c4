/*
 * Holds one page's achievement records in a map that owns them, and answers searches by id, key,
 * kind, condition names or dirty flag. Apart from the key lookup, searches walk the whole map in
 * key order, so the first match is the one with the lowest key. Returned pointers still belong to
 * the page and die when it is cleared or destroyed.
 */
#include "GameObject/AchievementGalaxy.h"

#include <cstring>

#include "engine/base/Log.h"

namespace {

// A null name means "do not compare". An empty string is a real condition and matches only records
// whose own name is empty.
bool matches(const AchievementType& record, int kind, const char* second, const char* valueName) {
    if (record.getKind() != kind) return false;
    if (second && record.getSecondConditionName() != second) return false;
    if (valueName && record.getValueName1() != valueName) return false;
    return true;
}

} // namespace

bool AchievementGalaxy::addAchievementType(AchievementType* record) {
    // Ownership is taken before any check, so the early returns free the record.
    std::unique_ptr<AchievementType> owned(record);
    ENG_ASSERT(record, "Null AchievementType!");
    if (!record) return false;
    if (achievements_.count(record->getKey())) {
        eng::log("addAchievementType insert error! : %d", record->getId());
        return false;
    }
    // The map keeps its own copy of the key, so a later setKey on the record does not move it; set
    // the key before adding.
    std::string key = record->getKey();
    achievements_.emplace(std::move(key), std::move(owned));
    return true;
}

AchievementType* AchievementGalaxy::findAchievementType(int id) const {
    // The map is ordered by key, not id, hence the scan. Keys compare as text: "10" comes before
    // "2".
    for (const auto& entry : achievements_)
        if (entry.second->getId() == id) return entry.second.get();
    return nullptr;
}

AchievementType* AchievementGalaxy::findAchievementType(int kind, const char* valueName) const {
    return findAchievementType(kind, nullptr, valueName);
}

AchievementType* AchievementGalaxy::findAchievementType(int kind, const char* second, const char* valueName) const {
    for (const auto& entry : achievements_)
        if (matches(*entry.second, kind, second, valueName)) return entry.second.get();
    return nullptr;
}

AchievementType* AchievementGalaxy::findAchievementType(const char* key) const {
    // Building a std::string from null is undefined, so null is answered before the lookup.
    if (!key) return nullptr;
    auto it = achievements_.find(key);
    return it == achievements_.end() ? nullptr : it->second.get();
}

void AchievementGalaxy::findAchievementTypeVector(int kind, const char* second, const char* valueName,
                                                  std::vector<AchievementType*>* list) const {
    ENG_ASSERT(list, "Null list!");
    if (!list) return;
    // Matches are appended; whatever the list already held stays in front of them.
    for (const auto& entry : achievements_)
        if (matches(*entry.second, kind, second, valueName)) list->push_back(entry.second.get());
}

void AchievementGalaxy::findAchievementTypeVector(int kind, std::vector<AchievementType*>* list) const {
    findAchievementTypeVector(kind, nullptr, nullptr, list);
}

// The argument's type picks the overload: true selects dirty records, while 1 selects records of
// kind 1.
void AchievementGalaxy::findAchievementTypeVector(bool dirty, std::vector<AchievementType*>* list) const {
    ENG_ASSERT(list, "Null list!");
    if (!list) return;
    for (const auto& entry : achievements_)
        if (entry.second->isDirty() == dirty) list->push_back(entry.second.get());
}

bool AchievementGalaxy::havaExchangeAchievement() const {
    for (const auto& entry : achievements_) {
        const AchievementType& record = *entry.second;
        // Reaching the target exactly is enough: 50 of 50 with the flag still 0 counts as
        // claimable.
        if (record.getExchanged() == 0 && record.getCurrentProgress() >= record.getTarget()) return true;
    }
    return false;
}

int AchievementGalaxy::getAchievementCount(int kind) const {
    int count = 0;
    for (const auto& entry : achievements_)
        if (entry.second->getKind() == kind) ++count;
    return count;
}
