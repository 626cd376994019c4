/*
 * Checks how galaxies are read from XML, kept in a list, counted and queried, from the parser up
 * to the data loader. Most tests write one shared XML text into a scrambled package, load it and
 * then count it. Loading and counting are separate steps: a load replaces the records, while the
 * finite and endless totals stay as the last count left them. Lookups go either by galaxy number
 * or by position from 1, and the two agree only while finite galaxies come first and are numbered
 * from 1. The last fixture goes through the data loader and the process-wide manager.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Model/DataLoader.h"
#include "Model/GalaxyManager.h"
#include "ScrambledPackage.h"
#include "engine/base/Log.h"
#include "Classes/Model/TestDataLoader.h"

namespace {

// The rows carry the edge cases: an element that is not g, endless galaxies with levels and link
// that must be ignored, a "-" for a probability, a position of one number and an endless galaxy
// without drops. The tests rely on the exact totals of 3 finite galaxies, 2 endless ones and 30
// stages.
const char kGalaxies[] = R"(<galaxies>
  <g num="1" name="galaxy_1" pos="120,400" levels="10" link="2" art_file="Articles/a1" art_icon_dir="img/a"/>
  <g num="2" name="galaxy_2" pos="320,420" levels="10" link="3"/>
  <g num="3" name="galaxy_3" pos="520,400" levels="10"/>
  <other num="4" levels="10"/>
  <g num="101" name="blackhole_1" pos="300,650" drops="100,-,200,30" cost="5" levels="9" link="4"/>
  <g num="102" name="blackhole_2" pos="500" cost="8"/>
</galaxies>)";

// Flattens the drops into pairs that gtest can compare and print. A null or finite galaxy gives an
// empty list, so an expected empty list does not by itself prove that the galaxy exists.
std::vector<std::pair<int, int>> drops(const GalaxyData* galaxy) {
    std::vector<std::pair<int, int>> list;
    if (galaxy && galaxy->endless)
        for (const FragDropConfig& d : galaxy->endless->drops) list.emplace_back(d.tatterId, d.probability);
    return list;
}

class GalaxyManagerTest : public ::testing::Test {
protected:
    ScrambledPackage package{"galaxies"};
    GalaxyManager manager;

    void SetUp() override { package.writeScrambled("Maps/galaxy", kGalaxies); }
    // The assertion leaves only this helper when the load fails; the calling test goes on and
    // fails at its own checks.
    void loadAll() {
        ASSERT_TRUE(manager.load("Maps/galaxy", GalaxyManager::kAllGalaxies));
        manager.countGalaxy();
    }
};

TEST_F(GalaxyManagerTest, FileEndToEnd) {
    eng::LogCapture log;
    loadAll();
    ASSERT_EQ(5, manager.getGalaxyCount());
    EXPECT_EQ(3, manager.getFiniteGalaxyCount());
    EXPECT_EQ(2, manager.getEndlessGalaxyCount());
    // Three finite galaxies of 10 stages each; the levels="9" of galaxy 101 adds nothing.
    EXPECT_EQ(30, manager.getFiniteStageCount());
    EXPECT_TRUE(log.contains("Galaxy galaxy_1 Loaded!"));
    EXPECT_TRUE(log.contains("Endless Drops: 100,-,200,30"));

    // Finite first, in order: number and position agree.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(i, manager.getGalaxy(i)->number);
    EXPECT_EQ(101, manager.getGalaxy(4)->number);

    const GalaxyData* first = manager.findGalaxyData(1);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ("galaxy_1", first->name);
    EXPECT_EQ(eng::Vec2(120, 400), first->position);
    EXPECT_EQ(10, first->stages);
    EXPECT_EQ(2, first->link);
    EXPECT_FALSE(first->isEndless());
    EXPECT_FALSE(first->endless.has_value());
    EXPECT_EQ("Articles/a1", first->getArticleFile());
    EXPECT_EQ("img/a", first->getArticleIconDir());
    EXPECT_EQ(0, manager.findGalaxyData(3)->link);
    EXPECT_EQ("Articles/articles-3", manager.findGalaxyData(3)->getArticleFile());
    EXPECT_EQ("img/collections", manager.findGalaxyData(3)->getArticleIconDir());

    const GalaxyData* hole = manager.findGalaxyData("blackhole_1");
    ASSERT_NE(nullptr, hole);
    EXPECT_EQ(101, hole->number);
    EXPECT_TRUE(hole->isEndless());
    EXPECT_EQ(-1, hole->link);
    EXPECT_EQ(0, hole->stages);   // levels and link are not read on endless galaxies
    ASSERT_TRUE(hole->endless.has_value());
    EXPECT_EQ(5, hole->endless->cost);
    // The text "100,-,200,30" is read as pairs, and the "-" stands for a probability of 1.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{100, 1}, {200, 30}}), drops(hole));

    const GalaxyData* noDrops = manager.findGalaxyData(102);
    ASSERT_NE(nullptr, noDrops);
    ASSERT_TRUE(noDrops->endless.has_value());
    EXPECT_TRUE(noDrops->endless->drops.empty());
    EXPECT_EQ(8, noDrops->endless->cost);
    EXPECT_EQ(eng::Vec2(), noDrops->position);   // one number is no position

    EXPECT_EQ(nullptr, manager.findGalaxyData(4));
    EXPECT_EQ(nullptr, manager.findGalaxyData("galaxy_4"));
    EXPECT_EQ(nullptr, manager.findGalaxyData(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(GalaxyData::isEndlessMode(100));
    EXPECT_FALSE(GalaxyData::isEndlessMode(99));

    std::vector<GalaxyData*> finite;
    manager.getSortedNormGalaxy(finite);
    ASSERT_EQ(3u, finite.size());
    EXPECT_EQ(3, finite[2]->number);
}

// Numbers and positions agree after loadAll, which the stage questions need because they find a
// galaxy by its position.
TEST_F(GalaxyManagerTest, FiniteGalaxyQuestions) {
    loadAll();
    EXPECT_EQ(-1, manager.nextFiniteGalaxy(3));
    EXPECT_EQ(3, manager.nextFiniteGalaxy(2));
    EXPECT_EQ(2, manager.nextFiniteGalaxy(1));
    EXPECT_TRUE(manager.isLastStage(3, 10));
    EXPECT_FALSE(manager.isLastStage(3, 9));
    EXPECT_FALSE(manager.isLastStage(2, 10));
    // Galaxies 1 and 2 count in full and galaxy 3 up to stage 4: 10 + 10 + 4 = 24.
    EXPECT_EQ(24, manager.getFiniteStagesUpto(3, 4));
    EXPECT_EQ(4, manager.getFiniteStagesUpto(1, 4));
    EXPECT_EQ(30, manager.getFiniteStagesUpto(101, 0));   // endless galaxies add nothing

    eng::LogCapture log;
    // A number outside the finite range is logged and simply raised by one, so 0 gives 1 and 101
    // gives 102. Callers cannot tell this from a real answer by the value.
    EXPECT_EQ(1, manager.nextFiniteGalaxy(0));
    EXPECT_EQ(102, manager.nextFiniteGalaxy(101));
    EXPECT_EQ(2u, log.lines().size());
    EXPECT_TRUE(log.contains("Invalid Finite Galaxy Num!"));
    log.clear();
    // Positions run from 1 to 5 here, so 0 and 6 are the nearest misses on either side, each
    // logging one line.
    EXPECT_EQ(nullptr, manager.getGalaxy(0));
    EXPECT_EQ(nullptr, manager.getGalaxy(6));
    EXPECT_EQ(2u, log.lines().size());
    EXPECT_TRUE(log.contains("Index out of range!"));
    EXPECT_NE(nullptr, manager.getGalaxy(5));
}

// Loading one galaxy drops the other records but leaves the totals of the whole map, because
// nothing counts again after it.
TEST_F(GalaxyManagerTest, OneGalaxyKeepsTheCounts) {
    loadAll();
    ASSERT_TRUE(manager.load("Maps/galaxy", 3));
    ASSERT_EQ(1, manager.getGalaxyCount());
    EXPECT_EQ(3, manager.getGalaxy(1)->number);
    EXPECT_EQ(nullptr, manager.findGalaxyData(7));
    EXPECT_EQ(nullptr, manager.findGalaxyData(1));
    EXPECT_EQ(3, manager.getFiniteGalaxyCount());
    EXPECT_EQ(30, manager.getFiniteStageCount());
    // Galaxy 3 is no longer at position 3: not the last stage, and no crash.
    eng::LogCapture log;
    EXPECT_FALSE(manager.isLastStage(3, 10));
    EXPECT_TRUE(log.contains("Index out of range!"));

    ASSERT_TRUE(manager.load("Maps/galaxy", 101));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{100, 1}, {200, 30}}), drops(manager.getGalaxy(1)));
    // A number that the file lacks is no failure: the load succeeds and leaves the list empty.
    ASSERT_TRUE(manager.load("Maps/galaxy", 55));
    EXPECT_EQ(0, manager.getGalaxyCount());
}

// An empty or "-" probability becomes 1, and an empty field still holds its place, so
// "100,,200,30" keeps 200 as an id. A last id without a partner is left out, as 200 is in
// "100,50,200". An unknown id takes its probability with it and the pairs after it stay aligned.
TEST(GalaxyDropsTest, DropTexts) {
    const struct {
        const char* drops;
        std::vector<std::pair<int, int>> expected;
    } cases[] = {
        {"100,50", {{100, 50}}},
        {"100,-", {{100, 1}}},
        {"100,,200,30", {{100, 1}, {200, 30}}},
        {"100,50,200", {{100, 50}}},
        {"", {}},
        {"401,7,999,5,301,2", {{401, 7}, {301, 2}}},   // 999 is no fragment
        {"0,5", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drops);
        GalaxyManager manager;
        // Number 100 is the lowest endless one; on a finite galaxy the drops would not be there to
        // compare.
        std::string text = std::string("<galaxies><g num=\"100\" name=\"h\" drops=\"") + c.drops + "\"/></galaxies>";
        ASSERT_TRUE(manager.parseFromXml(text.data(), static_cast<unsigned>(text.size()), GalaxyManager::kAllGalaxies));
        EXPECT_EQ(c.expected, drops(manager.findGalaxyData(100)));
    }
}

// Stages or a cost out of range refuse the whole galaxy, while a bad drop refuses only that drop.
// Galaxies 3 and 101 are therefore the two that remain.
TEST(GalaxyRecordsTest, NumbersThatDoNotFitAreRefused) {
    eng::LogCapture log;
    GalaxyManager manager;
    std::string text =
        "<galaxies><g num=\"1\" name=\"a\" levels=\"40000\"/><g num=\"2\" name=\"b\" levels=\"-1\"/>"
        "<g num=\"100\" name=\"c\" cost=\"70000\"/><g num=\"3\" name=\"d\" levels=\"10\"/>"
        "<g num=\"101\" name=\"e\" drops=\"999,5\"/></galaxies>";
    ASSERT_TRUE(manager.parseFromXml(text.data(), static_cast<unsigned>(text.size()), GalaxyManager::kAllGalaxies));
    ASSERT_EQ(2, manager.getGalaxyCount());
    EXPECT_EQ("d", manager.getGalaxy(1)->name);
    EXPECT_TRUE(log.contains("Galaxy 1 has 40000 stages, out of range; refused"));
    EXPECT_TRUE(log.contains("Galaxy 2 has -1 stages, out of range; refused"));
    EXPECT_TRUE(log.contains("Galaxy 100 has entry cost 70000, out of range; refused"));
    EXPECT_TRUE(log.contains("Galaxy 101 drops \"999\", which is no fragment; refused"));

    // The order is checked when counting, not when parsing, so the message appears only after this
    // call.
    manager.countGalaxy();
    EXPECT_TRUE(log.contains("Galaxy at position 1 is numbered 3; finite galaxies must come first, numbered from 1"));

    // A finite galaxy of no stages is not counted.
    GalaxyManager zero;
    std::string none = "<galaxies><g num=\"1\" name=\"a\"/><g num=\"2\" name=\"b\" levels=\"5\"/></galaxies>";
    ASSERT_TRUE(zero.parseFromXml(none.data(), static_cast<unsigned>(none.size()), GalaxyManager::kAllGalaxies));
    zero.countGalaxy();
    EXPECT_EQ(1, zero.getFiniteGalaxyCount());
    EXPECT_EQ(5, zero.getFiniteStageCount());
}

// Each failing load follows a full one, so a count of 0 shows that the old records are cleared
// even when the new ones cannot be read.
TEST_F(GalaxyManagerTest, FailedLoadsLeaveNoGalaxies) {
    loadAll();
    testDataLoader().setScrambleKey("Wrong-Key-00");
    EXPECT_FALSE(manager.load("Maps/galaxy", GalaxyManager::kAllGalaxies));
    EXPECT_EQ(0, manager.getGalaxyCount());
    // The loader is shared between tests, so the key has to go back. The checks above are EXPECT
    // and not ASSERT so that this line is reached even when they fail.
    testDataLoader().setScrambleKey(ScrambledPackage::kTestKey);

    loadAll();
    EXPECT_FALSE(manager.load("Maps/nothing", GalaxyManager::kAllGalaxies));
    EXPECT_EQ(0, manager.getGalaxyCount());
    EXPECT_FALSE(manager.load(nullptr, 1));
}

TEST_F(GalaxyManagerTest, RecordsAddedAndRemoved) {
    loadAll();
    eng::LogCapture log;
    manager.addGalaxy(static_cast<GalaxyData*>(nullptr));
    EXPECT_EQ(5, manager.getGalaxyCount());
    EXPECT_TRUE(log.containsSubstring("jni/../../Classes/Model/GalaxyManager function:addGalaxy"));
    // A new record goes to the end, at position 6, whatever its number is. The test hands the
    // pointer over and does not delete it.
    manager.addGalaxy(new GalaxyData(7, "extra"));
    EXPECT_EQ(7, manager.getGalaxy(6)->number);
    manager.removeGalaxy(manager.findGalaxyData(2));
    EXPECT_EQ(nullptr, manager.findGalaxyData(2));
    EXPECT_EQ(5, manager.getGalaxyCount());
    manager.removeAllGalaxyExcept(101);
    ASSERT_EQ(1, manager.getGalaxyCount());
    EXPECT_EQ(101, manager.getGalaxy(1)->number);
    manager.removeAllGalaxy();
    EXPECT_EQ(0, manager.getGalaxyCount());
}

class DataLoaderGalaxyTest : public ::testing::Test {
protected:
    ScrambledPackage package{"loader-galaxy"};
    void SetUp() override { package.writeScrambled("Maps/galaxy", kGalaxies); }
};

// The whole-map load also counts, since the totals are right without a call to countGalaxy.
// Loading a single galaxy keeps those totals.
TEST_F(DataLoaderGalaxyTest, LoadsIntoTheProcessWideManager) {
    ASSERT_TRUE(testDataLoader().loadGalaxyMap());
    ASSERT_NE(nullptr, gGalaxyManager);
    GalaxyManager* manager = gGalaxyManager;
    EXPECT_EQ(5, manager->getGalaxyCount());
    EXPECT_EQ(3, manager->getFiniteGalaxyCount());

    ASSERT_TRUE(testDataLoader().loadGalaxy(2));
    EXPECT_EQ(manager, gGalaxyManager);   // made once, kept
    EXPECT_EQ(1, manager->getGalaxyCount());
    EXPECT_EQ(3, manager->getFiniteGalaxyCount());

    // With the file gone both loads return false, and their "Assert failed" is a log line that
    // does not stop the process.
    std::filesystem::remove(package.packageDir() / "Maps/galaxy");
    eng::LogCapture log;
    EXPECT_FALSE(testDataLoader().loadGalaxyMap());
    EXPECT_TRUE(log.contains("Assert failed: Load Galaxy Failed!"));
    EXPECT_FALSE(testDataLoader().loadGalaxy(1));
    EXPECT_TRUE(log.contains("Assert failed: Galaxy Load Failed!"));
}

} // namespace
