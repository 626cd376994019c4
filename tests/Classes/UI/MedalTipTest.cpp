// The medal panel of a finite battle: its banner and slides, its live counters, and the
// point at which it greys a medal, which must be where the judge's condition test stops
// paying, for every operator; maps with fewer than three bonuses, or none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Model/EventRecorder.h"
#include "BattleWindowFixture.h"
#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "Map/ConditionExam.h"
#include "Map/LevelBonus.h"
#include "UI/MedalTip.h"
#include "engine/label/Label.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/MenuItem.h"

namespace {

using eng::Vec2;

// Supplies the counters the judge's condition test reads as plain fields, so a test can set one
// number directly and ask whether a condition holds, with no battle running.
struct Counters : ConditionCounters {
    int kills = 0, losses = 0, seconds = 0;
    bool ruin = false;
    int getKillCount() const override { return kills; }
    int getLossCount() const override { return losses; }
    int getBattleSeconds() const override { return seconds; }
    bool isEnemyBaseDestroyed() const override { return ruin; }
};

class MedalTipTest : public windowtest::BattleWindowTest {
protected:
    // Starts a fresh battle on stage 3 of galaxy 1, so a test may call it repeatedly; a panel from
    // an earlier call has to be removed first. The position in the list matters: base, then time,
    // then the kill or loss count.
    MedalTip* build(const std::vector<std::string>& bonuses) {
        startBattle(1, 3, bonuses);
        return open(MedalTip::initLayer());
    }
    // The event carries minutes and seconds apart, not a total: 601 s goes out as {10, 1}. The
    // array is a local, so it is valid only while the dispatch runs.
    static void time(int minutes, int seconds) {
        const int data[] = {minutes, seconds};
        gEventDispatcher.dispatchEvent(kEventTimeUpdated, data);
    }
    // The third value is the running total, not an increment: after killed(7) the panel's counter
    // reads 7.
    static void killed(int count) {
        const int data[] = {1, 0, count};
        gEventDispatcher.dispatchEvent(kEventEnemyKill, data);
    }
    static void lost(int count) {
        const int data[] = {1, 0, count};
        gEventDispatcher.dispatchEvent(kEventAllyKilled, data);
    }
    // Tells the state by texture identity: the cache hands back the same texture object for the
    // same file name, so comparing pointers is enough. The row must exist even when it is hidden,
    // as neither lookup is checked for null.
    static bool grey(MedalTip* tip, int row, int medal) {
        auto* icon = tip->getBox()->getChildByTag(row)->getChildByTagAs<eng::Sprite>(medal);
        return icon->texture() == eng::TextureCache::instance().addImage("img/icons/icon_medal_gray.png");
    }
    // The flash is found by its action tag, so this turns false as soon as the action has ended or
    // been stopped.
    static bool flashing(MedalTip* tip) { return tip->getLeftTab()->getActionByTag(MedalTip::kAlertActionTag); }
    // Out, with its tab showing.
    void slideOut(MedalTip* tip) {
        tip->moveToOut();
        // Longer than the slide itself, so that the left tab is showing before a test sends a
        // failure.
        seconds(0.6f);
    }
};

TEST_F(MedalTipTest, ThePanelListsTheMapsConditionsAndTheBannerNamesTheMission) {
    MedalTip* tip = build(standardBonuses());
    const float w = d.winSize().width;
    EXPECT_EQ(tip->getBox()->position(), Vec2(w / 2, 198));
    EXPECT_EQ(tip->getBox()->contentSize(), eng::Size(280, 210));
    EXPECT_EQ(tip->getBox()->getChildByTag(MedalTip::kBaseRowTag)->position(), Vec2(140, 201));
    EXPECT_EQ(tip->getBox()->getChildByTag(MedalTip::kCountRowTag)->position(), Vec2(140, 158));
    EXPECT_EQ(tip->getBox()->getChildByTag(MedalTip::kTimeRowTag)->position(), Vec2(140, 81));
    // The 600 s limit is written out as minutes and seconds.
    EXPECT_EQ(tip->getTimeLabel()->string(), "Win within 10:00");
    EXPECT_EQ(tip->getTimeLabel()->position(), Vec2(44, 53));
    EXPECT_EQ(tip->getClock()->string(), "00:00");
    EXPECT_EQ(tip->getClock()->position(), Vec2(108, 20));
    EXPECT_EQ(tip->getCountCondLabel()->string(), "Lose at most 3 units");
    EXPECT_EQ(tip->getCount()->string(), "0");
    eng::Node* banner = tip->getChildByTag(MedalTip::kBannerTag);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->position(), Vec2(w / 2, 0));
    EXPECT_NE(textsOf(banner).find(world->getCurrMapName()), std::string::npos);
    EXPECT_EQ(world->getCurrMapName(), std::string(gLanguage.getString("galaxy_1")) + "-3");
}

