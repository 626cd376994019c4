#pragma once
// One page of achievements, ordered by key; its name is a language key and the name of
// the stage galaxy whose goals it holds.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameObject/AchievementType.h"

class AchievementGalaxy {
public:
    AchievementGalaxy() = default;
    AchievementGalaxy(const AchievementGalaxy&) = delete;
    AchievementGalaxy& operator=(const AchievementGalaxy&) = delete;

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    bool isLocked() const { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }
    // The id of the last achievement read: the screen shows ids 1 to count.
    int getCount() const { return count_; }
    void setCount(int count) { count_ = count; }
    int getIndex() const { return index_; }
    void setIndex(int index) { index_ = index; }

    // Takes the record; a key already present (logged) or null frees it and gives false.
    bool addAchievementType(AchievementType* record);
    AchievementType* findAchievementType(int id) const;
    // First in key order of that kind, with value name 1 equal to valueName when given.
    AchievementType* findAchievementType(int kind, const char* valueName) const;
    // As above, also with the second condition name equal to second when given.
    AchievementType* findAchievementType(int kind, const char* second, const char* valueName) const;
    AchievementType* findAchievementType(const char* key) const;
    void findAchievementTypeVector(int kind, const char* second, const char* valueName,
                                   std::vector<AchievementType*>* list) const;
    void findAchievementTypeVector(int kind, std::vector<AchievementType*>* list) const;
    // Every record whose dirty flag equals `dirty`, in key order.
    void findAchievementTypeVector(bool dirty, std::vector<AchievementType*>* list) const;
    // A completed achievement waits to be claimed.
    bool havaExchangeAchievement() const;
    int getAchievementCount(int kind) const;
    int getAchievementTypeTotal() const { return static_cast<int>(achievements_.size()); }
    void removeAllAchievementType() { achievements_.clear(); }

private:
    std::string name_;
    std::map<std::string, std::unique_ptr<AchievementType>> achievements_;
    bool locked_ = true;
    int count_ = 0;
    int index_ = 0;
};
