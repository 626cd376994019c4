#pragma once
// The progress registry over a fresh save: galaxies "g1" (1, five stages), "g2" (2) and
// the black hole "hole1" (100); fighter 21 "attackA21"; two achievement pages whose
// records cover every kind the events advance; captains and skill types added by the
// tests that need them. Everything is taken out of the globals again at the end.

#include <memory>
#include <string>
#include <vector>

#include "GameObject/AchievementGalaxy.h"
#include "GameObject/AchievementType.h"
#include "GameObject/Captain.h"
#include "GameObject/FighterType.h"
#include "GameObject/SkillType.h"
#include "Model/CommonSave.h"
#include "Model/Data.h"
#include "Model/FighterManager.h"
#include "Model/GalaxyData.h"
#include "Model/GalaxyManager.h"
#include "Model/MainInterfaceManager.h"
#include "SaveTestFixture.h"
#include "engine/storage/SettingsStore.h"

namespace registrytest {

// One achievement as the file would describe it.
struct Goal {
    int id;
    int kind;
    int target;
    std::string second = "";   // the galaxy it is about
    std::string valueName1 = "";
    std::string valueName2 = "";
    int value1 = 0;
};

// Page 1, "g1".
const std::vector<Goal> kPage1 = {
    {1, 3, 1},                        // the first finite win
    {2, 0, 1000},                     // gems gained (starts at 200)
    {3, 1, 100},                      // diamonds gained (starts at 30)
    {4, 8, 3, "g1"},                  // enemy kills in g1
    {5, 9, 1, "g1"},                  // giant kills in g1
    {6, 8, 3, "g2"},                  // enemy kills in g2
    {7, 10, 3, "g1"},                 // three-medal stages of g1
    {8, 11, 5, "g1"},                 // won stages of g1
    {9, 2, 300, "hole1"},             // seconds held in hole1
    {10, 12, 1},                      // first endless result
    {11, 4, 10, "", "attackA21"},     // attackA21's level
    {12, 5, 1, "", "attackA21", "attackA22"},   // attackA21 reformed into attackA22
    {13, 6, 1, "", "Nova", "", 0},    // Nova levelled up
    {14, 6, 5, "", "", "", 1},        // highest captain level
    {15, 6, 2, "", "", "", 2},        // captains at their top level
    {16, 7, 1, "", "Nova", "", 0},    // a skill of Nova upgraded
    {17, 7, 3, "", "", "", 1},        // most top skills of one captain
    {18, 7, 1, "", "", "", 2},        // captains with every skill at the top
    {19, 13, 2},                      // the scripted goal
};
// Page 2, "g2": its records may be about other galaxies too.
const std::vector<Goal> kPage2 = {
    {1, 8, 10, "g1"},
    {2, 0, 500},
};

class RegistryTest : public savetest::SaveDatabaseTest {
public:
    MainInterfaceManager& registry = gMainInterfaceManager;

    void SetUp() override {
        SaveDatabaseTest::SetUp();
        start(gData);
        eng::SettingsStore::instance().openAt(dir);
        savedGalaxies_ = gGalaxyManager;
        gGalaxyManager = new GalaxyManager();
        addGalaxy(1, "g1", 5);
        addGalaxy(2, "g2", 5);
        addGalaxy(100, "hole1", 0);
        auto fighter = std::make_unique<FighterType>();
        fighter->id = 21;
        fighter->name = "attackA21";
        gFighterManager.addFighterType(std::move(fighter));
        addPage(1, "g1", kPage1);
        addPage(2, "g2", kPage2);
    }

    void TearDown() override {
        registry.removeEventObserve();
        registry.removeGameObserver();
        registry.removeAllAchievementGalaxy();
        registry.removeAllCollectionGalaxy();
        registry.removeAllCaptain();
        registry.removeAllSkillTypes();
        registry.captainOnDutyId = 1;
        gFighterManager.removeAllFighterType();
        delete gGalaxyManager;
        gGalaxyManager = savedGalaxies_;
        eng::SettingsStore::instance().resetForTests();
        gData.close();
        SaveDatabaseTest::TearDown();
    }

    static void addGalaxy(int number, const char* name, int stages) {
        auto galaxy = std::make_unique<GalaxyData>(number, name);
        galaxy->stages = static_cast<int16_t>(stages);
        gGalaxyManager->addGalaxy(std::move(galaxy));
    }

    void addPage(int index, const char* name, const std::vector<Goal>& goals) {
        auto* page = new AchievementGalaxy();
        page->setName(name);
        page->setIndex(index);
        page->setLocked(false);
        for (const Goal& goal : goals) {
            auto* record = new AchievementType();
            record->setId(goal.id);
            record->setKey(std::string(name) + "_goal_" + std::to_string(goal.id));
            record->setKind(goal.kind);
            record->setTarget(goal.target);
            record->setSecondConditionName(goal.second);
            record->setValueName1(goal.valueName1);
            record->setValueName2(goal.valueName2);
            record->setValue1(goal.value1);
            record->setExchange(index, 0);
            page->addAchievementType(record);
            page->setCount(goal.id);
        }
        ASSERT_TRUE(registry.addAchievementGalaxy(page));
    }

    AchievementType* goal(int page, int id) const {
        AchievementGalaxy* galaxy = registry.findAchievementGalaxy(page);
        return galaxy ? galaxy->findAchievementType(id) : nullptr;
    }
    int progress(int page, int id) const {
        AchievementType* record = goal(page, id);
        return record ? record->getCurrentProgress() : -1;
    }
    // What the save holds for a goal: {exchanged, progress}, empty when nothing.
    static std::vector<int> saved(int page, int id) {
        std::vector<int> state;
        gData.getAchievementType(id, page, state);
        return state;
    }
    static int unseen(int page) {
        int counts[3] = {0, 0, 0};
        gData.getHaveAchievementCount(counts[0], counts[1], counts[2]);
        return counts[page - 1];
    }

    // A captain with `levels` levels, unlocked at `level` unless locked.
    Captain* addCaptain(int id, const char* name, int levels, int level, bool locked = false) {
        auto* captain = new Captain();
        captain->setId(id);
        captain->setName(name);
        captain->setLevelCount(levels);
        captain->setCaptainLevelIndex(level);
        if (!locked) {
            captain->setCaptainLock(false);
            captain->setCaptainLevelIndex(level);
            captain->updateCaptainLevel();
        }
        registry.addCaptain(captain);
        return captain;
    }
    // Skill type `code` topping out at `top`.
    void addSkillType(int code, int top) {
        SkillType* type = SkillType::createSkillType(kSkillKindAttack);
        type->setCode(code);
        type->setHighestLevel(top);
        registry.addSkillType(type);
    }
    // Three slots of skill type 1 at the given levels.
    static void giveSkills(Captain* captain, int a, int b, int c) {
        for (int slot = 0; slot < 3; ++slot) captain->addCaptainSkillType(slot, 1, 10);
        captain->getSkill(1)->setLevel(a);
        captain->getSkill(2)->setLevel(b);
        captain->getSkill(3)->setLevel(c);
    }

private:
    GalaxyManager* savedGalaxies_ = nullptr;
};

} // namespace registrytest
