// The real captain, skill, achievement and collection files of Resources/, loaded the way
// start-up loads them, and checked against the other files they name.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CatalogueFixture.h"
#include "GameObject/AchievementGalaxy.h"
#include "GameObject/AchievementType.h"
#include "GameObject/Captain.h"
#include "GameObject/CollectionGalaxy.h"
#include "GameObject/CollectionType.h"
#include "GameObject/SkillType.h"
#include "Model/AchievementLoader.h"
#include "Model/CaptainSkillsLoader.h"
#include "Model/CollectionLoader.h"
#include "Model/Parameters.h"
#include "Model/TuningGlobals.h"
#include "PackageFiles.h"
#include "Utils/StringSplit.h"

namespace {

using cataloguetest::CatalogueTest;

// Texts that only a load with a problem logs.
const char* const kFailureMarks[] = {
    "FAILSE", "FAILES", "Failed", "failed", "error", "invalid", "refused", "missing", "Assert failed",
    "does not", "Null", "Exists", "cannot", "skipped", "has no", "not valid", "out of range", "given twice",
};

// Returns the logged lines that contain one of the failure texts. The search is case-sensitive,
// which is why both Failed and failed are on the list.
std::vector<std::string> failureLines(const eng::LogCapture& log) {
    std::vector<std::string> bad;
    for (const std::string& line : log.lines())
        for (const char* mark : kFailureMarks)
            if (line.find(mark) != std::string::npos) {
                bad.push_back(line);
                // One match is enough; without this a line such as "Assert failed" would be listed
                // once for each text it contains.
                break;
            }
    return bad;
}

// Galaxy names split by kind. The finite ones keep the order of the file, because the tests match
// page n with entry n - 1; the endless ones are only searched by name.
struct GalaxyNames {
    std::vector<std::string> finite;   // in number order
    std::set<std::string> endless;
};

GalaxyNames galaxyNames() {
    GalaxyNames names;
    tinyxml2::XMLDocument doc;
    std::string text = packagefiles::resource("Maps/galaxy");
    // An empty or broken file gives empty lists, not a failure here. The callers notice through
    // their check on the number of finite galaxies.
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) return names;
    for (const tinyxml2::XMLElement* g = doc.RootElement()->FirstChildElement("g"); g; g = g->NextSiblingElement("g")) {
        const char* name = g->Attribute("name");
        if (!name) continue;
        // Numbers from 100 up mark endless galaxies. A missing num attribute reads as 0 in
        // tinyxml2 and so counts as finite.
        if (g->IntAttribute("num") >= 100) names.endless.insert(name);
        else names.finite.push_back(name);
    }
    return names;
}

// Collects the names that skills may refer to. A parse failure returns an empty set, which the
// caller's check for mi04 turns into a test failure.
std::set<std::string> weaponNames() {
    std::set<std::string> names;
    tinyxml2::XMLDocument doc;
    std::string text = packagefiles::resource("weapons.xml");
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return names;
    for (const tinyxml2::XMLElement* w = doc.RootElement()->FirstChildElement("w"); w; w = w->NextSiblingElement("w"))
        if (const char* name = w->Attribute("name")) names.insert(name);
    return names;
}

// Every test here starts with the four catalogues loaded into the registry, so the tests only read
// and compare.
class PackageCataloguesTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // The plain resources are copied into the package in scrambled form, the form the loaders
        // read. Each captain file is named here, so a new captain in captain_list also needs an
        // entry in this loop.
        for (const char* file : {"Units/captainSkills_list", "Units/captain_list", "Units/Captain01", "Units/Captain02",
                                 "Units/Captain03", "Units/Captain04", "Units/Achievement", "Units/Collection"}) {
            std::string text = packagefiles::resource(file);
            // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to
            // use records that were never loaded.
            ASSERT_FALSE(text.empty()) << file;
            package.writeScrambled(file, text);
        }
        // Start-up's order: skills before any captain names them.
        CaptainSkillsLoader skills;
        ASSERT_TRUE(skills.loadFromRawFileNamed("Units/captainSkills_list"));
        AchievementLoader achievements;
        ASSERT_TRUE(achievements.loadFromRawFileNamed("Units/Achievement"));
        CollectionLoader collections;
        ASSERT_TRUE(collections.loadFromRawFileNamed("Units/Collection"));
        ASSERT_TRUE(registry.loadAllCaptain());
    }
    eng::LogCapture log;   // made before SetUp runs: it hears every load
};

