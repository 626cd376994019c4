#pragma once
// The station-side registry: achievement galaxies, collection galaxies, loaded captains
// and captain skill types, with the lookups the screens use. It is also the event
// observer that turns game events into achievement progress. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"

class AchievementGalaxy;
class AchievementType;
class CollectionGalaxy;
class CollectionType;
class Captain;
class SkillType;

class MainInterfaceManager : public eng::Object {
public:
    MainInterfaceManager();
    ~MainInterfaceManager() override;

    // Event subscription. Start-up calls registerEventObserve once; the scene director
    // registers the battle events only for battles after the tutorial.
    void registerEventObserve();
    void removeEventObserve();
    void registerGameObserver();
    void removeGameObserver();
    void onEvent(int eventId, const void* data);

    // Records. The registry owns what it accepts and deletes what it refuses (a null,
    // or a name or code already present); true when accepted.
    bool addAchievementGalaxy(AchievementGalaxy* galaxy);
    bool addCollectionGalaxy(CollectionGalaxy* galaxy);
    bool addCaptain(Captain* captain);
    bool addSkillType(SkillType* type);
    void removeAllAchievementGalaxy();
    void removeAllCollectionGalaxy();
    void removeAllCaptain();
    void removeAllCaptainExcept(int captainId);
    void removeAllSkillTypes();

    // "Units/captain_list" and the captain files it names. reloadAllCaptain and
    // loadOneCaptain ("Units/Captain<id>" alone) first delete the loaded captains, so no
    // Captain pointer may be kept across them. Each logs its outcome.
    bool loadAllCaptain();
    bool reloadAllCaptain();
    bool loadOneCaptain(int captainId);
    bool loadAllSkillsType();   // "Units/captainSkills_list"

    // Lookups; a miss gives null.
    AchievementGalaxy* findAchievementGalaxy(int index) const;
    AchievementGalaxy* findAchievementGalaxy(const char* name) const;
    // The number of pages that are not locked.
    int getCompletedAchievementGalaxyCode();
    // The page's count of achievements; 0 (logged) for a missing page.
    int getTotalAchievementOfGalaxy(int index) const;
    int getAchievementGalaxyCount() const { return addAchievementGalaxyCount_; }

    CollectionGalaxy* getCollectionGalaxy(int index) const;   // 1-based
    CollectionGalaxy* findCollectionGalaxy(const char* name) const;
    int getTotalCollectionOfGalaxy(int index) const;
    int getCompletedCollectionGalaxyCode() const { return completedCollectionGalaxyCount_; }
    int getCollectionGalaxyCount() const { return static_cast<int>(collectionGalaxies_.size()); }
    // The first set, page after page in file order, that lists the article.
    CollectionType* findArticleCollection(int articleId) const;

    Captain* findCaptain(int captainId) const;   // the first in name order with that id
    Captain* findCaptain(const char* name) const;
    int getCaptainCount() const { return addCaptainCount_; }

    SkillType* findSkillType(int code) const;
    int getSkillTypeCount() const { return static_cast<int>(skillTypes_.size()); }

    // The captain on duty in memory; the loader, the captain screen and the status bar set it.
    int captainOnDutyId = 1;

private:
    void onEnemyKill(const int* data);
    void onFiniteWin(const int* data);
    bool onEndlessWin(const int* data);   // false: the first endless result ends the handler
    void onFighterUpgrade(const int* data);
    void onFighterReform(const void* data);
    void onCaptainUpgrade(const int* data);
    void onCaptainSkillUpgrade(const int* data);
    void onGem(const int* data);
    void onDiamond(const int* data);
    void onTatter(const int* data);
    void onKind13();
    void saveDirtyProgress();

    // Adds n to a record that is not complete yet; announces it when that completes it.
    void advance(AchievementType* record, int n);
    // Raises a record that is not complete yet to the running total v; never lowers it.
    void setTotal(AchievementType* record, int v);
    // The records of a kind on every page in index order, matched against a galaxy name
    // when one is given.
    std::vector<AchievementType*> recordsOf(int kind, const char* galaxyName) const;
    std::vector<Captain*> unlockedCaptains() const;
    // Captain goals by their value 1: 0 this captain by name, 1 the highest, 2 the complete.
    void advanceCaptainGoals(int kind, const Captain* captain, int highest, int complete);

    std::map<std::string, std::unique_ptr<AchievementGalaxy>> achievementGalaxies_;
    int addAchievementGalaxyCount_ = 0;   // galaxies accepted; indices run 1 to this
    int completedAchievementGalaxyCount_ = 0;
    std::vector<std::unique_ptr<CollectionGalaxy>> collectionGalaxies_;
    int completedCollectionGalaxyCount_ = 0;
    std::map<std::string, std::unique_ptr<Captain>> captains_;
    int addCaptainCount_ = 0;   // captains accepted since the last removeAllCaptain
    std::map<int, std::unique_ptr<SkillType>> skillTypes_;
};

extern MainInterfaceManager& gMainInterfaceManager;
