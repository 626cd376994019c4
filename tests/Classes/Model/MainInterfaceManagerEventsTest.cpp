/*
 * Drives the registry through the global event dispatcher and checks which achievement goals move,
 * by how much, and whether a save event follows. The fixture registers both of the registry's
 * subscription groups and records save events; a table of cases then compares the progress of
 * every goal on both pages before and after one dispatch. The separate tests take up what one
 * dispatch cannot show: repeated wins, goals already complete, totals that may not fall, null
 * payloads, saving and unsubscribing. Payloads are raw int or string arrays whose layout depends
 * on the event id, so sender and handler must agree on field order.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "EventRecorder.h"
#include "Model/DataManager.h"
#include "RegistryFixture.h"
#include "engine/base/Log.h"

namespace {

using registrytest::kPage1;
using registrytest::kPage2;
using registrytest::RegistryTest;

using GoalKey = std::pair<int, int>;   // page, id

// Shared by the table cases and the single tests. It adds the event subscriptions and captain data
// on top of the base fixture, and its members are public because the prepare functions in the
// table call them from outside the class.
class RegistryEventsTest : public RegistryTest {
public:
    EventRecorder saves;

    void SetUp() override {
        RegistryTest::SetUp();
        // The registry has two separate subscription lists, and each has its own removal call.
        // Both are needed here, since battle events such as kills and wins arrive through the game
        // observer list.
        registry.registerEventObserve();
        registry.registerGameObserver();
        saves.listen({kEventSaveProgress});
    }

    // Reads the progress of every goal on both pages, keyed by page and id. Comparing two whole
    // maps also catches a goal that moved when it should have stayed still.
    std::map<GoalKey, int> snapshot() const {
        std::map<GoalKey, int> all;
        for (const auto& g : kPage1) all[{1, g.id}] = progress(1, g.id);
        for (const auto& g : kPage2) all[{2, g.id}] = progress(2, g.id);
        return all;
    }

    // The captains of the captain goals: Ada (1) at level 3 of 5 with skills 3, 1, 0;
    // Nova (2) at 5 of 5 with every skill at the top (3); Zed (3) locked at its top.
    void addCaptains() {
        // Skill type 1 tops out at level 3, and this is what makes a 3 in the calls below count as
        // a skill at its top.
        addSkillType(1, 3);
        // The last two numbers of addCaptain are the level count and the current level, so Ada
        // stands at 3 of 5. Zed's extra true locks him, which keeps his full level and skills out
        // of the captain goals.
        giveSkills(addCaptain(1, "Ada", 5, 3), 3, 1, 0);
        giveSkills(addCaptain(2, "Nova", 5, 5), 3, 3, 3);
        giveSkills(addCaptain(3, "Zed", 1, 1, true), 3, 3, 3);
    }

    // Gives stages 1, 2, 3 and so on the listed scores: {3, 3, 1, -1} fills stages 1 to 4. It
    // returns void because ASSERT_TRUE needs that, and a failed assertion leaves only this helper,
    // not the calling test.
    static void setScores(int galaxy, const std::vector<int>& scores) {
        for (size_t i = 0; i < scores.size(); ++i)
            ASSERT_TRUE(gData.unlockGalaxy(galaxy, static_cast<int>(i) + 1, scores[i]));
    }
};

// One row of the event table: the state to set up, the event to send and the complete effect
// expected from it.
struct EventCase {
    const char* name;
    // Runs before the first snapshot, so whatever it changes belongs to the starting state and not
    // to the expected changes.
    std::function<void(RegistryEventsTest&)> prepare;
    int eventId;
    // The payload, in the field order the handler reads. An empty vector is sent as a null
    // pointer.
    std::vector<int> data;
    // Holds absolute values after the event, not increments. A goal left out of the map must keep
    // its progress, so an empty map means that nothing may move.
    std::map<GoalKey, int> changed;   // the goals that move, and to what
    int saveEvents;                   // event 27 sent by the handler
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EventCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

// Starts from 0 so that the result is defined even if the call leaves n untouched.
int victories() {
    int n = 0;
    gData.getVictoryBattleNumber(n);
    return n;
}
int endlessResults() {
    int n = 0;
    gData.getEndlessVictoryNumber(n);
    return n;
}

// The values show how goals are computed. A kill adds one per event, whatever the third field
// says: {1, 0, 5} moves goal 4 to 1, not 5. Captain goals come from the loaded captains, not the
// payload: {1, 3} reports Ada at level 3, yet goal 14 becomes 5 because Nova is at 5. Goal 15
// becomes 1, since Nova is at her top, Ada is not and Zed is locked. Goal 13 moves only for
// captain 2. Gem and diamond gains take the balance in the last field, and spending moves nothing.
const EventCase kEventCases[] = {
    {"enemy killed in g1", [](RegistryEventsTest&) {}, kEventEnemyKill, {1, 0, 5}, {{{1, 4}, 1}, {{2, 1}, 1}}, 0},
    {"giant killed in g1", [](RegistryEventsTest&) {}, kEventEnemyKill, {1, 1, 1}, {{{1, 5}, 1}}, 0},
    {"enemy killed in g2", [](RegistryEventsTest&) {}, kEventEnemyKill, {2, 0, 1}, {{{1, 6}, 1}}, 0},
    {"kill with an unknown flag", [](RegistryEventsTest&) {}, kEventEnemyKill, {1, 2, 1}, {}, 0},
    {"own loss", [](RegistryEventsTest&) {}, kEventAllyKilled, {1, 0, 1}, {}, 0},
    {"first finite win, 2 medals", [](RegistryEventsTest&) { RegistryEventsTest::setScores(1, {2, -1}); }, kEventWin, {1, 1, 2, 0},
     {{{1, 1}, 1}, {{1, 8}, 1}}, 1},
    {"later win, 3 medals", [](RegistryEventsTest&) {
         // A stored victory means this win is not the first, so goal 1 stays put. Of the scores 3,
         // 3, 1, -1, two are full, which gives goal 7 its 2, and three belong to won stages, which
         // gives goal 8 its 3.
         gData.setVictoryBattleNumber(1);
         RegistryEventsTest::setScores(1, {3, 3, 1, -1});
     },
     kEventWin, {1, 3, 3, 0}, {{{1, 7}, 2}, {{1, 8}, 3}}, 1},
    {"win without medals", [](RegistryEventsTest&) {
         // Again rules out the first-win goal, so that the zero medals in the payload are what
         // leaves every goal unchanged. The save event is still expected.
         gData.setVictoryBattleNumber(4);
         RegistryEventsTest::setScores(1, {3, 0});
     }, kEventWin,
     {1, 2, 0, 0}, {}, 1},
    {"endless result", [](RegistryEventsTest&) { gData.setEndlessVictoryNumber(3); }, kEventWin, {100, 0, 200, 1},
     {{{1, 9}, 200}}, 1},
    {"first endless result", [](RegistryEventsTest&) {}, kEventWin, {100, 0, 200, 1}, {{{1, 10}, 1}}, 0},
    {"fighter upgraded", [](RegistryEventsTest&) {}, kEventFighterUpgrade, {21, 7}, {{{1, 11}, 7}}, 0},
    {"unknown fighter upgraded", [](RegistryEventsTest&) {}, kEventFighterUpgrade, {99, 7}, {}, 0},
    {"captain upgraded", [](RegistryEventsTest& t) { t.addCaptains(); }, kEventCapUpgrade, {2, 5},
     {{{1, 13}, 1}, {{1, 14}, 5}, {{1, 15}, 1}}, 0},
    {"other captain upgraded", [](RegistryEventsTest& t) { t.addCaptains(); }, kEventCapUpgrade, {1, 3},
     {{{1, 14}, 5}, {{1, 15}, 1}}, 0},
    {"captain skill upgraded", [](RegistryEventsTest& t) { t.addCaptains(); }, kEventCapSkillUpgrade, {2, 3, 3},
     {{{1, 16}, 1}, {{1, 17}, 3}, {{1, 18}, 1}}, 0},
    {"gems gained", [](RegistryEventsTest&) {}, kEventUpdateGem, {1, 50, 250}, {{{1, 2}, 250}, {{2, 2}, 250}}, 1},
    {"gems spent", [](RegistryEventsTest&) {}, kEventUpdateGem, {0, 50, 150}, {}, 0},
    {"diamonds gained", [](RegistryEventsTest&) {}, kEventUpdateDiamon, {1, 20, 50}, {{{1, 3}, 50}}, 0},
    {"diamonds spent", [](RegistryEventsTest&) {}, kEventUpdateDiamon, {0, 20, 10}, {}, 0},
    {"energy", [](RegistryEventsTest&) {}, kEventUpdateEnergy, {9}, {}, 0},
    {"scripted goal", [](RegistryEventsTest&) {}, kEventKind13Achievement, {}, {{{1, 19}, 1}}, 0},
    {"fighter unlocked", [](RegistryEventsTest&) {}, kEventFighterUnlock, {21}, {}, 0},
    {"galaxy cleared", [](RegistryEventsTest&) {}, kEventGalaxyClearance, {1}, {}, 0},
    {"galaxy unlocked", [](RegistryEventsTest&) {}, kEventGalaxyUnlocked, {2}, {}, 0},
};

// Joins the fixture with the table parameter, so each row runs as its own test with a freshly set
// up registry.
class RegistryEventTable : public RegistryEventsTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(RegistryEventTable, AdvancesItsGoals) {
    const EventCase& c = GetParam();
    c.prepare(*this);
    // The expectation is the state after prepare with the listed goals overwritten, so rows need
    // not spell out starting values such as the 200 gems already counted on goal 2.
    std::map<GoalKey, int> expected = snapshot();
    for (const auto& change : c.changed) expected[change.first] = change.second;
    // Drops save events caused by prepare; otherwise they would be counted against the dispatched
    // event.
    saves.entries.clear();

    // An empty vector's data() may or may not be null, so the null pointer is passed explicitly.
    gEventDispatcher.dispatchEvent(c.eventId, c.data.empty() ? nullptr : c.data.data());

    EXPECT_EQ(expected, snapshot());
    EXPECT_EQ(c.saveEvents, saves.count(kEventSaveProgress));
}

// GoogleTest accepts only letters, digits and underscores in parameter names, and they must be
// unique. "first finite win, 2 medals" becomes "firstfinitewin2medals", so two case names may not
// differ by spaces or punctuation alone.
std::string caseName(const ::testing::TestParamInfo<EventCase>& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Events, RegistryEventTable, ::testing::ValuesIn(kEventCases), caseName);

TEST_F(RegistryEventsTest, WinsAreCounted) {
    // The temporary vector lives until the end of this statement. That is enough because the
    // dispatcher calls its handlers before returning; a handler may not keep the pointer.
    gEventDispatcher.dispatchEvent(kEventWin, std::vector<int>{1, 1, 1, 0}.data());
    gEventDispatcher.dispatchEvent(kEventWin, std::vector<int>{1, 2, 1, 0}.data());
    EXPECT_EQ(2, victories());
    EXPECT_EQ(1, progress(1, 1));   // only the first win advances the first-win goal

    gEventDispatcher.dispatchEvent(kEventWin, std::vector<int>{100, 0, 30, 1}.data());
    gEventDispatcher.dispatchEvent(kEventWin, std::vector<int>{100, 0, 40, 1}.data());
    EXPECT_EQ(2, endlessResults());
    EXPECT_EQ(40, progress(1, 9));   // the first result only counted
}

// The payload is an array of two names, and goal 12 advances only when the second is the expected
// one too. The wrong pair comes first, so its 0 cannot hide an earlier success.
TEST_F(RegistryEventsTest, ReformNeedsTheNamedResult) {
    const char* wrong[2] = {"attackA21", "attackA23"};
    gEventDispatcher.dispatchEvent(kEventFighterReform, wrong);
    EXPECT_EQ(0, progress(1, 12));
    const char* right[2] = {"attackA21", "attackA22"};
    gEventDispatcher.dispatchEvent(kEventFighterReform, right);
    EXPECT_EQ(1, progress(1, 12));
}

TEST_F(RegistryEventsTest, CompleteGoalsAreSkipped) {
    AchievementType* gems = goal(1, 2);
    // setCurrentProgress adds to the present value: the goal starts at 200, and 200 + 800 gives
    // 1000.
    gems->setCurrentProgress(800);   // reaches 1000: complete, saved, counted unseen once
    ASSERT_TRUE(gems->getIsMeetExchangeConditions());
    addCaptains();
    AchievementType* highest = goal(1, 14);
    highest->setExchange(1, 1);   // claimed
    goal(1, 17)->setExchange(1, 1);
    goal(1, 18)->setExchange(1, 1);
    // Taken after the goals were completed and claimed, so a difference at the end can only come
    // from the events below.
    const int unseenBefore = unseen(1);

    gEventDispatcher.dispatchEvent(kEventUpdateGem, std::vector<int>{1, 10, 210}.data());
    gEventDispatcher.dispatchEvent(kEventCapUpgrade, std::vector<int>{1, 3}.data());
    gEventDispatcher.dispatchEvent(kEventCapSkillUpgrade, std::vector<int>{1, 1, 3}.data());

    // The payload reports a balance of 210, but a complete goal keeps its 1000.
    EXPECT_EQ(1000, gems->getCurrentProgress());
    EXPECT_EQ(5, highest->getCurrentProgress());
    EXPECT_EQ(3, progress(1, 17));
    EXPECT_EQ(unseenBefore, unseen(1));
    // The saved pair is the claimed flag followed by the progress.
    EXPECT_EQ((std::vector<int>{1, 5}), saved(1, 14));
}

// Each stored total is set higher than what the handlers would now work out: level 4 against Ada's
// 3, two top skills against one, an endless result of 120 against 50, and four won stages against
// one. The larger stored value has to survive.
TEST_F(RegistryEventsTest, RunningTotalsNeverGoDown) {
    addCaptains();
    goal(1, 14)->setCurrentProgress(4);   // highest captain level seen: 4
    goal(1, 17)->setCurrentProgress(2);
    goal(1, 9)->setCurrentProgress(120);
    goal(1, 8)->setCurrentProgress(4);
    registry.removeAllCaptainExcept(1);   // only Ada (level 3, one top skill) is loaded
    // With both counters at 1, neither win below is a first one. A first endless result would
    // leave goal 9 alone and prove nothing about its maximum.
    gData.setEndlessVictoryNumber(1);
    gData.setVictoryBattleNumber(1);
    setScores(1, {1, -1});

    gEventDispatcher.dispatchEvent(kEventCapUpgrade, std::vector<int>{1, 3}.data());
    gEventDispatcher.dispatchEvent(kEventCapSkillUpgrade, std::vector<int>{1, 1, 3}.data());
    gEventDispatcher.dispatchEvent(kEventWin, std::vector<int>{100, 0, 50, 1}.data());
    gEventDispatcher.dispatchEvent(kEventWin, std::vector<int>{1, 1, 1, 0}.data());

    EXPECT_EQ(4, progress(1, 14));
    EXPECT_EQ(2, progress(1, 17));
    EXPECT_EQ(120, progress(1, 9));
    EXPECT_EQ(4, progress(1, 8));
}

// A kill changes progress in memory only and marks the goal dirty. The stored pair stays 0, 0
// until the save event writes it and clears the flag; page 2 is checked as well because the same
// kill advances a goal there.
TEST_F(RegistryEventsTest, SaveEventWritesChangedGoals) {
    gEventDispatcher.dispatchEvent(kEventEnemyKill, std::vector<int>{1, 0, 1}.data());
    ASSERT_TRUE(goal(1, 4)->isDirty());
    EXPECT_EQ((std::vector<int>{0, 0}), saved(1, 4));
    EXPECT_EQ((std::vector<int>{0, 0}), saved(2, 1));

    gEventDispatcher.dispatchEvent(kEventSaveProgress, nullptr);

    EXPECT_EQ((std::vector<int>{0, 1}), saved(1, 4));
    EXPECT_EQ((std::vector<int>{0, 1}), saved(2, 1));
    EXPECT_FALSE(goal(1, 4)->isDirty());
}

// Uses the real currency call instead of a hand-made payload. No save is dispatched here: the gain
// handler sends the save event itself, so both pages are stored at once. Spending 100 afterwards
// lowers the balance to 150 but leaves the goal at 250.
TEST_F(RegistryEventsTest, GemGainIsSavedThroughTheCurrencies) {
    ASSERT_EQ(0, gDataManager.gainGem(50, false));
    EXPECT_EQ((std::vector<int>{0, 250}), saved(1, 2));
    EXPECT_EQ((std::vector<int>{0, 250}), saved(2, 2));
    ASSERT_EQ(0, gDataManager.spendGem(100, false));
    EXPECT_EQ(250, progress(1, 2));
}

TEST_F(RegistryEventsTest, FirstTatterGainIsRemembered) {
    const struct {
        std::vector<int> data;
        int haveTatter;
    } cases[] = {
        {{0, 100, 1, 0}, 0},   // spent
        {{1, 100, 0, 0}, 0},   // nothing gained
        {{1, 100, 1, 1}, 1},
    };
    for (const auto& c : cases) {
        // Reset for every case, so that a 1 left by one case cannot pass for the result of the
        // next.
        gCommonSave.setInt(kSettingHaveTatter, 0);
        gEventDispatcher.dispatchEvent(kEventUpdateTatter, c.data.data());
        EXPECT_EQ(c.haveTatter, gCommonSave.getInt(kSettingHaveTatter));
    }
}

// Every handler listed must notice a null payload, log its own message and stop before touching
// goals, counters or the save. The captains are added first so that the captain handlers would
// have something to move if they carried on.
TEST_F(RegistryEventsTest, MissingDataIsLoggedAndChangesNothing) {
    const std::pair<int, const char*> cases[] = {
        {kEventEnemyKill, "kEventEnemyKill error"},   {kEventWin, "kEventWin error"},
        {kEventFighterUpgrade, "kEventFighterUpgrade error"}, {kEventFighterReform, "kEventFighterReform error"},
        {kEventCapUnlock, "kEventCapUnlock error"},   {kEventCapSKillUnlock, "kEventCapSKillUnlock error"},
        {kEventCapUpgrade, "kEventCapUpgrade error"}, {kEventCapSkillUpgrade, "kEventCapSkillUpgrade error"},
        {kEventUpdateGem, "kEventUpdateGem error"},   {kEventUpdateDiamon, "kEventUpdateDiamon error"},
        {kEventUpdateTatter, "kEventUpdateTatter error"}, {kEventAllClearance, "kEventAllClearance error"},
    };
    addCaptains();
    const auto before = snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        // A new capture for each event, so a message logged for an earlier one cannot satisfy the
        // check.
        eng::LogCapture log;
        gEventDispatcher.dispatchEvent(c.first, nullptr);
        EXPECT_TRUE(log.contains(std::string("Assert failed: ") + c.second));
    }
    EXPECT_EQ(before, snapshot());
    EXPECT_EQ(0, victories());
    EXPECT_EQ(0, saves.count(kEventSaveProgress));
}

TEST_F(RegistryEventsTest, SubscriptionsFollowTheirLists) {
    for (int id : {27, 25, 24, 23, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 7, 8, 6, 2, 3})
        EXPECT_GE(gEventDispatcher.handlerCount(id), 1u) << id;

    // The tutorial battle: no battle events reach the registry.
    registry.removeGameObserver();
    // These payloads would move goal 4 and the victory count if they still arrived, as they do in
    // the tests above.
    gEventDispatcher.dispatchEvent(kEventEnemyKill, std::vector<int>{1, 0, 1}.data());
    gEventDispatcher.dispatchEvent(kEventWin, std::vector<int>{1, 1, 3, 0}.data());
    EXPECT_EQ(0, progress(1, 4));
    EXPECT_EQ(0, victories());

    registry.removeEventObserve();
    // The reported balance would lift goal 2 to 250. It stays at its starting 200 once this second
    // list is gone too.
    gEventDispatcher.dispatchEvent(kEventUpdateGem, std::vector<int>{1, 50, 250}.data());
    EXPECT_EQ(200, progress(1, 2));
}

} // namespace
