/*
 * Checks how achievement XML turns into records in the registry and how their progress reaches the
 * save. The helpers build page and goal text, parse() wraps it in the root element and runs a
 * loader, and the tests read the outcome from the registry and from gData. Progress lives in two
 * places, the record and the saved pair, and many checks compare the two before and after a
 * change. Order inside a goal matters: have_done takes effect where it stands, so a target has to
 * come before it to count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogueFixture.h"
#include "GameObject/AchievementGalaxy.h"
#include "GameObject/AchievementType.h"
#include "Model/AchievementLoader.h"

namespace {

using cataloguetest::CatalogueTest;

// Every page says n='9', yet the tests find pages as 1, 2 and so on, by their place in the text.
// The strings are pasted in unescaped, so a name must not hold a quote or an opening bracket.
std::string page(const std::string& name, const std::string& achieves, const std::string& state = "unlock") {
    return "<galaxy name='" + name + "' n='9' state='" + state + "'>" + achieves + "</galaxy>";
}
// extra lands right behind the closing quote of the type attribute, so it has to begin with a
// space, as in " value1='0'".
std::string achieve(const std::string& key, int kind, const std::string& children, const std::string& extra = "") {
    return "<achieve key='" + key + "' type='" + std::to_string(kind) + "'" + extra + ">" + children + "</achieve>";
}

class AchievementLoaderTest : public CatalogueTest {
protected:
    bool parse(const std::string& pages) {
        // The text stays in a local for the whole parse. The loader may go afterwards, because the
        // tests read the records from the registry.
        const std::string xml = "<achievements>" + pages + "</achievements>";
        AchievementLoader loader;
        return loader.parseFromXml(xml.data(), xml.size());
    }
    // The saved pair holds the exchanged flag first and the progress second: {1, 10} is a claimed
    // goal with progress 10.
    static std::vector<int> saved(int id, int galaxy) {
        std::vector<int> state;
        gData.getAchievementType(id, galaxy, state);
        return state;
    }
    // galaxy must be 1 to 3, as it picks one of three counts: 2 reads counts[1].
    static int unseen(int galaxy) {
        int counts[3] = {0, 0, 0};
        gData.getHaveAchievementCount(counts[0], counts[1], counts[2]);
        return counts[galaxy - 1];
    }
};

TEST_F(AchievementLoaderTest, ProgressStartsSavedAdvancesToTheTargetAndReadsBack) {
    const std::string file =
        "<achievements>" +
        page("galaxy_1",
             achieve("a_gems", 0, "<text>t1</text><condition_21>1000</condition_21><have_done>0</have_done>") +
                 achieve("a_script", 13, "<text>x</text><have_done>0</have_done>") +
                 achieve("a_diamonds", 1, "<condition_21>100</condition_21><have_done>0</have_done>") +
                 achieve("a_win", 3, "<icon>i</icon><condition_32>10</condition_32><have_done>0</have_done>")) +
        "</achievements>";
    package.writeScrambled("Units/Achievement", file);
    {
        // The inner block ends this log capture before the second one further down starts.
        eng::LogCapture log;
        AchievementLoader loader;
        ASSERT_TRUE(loader.loadFromRawFileNamed("Units/Achievement"));
        EXPECT_TRUE(log.contains("[AchievementType::setExchange] galaxyIndex = 1, and exchange=0"));
    }
    AchievementGalaxy* galaxy = registry.findAchievementGalaxy(1);
    ASSERT_NE(nullptr, galaxy);
    EXPECT_EQ("galaxy_1", galaxy->getName());
    EXPECT_FALSE(galaxy->isLocked());
    // The page has four goals but three records: the one of kind 13 is passed over and uses up no
    // id, so a_diamonds, third in the text, gets id 2.
    EXPECT_EQ(3, galaxy->getCount());
    EXPECT_EQ(3, galaxy->getAchievementTypeTotal());
    EXPECT_EQ("a_gems", galaxy->findAchievementType(1)->getKey());
    EXPECT_EQ("t1", galaxy->findAchievementType(1)->getText());
    EXPECT_EQ("a_diamonds", galaxy->findAchievementType(2)->getKey());
    AchievementType* win = galaxy->findAchievementType(3);
    ASSERT_NE(nullptr, win);
    // have_done 0 does not mean progress 0 for kinds 0 and 1. They start at 200 of 1000 and 30 of
    // 100, amounts that the XML does not contain, and both are saved during loading.
    EXPECT_EQ(200, galaxy->findAchievementType(1)->getCurrentProgress());
    EXPECT_EQ(30, galaxy->findAchievementType(2)->getCurrentProgress());
    EXPECT_EQ((std::vector<int>{0, 200}), saved(1, 1));
    EXPECT_EQ((std::vector<int>{0, 30}), saved(2, 1));
    EXPECT_EQ((std::vector<int>{0, 0}), saved(3, 1));

    // 8 is below the target of 10, so only the record changes: it becomes dirty while the save
    // still holds 0.
    win->setCurrentProgress(8);
    EXPECT_EQ(8, win->getCurrentProgress());
    EXPECT_TRUE(win->isDirty());
    EXPECT_EQ((std::vector<int>{0, 0}), saved(3, 1));
    std::vector<AchievementType*> dirty;
    galaxy->findAchievementTypeVector(true, &dirty);
    EXPECT_EQ((std::vector<AchievementType*>{win}), dirty);
    EXPECT_FALSE(galaxy->havaExchangeAchievement());

    // The call adds to the progress instead of replacing it: 8 + 5 = 13, cut to the target of 10.
    // Reaching the target writes the save at once, so the record is no longer dirty.
    win->setCurrentProgress(5);
    EXPECT_EQ(10, win->getCurrentProgress());
    EXPECT_FALSE(win->isDirty());
    EXPECT_EQ((std::vector<int>{0, 10}), saved(3, 1));
    EXPECT_EQ(1, unseen(1));
    EXPECT_TRUE(win->getIsMeetExchangeConditions());
    EXPECT_TRUE(galaxy->havaExchangeAchievement());

    // Emptying the registry leaves the save alone, so loading again acts like a new start of the
    // game: the 10 must come from the save, since the file still says have_done 0.
    registry.removeAllAchievementGalaxy();
    eng::LogCapture log;
    AchievementLoader loader;
    ASSERT_TRUE(loader.loadFromRawFileNamed("Units/Achievement"));
    EXPECT_TRUE(log.contains("[AchievementType::setExchange] isExchange = 0, and currentProgress=10"));
    EXPECT_EQ(10, registry.findAchievementGalaxy(1)->findAchievementType(3)->getCurrentProgress());
    EXPECT_EQ(200, registry.findAchievementGalaxy(1)->findAchievementType(1)->getCurrentProgress());
}

TEST_F(AchievementLoaderTest, DirtyProgressIsWrittenOnRequest) {
    eng::LogCapture quiet;
    ASSERT_TRUE(parse(page("g", achieve("k", 8, "<condition_32>10</condition_32><have_done>0</have_done>"))));
    AchievementType* record = registry.findAchievementGalaxy(1)->findAchievementType(1);
    record->setCurrentProgress(3);
    // Progress of 3 out of 10 stays in the record alone until the save is asked for, which also
    // clears the dirty mark.
    EXPECT_EQ((std::vector<int>{0, 0}), saved(1, 1));
    EXPECT_TRUE(record->saveCurrentProgressToDB());
    EXPECT_FALSE(record->isDirty());
    EXPECT_EQ((std::vector<int>{0, 3}), saved(1, 1));
    record->clearCurrentProgress();
    EXPECT_EQ(0, record->getCurrentProgress());
}

TEST_F(AchievementLoaderTest, HaveDoneActsWhereItStandsWithTheTargetReadSoFar) {
    eng::LogCapture quiet;
    // Both goals hold the same two elements in opposite order. For "claimed" the target 10 is
    // known when have_done 1 is read, so the progress is filled up to 10. For "early" the target
    // is still unread at that point, so the progress stays 0 even though the target becomes 10
    // afterwards.
    ASSERT_TRUE(parse(page("g", achieve("claimed", 8, "<condition_32>10</condition_32><have_done>1</have_done>") +
                                    achieve("early", 8, "<have_done>1</have_done><condition_32>10</condition_32>"))));
    AchievementGalaxy* galaxy = registry.findAchievementGalaxy(1);
    AchievementType* claimed = galaxy->findAchievementType(1);
    EXPECT_EQ(1, claimed->getExchanged());
    EXPECT_EQ(10, claimed->getCurrentProgress());
    EXPECT_EQ((std::vector<int>{1, 10}), saved(1, 1));
    AchievementType* early = galaxy->findAchievementType(2);
    EXPECT_EQ(10, early->getTarget());
    EXPECT_EQ(0, early->getCurrentProgress());
    EXPECT_EQ((std::vector<int>{1, 0}), saved(2, 1));
    // Both goals are saved with the exchanged flag set, so the page has nothing left to exchange.
    EXPECT_FALSE(galaxy->havaExchangeAchievement());
}

TEST_F(AchievementLoaderTest, ConditionsAndKindValuesFillTheirFields) {
    eng::LogCapture quiet;
    ASSERT_TRUE(parse(page(
        "galaxy_1",
        achieve("c1", 3, "<condition_1>stars</condition_1><have_done>0</have_done>") +
            achieve("c2", 5, "<condition_21>7</condition_21><have_done>0</have_done>", " valueName1='pf1' valueName2='pf2'") +
            achieve("c3", 3, "<condition_21>7</condition_21><condition_1>12</condition_1><have_done>0</have_done>") +
            achieve("c4", 2, "<condition_3>hold</condition_3><condition_31>galaxy_1</condition_31><condition_42>third</condition_42><condition_43>60</condition_43><have_done>0</have_done>") +
            achieve("c5", 6, "<have_done>0</have_done>", " value1='0' valueName1='captain_name_1'") +
            achieve("c6", 7, "<have_done>0</have_done>", " value1='2' value2='4' valueName1='ignored'") +
            achieve("c7", 4, "<have_done>0</have_done>", " valueName1='pf21' valueName2='ignored'") +
            achieve("c8", 9, "<condition_4>x</condition_4><condition_41>galaxy_1</condition_41><have_done>0</have_done>"))));
    AchievementGalaxy* g = registry.findAchievementGalaxy(1);
    AchievementType* r = g->findAchievementType("c1");
    // A word in condition_1 is kept as the name and sets the target to 1, a goal that is either
    // met or not.
    EXPECT_EQ("stars", r->getConditionName());
    EXPECT_EQ(1, r->getTarget());
    EXPECT_EQ(1, r->getConditionForm());
    r = g->findAchievementType("c2");
    // The 7 in condition_21 does not become the target for this goal of kind 5, whereas c3, of
    // kind 3, keeps the same 7.
    EXPECT_EQ(1, r->getTarget());
    EXPECT_EQ("pf1", r->getValueName1());
    EXPECT_EQ("pf2", r->getValueName2());
    r = g->findAchievementType("c3");
    EXPECT_EQ(7, r->getTarget());   // a number in condition_1 is no name and sets no target
    EXPECT_EQ("", r->getConditionName());
    EXPECT_EQ(1, r->getConditionForm());
    r = g->findAchievementType("c4");
    // The form stays 3 although condition_42 and condition_43 follow; those two give the third
    // name and the target of 60.
    EXPECT_EQ(3, r->getConditionForm());
    EXPECT_EQ("hold", r->getConditionName());
    EXPECT_EQ("galaxy_1", r->getSecondConditionName());
    EXPECT_EQ("third", r->getThirdConditionName());
    EXPECT_EQ(60, r->getTarget());
    // A null argument does not restrict the search: c4 is found although all three of its
    // condition names are set.
    EXPECT_EQ(r, g->findAchievementType(2, "galaxy_1", nullptr));
    r = g->findAchievementType("c5");
    EXPECT_EQ(0, r->getValue1());
    EXPECT_EQ("captain_name_1", r->getValueName1());
    r = g->findAchievementType("c6");
    EXPECT_EQ(2, r->getValue1());
    EXPECT_EQ(4, r->getValue2());
    EXPECT_EQ("", r->getValueName1());   // read only for value 1 of 0
    r = g->findAchievementType("c7");
    EXPECT_EQ("pf21", r->getValueName1());
    // Kind 4 keeps the first value name and drops the second, while c2, of kind 5, keeps both.
    EXPECT_EQ("", r->getValueName2());
    EXPECT_EQ(r, g->findAchievementType(4, "pf21"));
    // "pf1" does exist on this page, but in c2 of kind 5, so a search within kind 4 must not
    // return it.
    EXPECT_EQ(nullptr, g->findAchievementType(4, "pf1"));
    r = g->findAchievementType("c8");
    EXPECT_EQ(4, r->getConditionForm());
    EXPECT_EQ("galaxy_1", r->getSecondConditionName());
    std::vector<AchievementType*> list;
    g->findAchievementTypeVector(9, "galaxy_1", nullptr, &list);
    EXPECT_EQ(1u, list.size());
    // c1 and c3 are the two goals of kind 3.
    EXPECT_EQ(2, g->getAchievementCount(3));
}

TEST_F(AchievementLoaderTest, RewardsKeepEveryAmountAndTheLastFragment) {
    eng::LogCapture quiet;
    ASSERT_TRUE(parse(page("g", achieve("r", 8,
                                        "<result_0>5</result_0><result_1>200</result_1><result_2>3</result_2>"
                                        "<result_31>2</result_31><result_52>1</result_52><result_99>7</result_99>"
                                        "<have_done>0</have_done>"))));
    AchievementType* r = registry.findAchievementGalaxy(1)->findAchievementType(1);
    EXPECT_EQ(5, r->getEnergyReward());
    EXPECT_EQ(200, r->getGemReward());
    EXPECT_EQ(3, r->getDiamondReward());
    // result_31 arrives as fragment 100 and result_52 as fragment 301, each with its own amount;
    // 401 was not named and reads 0.
    EXPECT_EQ(2, r->getFragmentAmount(100));
    EXPECT_EQ(1, r->getFragmentAmount(301));
    EXPECT_EQ(0, r->getFragmentAmount(401));
    // There is one reward id for several fragments, and the last one read sets it: 52 comes after
    // 31, so it is 301. The result_99 behind it does not change that.
    EXPECT_EQ(301, r->getFragmentRewardId());
}

TEST_F(AchievementLoaderTest, DuplicateKeysKeepTheFirstAndRecordsStayInKeyOrder) {
    eng::LogCapture log;
    ASSERT_TRUE(parse(page("g", achieve("a9", 8, "<condition_32>1</condition_32><have_done>0</have_done>") +
                                    achieve("a9", 8, "<condition_32>2</condition_32><have_done>0</have_done>") +
                                    achieve("a10", 8, "<condition_32>3</condition_32><have_done>0</have_done>"),
                           "lock")));
    AchievementGalaxy* g = registry.findAchievementGalaxy(1);
    EXPECT_TRUE(g->isLocked());
    EXPECT_TRUE(log.contains("addAchievementType insert error! : 2"));
    EXPECT_EQ(3, g->getCount());   // the refused id still counts
    // The second a9 carries the target 2, so a 1 here shows that the first record was left as it
    // was. The refused one had already taken id 2, which now leads to nothing.
    EXPECT_EQ(1, g->findAchievementType("a9")->getTarget());
    EXPECT_EQ(nullptr, g->findAchievementType(2));
    EXPECT_EQ("a10", g->findAchievementType(8, nullptr)->getKey());   // "a10" sorts before "a9"
}

TEST_F(AchievementLoaderTest, AGoalWithoutHaveDoneIsStillBoundToItsPage) {
    eng::LogCapture quiet;
    ASSERT_TRUE(parse(page("one", achieve("x", 8, "<condition_32>1</condition_32><have_done>0</have_done>")) +
                      page("two", achieve("gems", 0, "<condition_21>1000</condition_21>"))));
    // Ids start again at 1 on each page, so this goal is id 1 of page 2 and its progress is saved
    // under that pair.
    AchievementType* gems = registry.findAchievementGalaxy(2)->findAchievementType(1);
    ASSERT_NE(nullptr, gems);
    EXPECT_TRUE(gems->isBound());
    EXPECT_EQ(2, gems->getGalaxyIndex());
    EXPECT_EQ(200, gems->getCurrentProgress());
    EXPECT_EQ((std::vector<int>{0, 200}), saved(1, 2));
    // 200 + 800 reaches the target of 1000 exactly, which is enough to count the goal as met on
    // page 2.
    gems->setCurrentProgress(800);
    EXPECT_EQ(1, unseen(2));
}

TEST_F(AchievementLoaderTest, IdsAndPagesBeyondTheSaveKeysAreRefused) {
    std::string many;
    // Runs one past the limit of 99, as the pages below run one past 9. Keys from k1001 to k1100
    // have equal length, so their text order is also their number order.
    for (int i = 1; i <= 100; ++i) many += achieve("k" + std::to_string(1000 + i), 8, "<have_done>0</have_done>");
    std::string pages = page("g1", many);
    for (int g = 2; g <= 10; ++g) pages += page("g" + std::to_string(g), "");
    eng::LogCapture log;
    // Refused goals and pages are logged and left out, but the parse as a whole still succeeds.
    ASSERT_TRUE(parse(pages));
    EXPECT_TRUE(log.contains("Achievement page 1: achievement 100 refused (at most 99 a page)"));
    EXPECT_TRUE(log.contains("Achievement page 10 refused (the save holds pages 1 to 9)"));
    // Goals over the limit do not count, unlike a refused duplicate key, which does.
    EXPECT_EQ(99, registry.findAchievementGalaxy(1)->getCount());
    EXPECT_EQ(99, registry.findAchievementGalaxy(1)->getAchievementTypeTotal());
    EXPECT_EQ(nullptr, registry.findAchievementGalaxy(10));
    EXPECT_NE(nullptr, registry.findAchievementGalaxy(9));
}

TEST_F(AchievementLoaderTest, NoTextOrBadXmlLoadsNothing) {
    eng::LogCapture log;
    AchievementLoader loader;
    EXPECT_FALSE(loader.parseFromXml(nullptr, 0));
    EXPECT_TRUE(log.containsSubstring("jni/../../Classes/Model/AchievementLoader function:parseFromXml"));
    // The page is not closed before the root's closing tag, so the XML is malformed.
    EXPECT_FALSE(parse("<galaxy name='g'>"));
    // No test file was written to the package here, so there is nothing to load under this name.
    EXPECT_FALSE(loader.loadFromRawFileNamed("Units/Achievement"));
    EXPECT_EQ(nullptr, registry.findAchievementGalaxy(1));
    EXPECT_EQ("UTF-8", loader.getEncoding());
}

} // namespace