TEST_F(PackageCataloguesTest, EveryFileLoadsWithoutAFailureLine) {
    // Comparing with an empty vector makes GoogleTest print the offending lines. The success text
    // is checked as well, since a load that never ran would also leave no failure line.
    EXPECT_EQ(std::vector<std::string>{}, failureLines(log));
    EXPECT_TRUE(log.contains("loadAllCaptain SUCCESS!"));
}

// Codes 1 to 9 must all exist, and the total of nine then rules out any other code. Nine types
// share seven kinds, so kinds may repeat but none may be missing.
TEST_F(PackageCataloguesTest, SkillTypesCoverEveryKindWithEveryLevelAndKnownWeapons) {
    const std::set<std::string> weapons = weaponNames();
    ASSERT_TRUE(weapons.count("mi04")) << "the rebel skill fires mi04";
    std::set<int> kinds;
    for (int code = 1; code <= 9; ++code) {
        SCOPED_TRACE(code);
        SkillType* type = registry.findSkillType(code);
        ASSERT_NE(nullptr, type);
        kinds.insert(type->getKind());
        ASSERT_GE(type->getHighestLevel(), 1);
        // Levels have to run without a gap from 1 to the highest, since each number in between is
        // asked for. The null check is fatal because the record is read straight after it.
        for (int level = 1; level <= type->getHighestLevel(); ++level) {
            SkillLevel* record = type->getLevel(level);
            ASSERT_NE(nullptr, record) << level;
            EXPECT_GT(record->upgradeCost, 0);
            // The weapon is optional. Only a level that has one is checked against the weapon
            // file.
            if (record->weapon) {
                EXPECT_TRUE(weapons.count(*record->weapon)) << *record->weapon;
            }
        }
    }
    // An exact set comparison, so a kind that is new to the file fails as surely as one that is
    // absent.
    EXPECT_EQ((std::set<int>{0, 1, 2, 3, 4, 5, 6}), kinds);
    EXPECT_EQ(9, registry.getSkillTypeCount());
    // Behaviours chosen by code need their numbers: shots, a weapon, a target point.
    EXPECT_TRUE(registry.findSkillType(1)->getLevel(1)->weapon.has_value());
    EXPECT_EQ(2, registry.findSkillType(3)->getTarget());
    EXPECT_EQ(2, registry.findSkillType(5)->getTarget());
    EXPECT_FALSE(registry.findSkillType(5)->isContinuous());
    EXPECT_GT(registry.findSkillType(9)->getLevel(1)->count, 0);
}

TEST_F(PackageCataloguesTest, FourCaptainsWithThreeSkillsAndTheTwoSoldOnes) {
    EXPECT_EQ(4, registry.getCaptainCount());
    for (int id = 1; id <= 4; ++id) {
        SCOPED_TRACE(id);
        Captain* captain = registry.findCaptain(id);
        ASSERT_NE(nullptr, captain);
        EXPECT_EQ("captain_name_" + std::to_string(id), captain->getName());
        // Fatal, because the loop below reads slots 1 to 3 directly.
        ASSERT_EQ(3, captain->getTotalSkills());
        for (int slot = 1; slot <= 3; ++slot) EXPECT_NE(nullptr, captain->getSkill(slot)->getSkillType());
        ASSERT_GE(captain->getLevelCount(), 1);
        for (int level = 1; level <= captain->getLevelCount(); ++level)
            EXPECT_NE(nullptr, captain->findCaptainLevel(level)) << level;
        // Only captain 1 starts unlocked; the other three must come from the file locked.
        EXPECT_EQ(id != 1, captain->getCaptainLock());
    }
    // The ways to buy match the locks: the open captain has none, captain 2 costs gems and
    // therefore needs a positive price, and captains 3 and 4 are sold in the shop, where no price
    // is checked.
    EXPECT_EQ(Captain::kPurchaseNone, registry.findCaptain(1)->getPurchaseType());
    EXPECT_EQ(Captain::kPurchaseGems, registry.findCaptain(2)->getPurchaseType());
    EXPECT_GT(registry.findCaptain(2)->getPrice(), 0);
    EXPECT_EQ(Captain::kPurchaseShop, registry.findCaptain(3)->getPurchaseType());
    EXPECT_EQ(Captain::kPurchaseShop, registry.findCaptain(4)->getPurchaseType());
    // The tutorial flies captain 4 at level 15 with its third skill at level 10.
    Captain* tutorial = registry.findCaptain(4);
    EXPECT_GE(tutorial->getLevelCount(), 15);
    EXPECT_GE(tutorial->getSkill(3)->getSkillType()->getHighestLevel(), 10);
}

