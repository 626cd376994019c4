/*
 * Exercises four small views of saved progress against real storage. Three of them, for stage
 * scores, fragment counts and article counts, are filled by a load from the save database: each
 * test writes rows through gData, loads a view and compares what it answers. The fourth, Archive,
 * goes through the settings store instead. gData and the store are process-wide, so they are
 * opened and let go again around the tests that use them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Model/Archive.h"
#include "Model/ArticlesNum.h"
#include "Model/Data.h"
#include "Model/FragsNum.h"
#include "Model/GalaxyData.h"
#include "Model/MissionStagesStatus.h"
#include "SaveTestFixture.h"
#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"

namespace {

// The base SetUp has to run first: it sets the directory, scramble key and clock that gData is
// opened with. TearDown goes in reverse, closing gData before the base removes the directory.
class StatusViewsTest : public savetest::SaveDatabaseTest {
protected:
    void SetUp() override {
        SaveDatabaseTest::SetUp();
        start(gData);
    }
    void TearDown() override {
        gData.close();
        SaveDatabaseTest::TearDown();
    }
};

struct StagesCase {
    const char* name;
    int galaxy;
    std::vector<int> saved;    // scores of stages 1, 2, ... as written
    // Counts the open stage too: saved {1, 2, -1} gives 3, not 2.
    int lastCleared;
    std::vector<int> scores;   // getStageScore(1), getStageScore(2), ...
};

TEST_F(StatusViewsTest, StageScoresOfAGalaxy) {
    // The cases share one save, so each takes a galaxy of its own. Galaxy 1 writes nothing yet
    // expects 1, because a new save already has its first stage open.
    const std::vector<StagesCase> cases = {
        {"two won, one open", 2, {1, 2, -1}, 3, {1, 2, -1, -1}},
        {"nothing unlocked", 3, {}, 0, {-1}},
        {"first stage open", 4, {-1}, 1, {-1, -1}},
        {"all won", 5, {3, 0, 2, 3, 1}, 5, {3, 0, 2, 3, 1}},
        {"the new save's galaxy 1", 1, {}, 1, {-1, -1}},
    };
    for (const StagesCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < c.saved.size(); ++i)
            ASSERT_TRUE(gData.unlockGalaxy(c.galaxy, static_cast<int>(i) + 1, c.saved[i]));
        GalaxyData galaxy(c.galaxy, "g");
        galaxy.stages = 5;
        MissionStagesStatus status;
        EXPECT_TRUE(status.load(&galaxy));
        EXPECT_EQ(&galaxy, status.getGalaxy());
        EXPECT_EQ(c.lastCleared, status.getLastClearedStage());
        for (size_t i = 0; i < c.scores.size(); ++i) EXPECT_EQ(c.scores[i], status.getStageScore(static_cast<int>(i) + 1));
    }
}

TEST_F(StatusViewsTest, LoadingAgainReplacesTheScores) {
    ASSERT_TRUE(gData.unlockGalaxy(2, 1, 3) && gData.unlockGalaxy(2, 2, -1));
    GalaxyData galaxy(2, "g2");
    galaxy.stages = 10;
    MissionStagesStatus status;
    ASSERT_TRUE(status.load(&galaxy));
    ASSERT_TRUE(gData.unlockGalaxy(2, 2, 1));
    ASSERT_TRUE(status.load(&galaxy));
    // Still 2 after the second load; had the rows been appended to the old ones, it would be 4.
    EXPECT_EQ(2, status.getLastClearedStage());
    EXPECT_EQ(1, status.getStageScore(2));
    status.clear();
    EXPECT_EQ(0, status.getLastClearedStage());
}

TEST_F(StatusViewsTest, StagesOutsideTheGalaxyAreLogged) {
    ASSERT_TRUE(gData.unlockGalaxy(2, 1, 3) && gData.unlockGalaxy(2, 2, 2) && gData.unlockGalaxy(2, 3, -1));
    GalaxyData galaxy(2, "g2");
    galaxy.stages = 2;   // fewer than the save holds
    MissionStagesStatus status;
    ASSERT_TRUE(status.load(&galaxy));

    // Capture starts after the load, so only messages from the score queries are seen.
    eng::LogCapture log;
    EXPECT_EQ(-1, status.getStageScore(0));
    EXPECT_TRUE(log.contains("Assert failed: Invalid Stage Num"));
    log.clear();
    EXPECT_EQ(-1, status.getStageScore(3));   // beyond the count, the entry is still given
    EXPECT_TRUE(log.contains("Assert failed: Invalid Stage Num"));
    log.clear();
    EXPECT_EQ(2, status.getStageScore(2));
    EXPECT_TRUE(log.lines().empty());

    // A failed load also drops the three entries held before.
    EXPECT_FALSE(status.load(nullptr));
    EXPECT_EQ(0, status.getLastClearedStage());
}

TEST_F(StatusViewsTest, FragmentCountsOfTheLoadedIds) {
    ASSERT_TRUE(gData.setTatterNumber(100, 3) && gData.setTatterNumber(300, 5));
    FragsNum frags;
    frags.load({100, 200});
    EXPECT_EQ(3, frags.getFragNum(100));
    EXPECT_EQ(0, frags.getFragNum(200));
    EXPECT_EQ(0, frags.getFragNum(300));   // saved, but not asked for
    frags.setFragNum(200, 4);
    frags.setFragNum(100, 1);
    EXPECT_EQ(4, frags.getFragNum(200));
    EXPECT_EQ(1, frags.getFragNum(100));
    frags.clear();
    EXPECT_EQ(0, frags.getFragNum(100));
}

TEST_F(StatusViewsTest, ArticlesCollected) {
    // Article ids start at 6, so 6 has 1, 7 has 2, 8 has 0, and 9 and 10 have 1 each.
    const std::vector<int> counts = {1, 2, 0, 1, 1};
    for (size_t i = 0; i < counts.size(); ++i)
        ASSERT_TRUE(gData.setCollectionNumber(static_cast<int>(i) + 6, counts[i]));
    ArticlesNum articles;
    articles.load({6, 7, 8, 9, 10});
    EXPECT_EQ(2, articles.getArticleNum(7));
    EXPECT_EQ(0, articles.getArticleNum(11));

    // One id with a count of 0 fails the whole list: 8 in the first row, and 11, which was never
    // loaded, in the last. An empty list passes.
    const struct {
        std::vector<int> ids;
        bool collected;
    } checks[] = {
        {{6, 7, 8, 9, 10}, false},
        {{6, 7, 9, 10}, true},
        {{}, true},
        {{6, 11}, false},
    };
    for (const auto& check : checks) EXPECT_EQ(check.collected, articles.checkCollected(check.ids));

    articles.setArticleNum(8, 1);
    EXPECT_TRUE(articles.checkCollected({6, 7, 8, 9, 10}));
    articles.clear();
    EXPECT_FALSE(articles.checkCollected({6}));
}

TEST_F(StatusViewsTest, ArchiveKeepsEncodedNumbers) {
    eng::SettingsStore& store = eng::SettingsStore::instance();
    // Opened in the test's own directory, so TearDown removes whatever is written there.
    store.openAt(dir);
    Archive archive;
    archive.save(3, "42");
    EXPECT_EQ(42, archive.load(3));
    EXPECT_TRUE(store.has("QRVT3"));
    // The stored text differs from the number, while load gives 42 back.
    EXPECT_NE("42", store.getString("QRVT3"));
    EXPECT_EQ(0, archive.load(4));
    EXPECT_FALSE(archive.hasKey(3));
    EXPECT_TRUE(archive.commit());
    store.resetForTests();
}

} // namespace