TEST_F(MedalTipTest, TheIntroductionRaisesTheBannerSendsEvent21AndSlidesThePanelOut) {
    MedalTip* tip = build(standardBonuses());
    EventRecorder events;
    events.listen({kEventMedalIntroFinished});
    tip->displayIntroduction();
    // The steps bracket the banner's time on screen: raised by 0.4 s, no event yet at 4.4 s, event
    // sent and banner gone by 4.6 s.
    seconds(0.4f);
    EXPECT_EQ(tip->getChildByTag(MedalTip::kBannerTag)->position().y, 135);
    seconds(4.0f);
    EXPECT_EQ(events.count(kEventMedalIntroFinished), 0);
    seconds(0.2f);
    EXPECT_EQ(events.count(kEventMedalIntroFinished), 1);
    EXPECT_EQ(tip->getChildByTag(MedalTip::kBannerTag), nullptr);
    EXPECT_TRUE(log.contains("Medal Tip Finished!"));
    seconds(0.6f);
    const float w = d.winSize().width;
    // 140 is half the panel's width of 280, so at w + 140 the panel lies wholly beyond the right
    // edge.
    EXPECT_EQ(tip->getBox()->position().x, w + 140);
    EXPECT_TRUE(tip->getLeftTab()->isVisible());
    EXPECT_EQ(tip->getLeftTab()->position().x, 0);

    // The sticking-out tab brings the panel in beside the other tab, which takes it out again.
    tapItem(tip->getLeftTab());
    seconds(0.4f);
    EXPECT_FALSE(tip->getLeftTab()->isVisible());
    // The tab does not return the panel to its opening place at w / 2: it now stops 120 short of
    // the right edge, which leaves room for the right tab.
    EXPECT_EQ(tip->getBox()->position().x, w - 140 - 120);
    EXPECT_TRUE(tip->getRightTab()->isVisible());
    tapItem(tip->getRightTab());
    seconds(0.6f);
    EXPECT_EQ(tip->getBox()->position().x, w + 140);
    EXPECT_TRUE(tip->getLeftTab()->isVisible());
}

// The first count from which the judge's test of the condition fails for every count up
// to the horizon; -1 when it still holds at the horizon.
int failsForGoodFrom(const MCondition& condition, int horizon, int Counters::*field) {
    int first = -1;
    for (int n = horizon; n >= 0; --n) {
        Counters counters;
        counters.*field = n;
        if (ConditionExam::testCondition(&condition, counters)) break;
        first = n;
    }
    return first;
}

