/*
 * These tests load fighter and giant files from a scrambled package into the global
 * gFighterManager. Fighters arrive either for a map, as battle types that go away with the battle,
 * or from the player's saved list, as types that stay. The giant has a single slot, which a failed
 * load leaves empty. One bad fighter file is logged and skipped without failing the whole load, so
 * the tests look at the type count and the log besides the return value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameObject/FighterType.h"
#include "GameObject/GiantType.h"
#include "Map/GameMap.h"
#include "Model/Data.h"
#include "Model/DataLoader.h"
#include "Model/FighterManager.h"
#include "engine/base/Log.h"
#include "ScrambledPackage.h"
#include "Classes/Model/TestDataLoader.h"

namespace {

// The result is a fighter with two levels, lv1 and lv5. The name has to match the file's name and
// the type has to be a known one, so a test makes a bad file by passing a wrong value for either.
std::string fighterFile(const std::string& name, int num, const std::string& type = "blood-a") {
    return R"(<fighter><atts name=")" + name + R"(" type=")" + type + R"(" num=")" + std::to_string(num) +
           R"(" can_attack="1" can_move="1"/><levels><lv1><upgrade attack="5"/></lv1><lv5><upgrade attack="9"/></lv5></levels></fighter>)";
}

class DataLoaderUnitsTest : public ::testing::Test {
protected:
    ScrambledPackage package{"loader-units"};

    // The manager is global, so types and giant are removed here, or the counts in the next test
    // would be off.
    void TearDown() override {
        gFighterManager.removeAllFighterType();
        gFighterManager.addGiantType(nullptr);
    }

    static GameMap mapOf(std::vector<MapFighter> fighters) {
        GameMap map;
        map.setMapFighters(std::move(fighters));
        return map;
    }
};

TEST_F(DataLoaderUnitsTest, MapFightersLoadOnceAsBattleTypesAndLeaveWithTheBattle) {
    package.writeScrambled("Units/pf21", fighterFile("pf21", 21));
    package.writeScrambled("Units/ef100", fighterFile("ef100", 100));
    package.writeScrambled("Units/ef101", fighterFile("ef101", 101, "blood-s"));
    package.writeScrambled("Units/ef102", fighterFile("somebody", 102));
    package.writeScrambled("Units/ef103", fighterFile("ef103", 103, "bomber"));

    // The player's type of a name the map also uses.
    auto player = std::make_unique<FighterType>();
    player->name = "pf21";
    player->id = 21;
    // The manager takes ownership, and the returned pointer is kept to check later that this same
    // object is still in place.
    FighterType* held = gFighterManager.addFighterType(std::move(player));

    // Eight entries: ef100 twice, pf21 already held by the player, ef101 good, and four that fail:
    // a wrong inner name, an unknown type, a missing file and a path out of the folder.
    GameMap map = mapOf({{"ef100", 5}, {"pf21", 3}, {"ef101", 1}, {"ef100", 2}, {"ef102", 1}, {"ef103", 1},
                         {"missing", 1}, {"../pf21", 1}});
    eng::LogCapture log;
    // The load reports success in spite of the four failures.
    EXPECT_TRUE(testDataLoader().loadMapFighters(&map));
    EXPECT_EQ(held, gFighterManager.findFighterType("pf21")) << "the player's type is not replaced";
    ASSERT_TRUE(gFighterManager.findFighterType("ef100"));
    EXPECT_EQ(2u, gFighterManager.findFighterType("ef100")->levels().size());
    EXPECT_TRUE(gFighterManager.isBattleFighterType("ef101"));
    // The three are the player's pf21 plus ef100 and ef101.
    EXPECT_EQ(3u, gFighterManager.fighterTypeCount());
    std::vector<std::string> lines = log.lines();
    EXPECT_EQ(4, std::count(lines.begin(), lines.end(), "Load Fighter Failed!"));
    EXPECT_TRUE(log.contains("Fighter file Units/ef102 names its fighter otherwise (8 characters)"));
    EXPECT_TRUE(log.contains("Fighter file Units/ef103 has no fighter class"));
    // The message gives the length of "../pf21", which is 7, and not the name itself.
    EXPECT_TRUE(log.contains("Map fighter name of 7 characters is not a file under \"Units/\""));
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "Fighter Type Loaded: 1 100")) << "loaded once";

    // A second battle on the same map loads nothing again.
    log.clear();
    EXPECT_TRUE(testDataLoader().loadMapFighters(&map));
    EXPECT_FALSE(log.containsSubstring("Fighter Type Loaded"));

    // Leaving the battle: one removal per map fighter.
    const int before = FighterType::liveCount();
    // The loop also names ef100 a second time, the player's pf21 and the four that never loaded.
    // Removing those must do nothing.
    for (int i = 1; i <= map.getFighterCount(); ++i) gFighterManager.removeBattleFighterType(map.getFighterType(i));
    // Only ef100 and ef101 go, hence two fewer.
    EXPECT_EQ(before - 2, FighterType::liveCount());
    EXPECT_EQ(held, gFighterManager.findFighterType("pf21"));
    EXPECT_EQ(1u, gFighterManager.fighterTypeCount());

    log.clear();
    // A null map is logged as a failed assert, yet the call still returns true.
    EXPECT_TRUE(testDataLoader().loadMapFighters(nullptr));
    EXPECT_TRUE(log.contains("Assert failed: Load Fighters From Null Map!"));
}

TEST_F(DataLoaderUnitsTest, GiantLoadsIntoTheSlotAndAFailureLeavesNoGiant) {
    package.writeScrambled("Units/giant1", R"(<giant hp="900" tex="a.png"><parts><p d="1"/></parts><guns/></giant>)");
    package.writeScrambled("Units/giant9", R"(<giant hp="1" tex="a.png"><parts><p d="2"/></parts><guns/></giant>)");
    eng::LogCapture log;
    EXPECT_TRUE(testDataLoader().loadGiant("giant1"));
    ASSERT_TRUE(gFighterManager.getGiantType());
    EXPECT_EQ(900, gFighterManager.getGiantType()->hp);
    EXPECT_TRUE(log.contains("Giant Units/giant1 load ok!"));

    EXPECT_FALSE(testDataLoader().loadGiant("giant9"));
    EXPECT_TRUE(log.contains("Giant Units/giant9 load failed!"));
    EXPECT_EQ(nullptr, gFighterManager.getGiantType()) << "never the giant of an earlier map";

    // The slot is filled again first, so that the missing file can be seen to empty it.
    ASSERT_TRUE(testDataLoader().loadGiant("giant1"));
    EXPECT_FALSE(testDataLoader().loadGiant("absent"));
    EXPECT_EQ(nullptr, gFighterManager.getGiantType());
    // A name this long must be refused before it becomes a path; the log gives its length and
    // never the name.
    const std::string longName(600, 'g');
    log.clear();
    EXPECT_FALSE(testDataLoader().loadGiant(longName.c_str()));
    EXPECT_FALSE(testDataLoader().loadGiant(nullptr));
    EXPECT_TRUE(log.contains("Giant name of 600 characters does not fit \"Units/<name>\""));
    // Without a usable path to print, the failure line uses a fixed text instead.
    EXPECT_TRUE(log.contains("Giant (unusable name) load failed!"));
    for (const std::string& line : log.lines()) EXPECT_EQ(std::string::npos, line.find(longName));
}

TEST_F(DataLoaderUnitsTest, EveryFighterOfThePlayersListLoadsAsAPlayerType) {
    // The fighter list is kept in the save database, so that has to be open before loadFighterList
    // runs.
    ASSERT_TRUE(gData.init());
    ASSERT_TRUE(gData.checkAndFixDefaults());
    package.writeScrambled("Units/player_fighter_list",
                           "pf1,1,0,0\npf21,21,0,0\npf41,41,1,3\npf61,61,1,6\npf81,81,1,9\n");
    package.writeScrambled("Units/pf1", fighterFile("pf1", 1, "gatherer"));
    package.writeScrambled("Units/pf21", fighterFile("pf21", 21));
    package.writeScrambled("Units/pf41", fighterFile("pf41", 41, "blood-s"));
    package.writeScrambled("Units/pf81", fighterFile("pf81", 81, "guardian"));
    ASSERT_TRUE(testDataLoader().loadFighterList());

    eng::LogCapture log;
    // pf61 is on the list but has no file. It costs one logged failure, and the other four still
    // load.
    EXPECT_TRUE(testDataLoader().loadFighterTypesOfList());
    EXPECT_EQ(4u, gFighterManager.fighterTypeCount());
    EXPECT_TRUE(log.contains("Fighter Loading ... (Units/pf21)"));
    EXPECT_TRUE(log.contains("Assert failed: Load Fighter Failed"));
    for (const char* name : {"pf1", "pf21", "pf41", "pf81"}) {
        EXPECT_TRUE(gFighterManager.findFighterType(name)) << name;
        // Not being battle types is what keeps these out of reach when a battle's types are
        // removed.
        EXPECT_FALSE(gFighterManager.isBattleFighterType(name)) << name;
    }
    EXPECT_EQ(nullptr, gFighterManager.findFighterType("pf61"));
    // The fixture's TearDown clears the fighter manager but not gData, so this test closes the
    // save and empties the list itself.
    gData.close();
    gData.clearFighterList();
}

} // namespace