// Goals refer to galaxies, unit files and captains by name, so a misspelt name would load without
// trouble and leave the goal unreachable. Each kind of goal is therefore checked against the file
// or record its names should point to.
TEST_F(PackageCataloguesTest, AchievementPagesAreTheGalaxiesAndTheirGoalsNameRealThings) {
    const GalaxyNames galaxies = galaxyNames();
    // The loop below takes entry index - 1 for pages 1 to 3, so fewer than three finite galaxies
    // would read past the end.
    ASSERT_EQ(3u, galaxies.finite.size());
    std::set<std::string> allGalaxies(galaxies.finite.begin(), galaxies.finite.end());
    allGalaxies.insert(galaxies.endless.begin(), galaxies.endless.end());
    std::set<std::string> captainNames;
    for (int id = 1; id <= 4; ++id) captainNames.insert(registry.findCaptain(id)->getName());

    ASSERT_EQ(3, registry.getAchievementGalaxyCount());
    std::set<int> kinds;
    for (int index = 1; index <= 3; ++index) {
        AchievementGalaxy* page = registry.findAchievementGalaxy(index);
        ASSERT_NE(nullptr, page);
        EXPECT_EQ(galaxies.finite[static_cast<size_t>(index - 1)], page->getName());
        // The total declared for the page has to equal the number of goals loaded. The next loop
        // then asks for every id from 1 to that number, so ids may not have gaps.
        EXPECT_EQ(page->getAchievementTypeTotal(), page->getCount());
        for (int id = 1; id <= page->getCount(); ++id) {
            AchievementType* goal = page->findAchievementType(id);
            ASSERT_NE(nullptr, goal) << index << "/" << id;
            SCOPED_TRACE(goal->getKey());
            kinds.insert(goal->getKind());
            EXPECT_TRUE(goal->isBound());
            EXPECT_GT(goal->getTarget(), 0);
            EXPECT_FALSE(goal->getText().empty());
            int kind = goal->getKind();
            // Kinds 2 and 8 to 11 carry a galaxy name, which may be finite or endless, except that
            // kind 2 must name an endless one.
            if (kind == 2 || (kind >= 8 && kind <= 11)) {
                EXPECT_TRUE(allGalaxies.count(goal->getSecondConditionName())) << goal->getSecondConditionName();
                if (kind == 2) {
                    EXPECT_TRUE(galaxies.endless.count(goal->getSecondConditionName()));
                }
            }
            // Kinds 4 and 5 name files under Units. Kind 5 has a second name, which is checked on
            // its own below.
            if (kind == 4 || kind == 5) {
                EXPECT_FALSE(packagefiles::resource("Units/" + goal->getValueName1()).empty()) << goal->getValueName1();
            }
            if (kind == 5) {
                EXPECT_FALSE(packagefiles::resource("Units/" + goal->getValueName2()).empty()) << goal->getValueName2();
            }
            // Kinds 6 and 7 name a captain only when their first value is 0; with another value
            // there is no name to check.
            if ((kind == 6 || kind == 7) && goal->getValue1() == 0) {
                EXPECT_TRUE(captainNames.count(goal->getValueName1())) << goal->getValueName1();
            }
        }
    }
    // Every kind the progress registry advances has a goal.
    for (int kind : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12}) EXPECT_TRUE(kinds.count(kind)) << kind;
    // The first win ever counts on goal 1 of the first galaxy's page.
    EXPECT_NE(nullptr, registry.findAchievementGalaxy(1)->findAchievementType(1));
}