// For each operator the medal greys at the first battle time (or loss count) from which the
// judge stops paying for good, and never while a later time or count may still pay.
TEST_F(MedalTipTest, AMedalGreysWhereTheJudgeStopsPayingWhateverTheOperator) {
    const struct {
        const char* op;
        // "=" fails at 1 s too, but 600 may still come, so it is lost only from 601. "!=" fails at
        // exactly 600 and pays again at 601, so it is never lost for good.
        int timeFails, lossFails;   // what the judge's test gives, spelled out
    } cases[] = {{"<", 600, 3}, {"<=", 601, 4}, {"=", 601, 4}, {"!=", -1, -1}, {">", -1, -1}, {">=", -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        const std::string time = std::string("+Gem:20v:@Time") + c.op + "600";
        const std::string loss = std::string("+Gem:10v:@Loss") + c.op + "3";
        // The horizon must lie beyond both the limit and the last value the loops below send, 1500
        // s and 50 losses; otherwise a -1 would say nothing about the tail.
        EXPECT_EQ(failsForGoodFrom(windowtest::bonus(time)->condition, 2000, &Counters::seconds), c.timeFails);
        EXPECT_EQ(failsForGoodFrom(windowtest::bonus(loss)->condition, 100, &Counters::losses), c.lossFails);
        MedalTip* tip = build({"+Gem:50%:$Ruin", time, loss});
        for (int t = 1; t <= 1500; ++t) {
            // Qualified because the local string named time hides the fixture's helper.
            MedalTipTest::time(t / 60, t % 60);
            // The test for >= 0 is needed: with -1 for "never fails", t >= -1 alone would expect
            // grey from the first second. The assertion is fatal, so one wrong operator does not
            // report hundreds of times.
            ASSERT_EQ(grey(tip, MedalTip::kTimeRowTag, MedalTip::kTimeMedalTag), c.timeFails >= 0 && t >= c.timeFails)
                << "at " << t << " s";
        }
        for (int n = 1; n <= 50; ++n) {
            lost(n);
            ASSERT_EQ(grey(tip, MedalTip::kCountRowTag, MedalTip::kCountMedalTag), c.lossFails >= 0 && n >= c.lossFails)
                << "at " << n << " losses";
        }
        EXPECT_EQ(tip->isLossFailed(), c.lossFails >= 0);
        // The old panel must leave the stage before the next case builds one, or both would hear
        // the same events.
        tip->removeFromParent();
    }
}

TEST_F(MedalTipTest, TheTenMinuteMedalFailsAtTenMinutesAndTurnsTheClockRed) {
    MedalTip* tip = build(standardBonuses());
    time(9, 59);
    // 9:59 is 599 s, the last second that satisfies "<600".
    EXPECT_FALSE(grey(tip, MedalTip::kTimeRowTag, MedalTip::kTimeMedalTag));
    EXPECT_EQ(tip->getClock()->string(), "09:59");
    time(10, 0);
    EXPECT_TRUE(grey(tip, MedalTip::kTimeRowTag, MedalTip::kTimeMedalTag));
    EXPECT_EQ(tip->getClock()->color(), eng::Color3B(255, 0, 0));
    EXPECT_EQ(tip->getTimeLabel()->color(), eng::Color3B(255, 0, 0));
    EXPECT_FALSE(flashing(tip)) << "the panel is in: no flash";
    time(10, 1);
    EXPECT_EQ(tip->getClock()->string(), "10:01") << "the clock goes on";
}

TEST_F(MedalTipTest, AFailureWhileThePanelIsOutFlashesItsTab) {
    MedalTip* tip = build(standardBonuses());
    slideOut(tip);
    lost(3);
    EXPECT_TRUE(grey(tip, MedalTip::kCountRowTag, MedalTip::kCountMedalTag));
    ASSERT_TRUE(flashing(tip));
    EXPECT_EQ(tip->getLeftTab()->color(), eng::Color3B(255, 0, 0));
    // The flash runs for eight rounds of 0.8 s, 6.4 s in all; the extra 0.2 s lets it end and put
    // back the tab's colour and opacity.
    seconds(8 * 0.8f + 0.2f);
    EXPECT_FALSE(flashing(tip));
    EXPECT_EQ(tip->getLeftTab()->color(), eng::Color3B(255, 255, 255));
    EXPECT_EQ(tip->getLeftTab()->opacity(), 255);
}

TEST_F(MedalTipTest, AfterTheBaseFallsTheClockCountsOnButFailsNothing) {
    MedalTip* tip = build(standardBonuses());
    gEventDispatcher.dispatchEvent(kEventBaseDestroyed, nullptr);
    // 99 minutes is far past the ten-minute limit, so only the earlier base event can keep the
    // medal from going grey.
    time(99, 0);
    EXPECT_EQ(tip->getClock()->string(), "99:00");
    EXPECT_FALSE(grey(tip, MedalTip::kTimeRowTag, MedalTip::kTimeMedalTag));
}

TEST_F(MedalTipTest, KillsAreCountedButNeverFailAMedal) {
    MedalTip* tip = build({"+Gem:50%:$Ruin", "+Gem:20v:@Time<600", "+Gem:10v:@Kill<5"});
    EXPECT_EQ(tip->getCountCondLabel()->string(), "Destroy 5 enemies");
    lost(7);
    EXPECT_EQ(tip->getCount()->string(), "0") << "losses are not this map's count";
    // Seven is past the 5 in the condition, so a panel that treated kills like losses would grey
    // the medal here.
    killed(7);
    EXPECT_EQ(tip->getCount()->string(), "7");
    EXPECT_FALSE(grey(tip, MedalTip::kCountRowTag, MedalTip::kCountMedalTag));
}

TEST_F(MedalTipTest, RowsWithoutABonusAreHiddenAndTheirEventsIgnored) {
    const std::vector<std::string> all = standardBonuses();
    for (size_t n = 0; n <= 3; ++n) {
        SCOPED_TRACE(::testing::Message() << n << " bonuses");
        // Takes the first n bonuses, so rows vanish from the end: with two, base and time remain
        // and the count row is hidden.
        MedalTip* tip = build(std::vector<std::string>(all.begin(), all.begin() + n));
        eng::Node* box = tip->getBox();
        EXPECT_EQ(box->getChildByTag(MedalTip::kBaseRowTag)->isVisible(), n >= 1);
        EXPECT_EQ(box->getChildByTag(MedalTip::kTimeRowTag)->isVisible(), n >= 2);
        EXPECT_EQ(box->getChildByTag(MedalTip::kCountRowTag)->isVisible(), n >= 3);
        // 1200 s and 9 losses break both standard limits, so a flag that stays false shows that
        // the row's event was ignored.
        time(20, 0);
        lost(9);
        killed(9);
        EXPECT_EQ(tip->isTimeFailed(), n >= 2);
        EXPECT_EQ(tip->isLossFailed(), n >= 3);
        tip->removeFromParent();
    }
}

TEST_F(MedalTipTest, ItHearsTheBattleOnlyWhileOnStage) {
    MedalTip* tip = build(standardBonuses());
    EXPECT_EQ(MedalTip::getInstance(), tip);
    // Exactly one handler, so the panel registers once.
    EXPECT_EQ(gEventDispatcher.handlerCount(kEventTimeUpdated), 1u);
    tip->removeFromParent();
    for (int id : {kEventTimeUpdated, kEventEnemyKill, kEventAllyKilled, kEventBaseDestroyed})
        EXPECT_EQ(gEventDispatcher.handlerCount(id), 0u) << id;
    EXPECT_EQ(MedalTip::getInstance(), nullptr);
}

// A medal the panel greyed is a bonus the judge does not pay.
TEST_F(MedalTipTest, TheJudgeAgreesWithTheGreyMedals) {
    MedalTip* tip = build({"+Gem:50%:$Ruin", "+Gem:20v:@Time<=600", "+Gem:10v:@Loss<3"});
    time(10, 0);
    lost(2);
    judge->won = true;
    // The judge does not follow the dispatched events here, so its counters are set by hand to the
    // values the panel was just sent.
    judge->battleTime = 600;
    judge->losses = 2;
    judge->kills = 4;
    judge->calcAwards(mapPtr);
    EXPECT_FALSE(grey(tip, MedalTip::kTimeRowTag, MedalTip::kTimeMedalTag));
    EXPECT_GE(judge->bonus2, 1);
    time(10, 1);
    lost(3);
    // 601 and 3 are the first values that break "<=600" and "<3". The same judge calculates again,
    // so the second run must overwrite the bonus of the first.
    judge->battleTime = 601;
    judge->losses = 3;
    judge->calcAwards(mapPtr);
    EXPECT_TRUE(grey(tip, MedalTip::kTimeRowTag, MedalTip::kTimeMedalTag));
    EXPECT_TRUE(grey(tip, MedalTip::kCountRowTag, MedalTip::kCountMedalTag));
    EXPECT_EQ(judge->bonus2, 0);
    EXPECT_EQ(judge->bonus3, 0);
}

} // namespace