TEST_F(PackageCataloguesTest, CollectionSetsAreBlocksOfFiveThatTheMapsOfTheirGalaxyDrop) {
    const GalaxyNames galaxies = galaxyNames();
    ASSERT_EQ(static_cast<int>(galaxies.finite.size()), registry.getCollectionGalaxyCount());
    // Runs on across sets and pages without being reset. If the first page held two sets, they
    // would be 1 to 5 and 6 to 10, and the second page would have to begin at 11. Adding a set to
    // an early page therefore renumbers every article after it.
    int next = 1;
    for (int index = 1; index <= registry.getCollectionGalaxyCount(); ++index) {
        CollectionGalaxy* page = registry.getCollectionGalaxy(index);
        EXPECT_EQ(galaxies.finite[static_cast<size_t>(index - 1)], page->getName());
        ASSERT_GE(page->getCollectionTypeCount(), 1);
        // Begins empty for each page, so a drop that belongs to another galaxy's page is reported.
        std::set<int> pageArticles;
        for (int i = 1; i <= page->getCollectionTypeCount(); ++i) {
            CollectionType* set = page->getCollectionType(i);
            EXPECT_GT(set->getRewardCode(), 0) << set->getName();
            EXPECT_GT(set->getRewardAmount(), 0) << set->getName();
            ASSERT_EQ(5u, set->getArticles().size());
            for (int article : set->getArticles()) {
                EXPECT_EQ(next++, article);
                pageArticles.insert(article);
            }
        }
        // Articles dropped on a galaxy's maps belong to that galaxy's page.
        for (int stage = 1; stage <= 10; ++stage) {
            const std::string map = "Maps/map" + std::to_string(index) + "_" + std::to_string(stage);
            tinyxml2::XMLDocument doc;
            std::string text = packagefiles::resource(map);
            // A stage without a readable map is passed over, as is one without drop data below, so
            // ten is an upper limit and not a required number of stages.
            if (text.empty() || doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) continue;
            const tinyxml2::XMLElement* drops = doc.RootElement()->FirstChildElement("drop_conf");
            const char* data = drops ? drops->Attribute("data") : nullptr;
            if (!data) continue;
            std::vector<std::string> fields;
            stringSplit(data, ',', fields);
            // The fields form pairs with the article number first, so "5,20,7,10" checks 5 and 7.
            // Writing the test as f + 1 keeps an empty list from wrapping below zero and ignores
            // an unpaired last field. Text that is not a number becomes 0, which is in no set, so
            // it fails the check.
            for (size_t f = 0; f + 1 < fields.size(); f += 2)
                EXPECT_TRUE(pageArticles.count(std::atoi(fields[f].c_str()))) << map << " drops article " << fields[f];
        }
    }
}

// Puts the tuning globals back as they were.
class TuningGlobalsKeeper {
public:
    // Copies the current values. Together with the destructor this also covers a test that leaves
    // early through a failed assertion, so later tests in the same process see the old tuning.
    TuningGlobalsKeeper() {
        for (size_t i = 0; i < kCount; ++i) saved_[i] = *globals()[i];
    }
    ~TuningGlobalsKeeper() {
        for (size_t i = 0; i < kCount; ++i) *globals()[i] = saved_[i];
    }

private:
    // Must match the number of pointers listed in globals(). Too many entries would not compile,
    // but too few would leave null pointers that the constructor then follows.
    static constexpr size_t kCount = 22;
    // Both constructor and destructor go through this one list, so position i in saved_ always
    // means the same global. A new tuning value has to be added here to be restored.
    static float* const* globals() {
        static float* const all[kCount] = {
            &gDistanceTolerance, &gDecelerateDistance, &gMinDecelerateSpeed, &gStandbyRadius, &gFighterSpeedVaryRate,
            &gRangeSpeedVaryRateTop, &gRangeSpeedVaryRateBottom, &gAlliesOffsetKeep, &gFighterMoveOmega_,
            &gFighterMoveOmega, &gRotationTolerance, &gFighterPosXLeft, &gAttTarSearchFreq, &gAttTarSearchRegulator,
            &gFixTarSearchFreq, &gFixTarSearchRegulator, &gAttackWeight, &gAttackRangeWeight, &gAttackIntervalWeight,
            &gMaxHpWeight, &gHpRemainWeight, &gDefenceWeight,
        };
        return all;
    }
    float saved_[kCount];
};

// The keeper is declared first and so destroyed last, after the globals have been changed and
// checked. Loading and applying are separate steps: the values are compared only after
// applyConfig.
TEST(PackageParametersTest, TheParameterFileSetsEveryTuningGlobal) {
    TuningGlobalsKeeper keep;
    ScrambledPackage package("param-file");
    package.writeScrambled("param.xml", packagefiles::resource("param.xml"));
    Parameters parameters;
    eng::LogCapture log;
    ASSERT_TRUE(parameters.loadFromFile("param.xml"));
    parameters.applyConfig();
    // A parameter missing from the file is reported by a line with this beginning, so its absence
    // shows that every value was found and no global just kept its old number.
    EXPECT_FALSE(log.containsSubstring("Parameters: no "));
    EXPECT_FALSE(log.containsSubstring("Assert failed"));
    EXPECT_EQ(4, gDistanceTolerance);
    // The f suffix matters: 0.1 as a double differs from the nearest float, and the exact
    // comparison would fail.
    EXPECT_EQ(0.1f, gAttTarSearchFreq);
    EXPECT_EQ(kFighterMoveOmega, gFighterMoveOmega);
    // Positions and speeds fit a map 640 wide.
    EXPECT_LT(gFighterPosXLeft, 320);
    EXPECT_LT(gStandbyRadius, 640);
    // The two rates bound a range, so the top has to lie above the bottom.
    EXPECT_GT(gRangeSpeedVaryRateTop, gRangeSpeedVaryRateBottom);
}

} // namespace
