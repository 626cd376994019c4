/*
 * Drives the achievement page with simulated touches and frames, and checks its layout, scrolling,
 * paging, claims and its refresh when progress changes. A test first registers goals with
 * addAchievementPage and sets their progress, then opens the page, because the page it opens on
 * and the look of its rows follow from that state. Rows count from 1 and their parts are found by
 * tags built on the row number, whereas goals and saves go by page and achievement id. Balances
 * live in the shared game data, so payments are checked as differences.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GameObject/AchievementGalaxy.h"
#include "Model/DataManager.h"
#include "StationPageFixture.h"
#include "UI/Achievement.h"
#include "UI/AchievementTip.h"
#include "UI/GetBounsTip.h"
#include "UI/UtilEx.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/MenuItem.h"

namespace {

using eng::Vec2;
using stationtest::Goal;

constexpr const char* kGemSound = "Sounds/sound_get_gem.mp3";

class AchievementTest : public stationtest::StationPageTest {
protected:
    // The page in the stand, its slide-in over.
    Achievement* open() {
        Achievement* page = Achievement::initLayer();
        EXPECT_NE(page, nullptr);
        if (!page) return nullptr;
        stand->addChild(page);
        frames(15);
        return page;
    }

    static eng::Node* row(Achievement* page, int k) { return page->getList()->getChildByTag(Achievement::kRowTag + k); }
    static eng::ControlButton* claimButton(Achievement* page, int k) {
        // The claim button's tag is the bare row number, with no base added. Null means that the
        // row is absent or has no button, as a claimed row does.
        eng::Node* r = row(page, k);
        return r ? r->getChildByTagAs<eng::ControlButton>(k) : nullptr;
    }
    static eng::Node* badge(Achievement* page, int k) {
        eng::Node* r = row(page, k);
        return r ? r->getChildByTag(Achievement::kBadgeTag + k) : nullptr;
    }
    // The bar hangs under the row's title, not under the row itself; the progress text and the
    // fill are in turn children of the bar frame.
    static eng::Node* barFrame(Achievement* page, int k) {
        eng::Node* r = row(page, k);
        eng::Node* title = r ? r->getChildByTag(Achievement::kTitleTag + k) : nullptr;
        return title ? title->getChildByTag(Achievement::kBarFrameTag + k) : nullptr;
    }
    static std::string progressText(Achievement* page, int k) {
        eng::Node* frame = barFrame(page, k);
        auto* label = frame ? frame->getChildByTagAs<eng::Label>(Achievement::kProgressTag + k) : nullptr;
        return label ? label->string() : "<none>";
    }
    static float fillWidth(Achievement* page, int k) {
        eng::Node* frame = barFrame(page, k);
        eng::Node* fill = frame ? frame->getChildByTag(Achievement::kBarFillTag + k) : nullptr;
        return fill ? fill->contentSize().width : -1;
    }
    static GetBonusTip* dialogOn(Achievement* page) {
        for (eng::Node* n : page->children())
            if (auto* tip = dynamic_cast<GetBonusTip*>(n)) return tip;
        return nullptr;
    }
    // The page runs from 1 to 3: the counts of all three come back together and page - 1 picks
    // one. A claim lowers its page's count by 1.
    static int unseen(int page) {
        int c[3] = {0, 0, 0};
        gData.getHaveAchievementCount(c[0], c[1], c[2]);
        return c[page - 1];
    }
    // Two numbers: the claimed flag, then the progress. {0, 1} is progress 1 not yet claimed, {1,
    // 1} the same goal once claimed.
    static std::vector<int> saved(int page, int id) {
        std::vector<int> state;
        gData.getAchievementType(id, page, state);
        return state;
    }
};

TEST_F(AchievementTest, LaysOutARowPerAchievementWithProgressAndItsClaimOrBadge) {
    addAchievementPage(1, {{1, 3, 4}, {2, 3, 10}, {4, 3, 1}}, 4);   // no achievement has id 3
    // Row 1 is under way, row 2 has reached its target and row 3, which holds id 4, is claimed, so
    // the three rows show the three states.
    goal(1, 1)->setCurrentProgress(1);
    goal(1, 2)->setCurrentProgress(10);
    goal(1, 4)->setExchange(1, 1);
    Achievement* page = open();
    ASSERT_EQ(page->getRowCount(), 3);
    EXPECT_EQ(Achievement::getInstance(), page);
    EXPECT_EQ(page->achievementIdOfRow(3), 4) << "rows skip the missing id";

    eng::Node* first = row(page, 1);
    ASSERT_NE(first, nullptr);
    // Each row lies 148 below the one before, 8 more than its height of 140: row 1 is at y -75 and
    // row 3 at -371.
    EXPECT_EQ(first->position(), Vec2(314, 73 - 148));
    EXPECT_EQ(first->contentSize(), eng::Size(518, 140));
    EXPECT_EQ(row(page, 3)->position(), Vec2(314, 73 - 3 * 148));
    eng::Node* title = first->getChildByTag(Achievement::kTitleTag + 1);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->contentSize(), eng::Size(511, 44));
    EXPECT_EQ(title->position(), Vec2(259, 130));

    // Progress: "p / t" and a fill of p / t x 149 + 3.
    EXPECT_EQ(progressText(page, 1), "1 / 4");
    // A quarter of 149 is 37.25, and with 3 added the fill is 40.25 wide; a full bar is 152.
    EXPECT_FLOAT_EQ(fillWidth(page, 1), 1.0f / 4 * 149 + 3);
    EXPECT_EQ(progressText(page, 2), "10 / 10");
    EXPECT_FLOAT_EQ(fillWidth(page, 2), 152);
    EXPECT_EQ(barFrame(page, 1)->position(), Vec2(511 - 21, 44 - 8));
    EXPECT_EQ(barFrame(page, 1)->opacity(), 155);

    // The description is the text key's text with the target filled in.
    bool found = false;
    for (eng::Node* n : first->children())
        if (auto* l = dynamic_cast<eng::Label*>(n)) {
            EXPECT_EQ(l->string(), "Win 4 battle.");
            EXPECT_EQ(l->position(), Vec2(21, 140 - 63));
            EXPECT_EQ(l->dimensions(), eng::Size(300, 70));
            found = true;
        }
    EXPECT_TRUE(found);

    // Claim buttons: disabled while incomplete, enabled once complete; a badge once claimed.
    eng::ControlButton* incomplete = claimButton(page, 1);
    ASSERT_NE(incomplete, nullptr);
    EXPECT_FALSE(incomplete->isEnabled());
    EXPECT_EQ(incomplete->position(), Vec2(518 - 25, 22));
    EXPECT_EQ(incomplete->anchorPoint(), Vec2(1, 0));
    EXPECT_EQ(incomplete->contentSize(), eng::Size(158, 51));
    auto* caption = incomplete->getChildByTagAs<eng::Label>(Achievement::kClaimLabelTag + 1);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->string(), "Claim");
    EXPECT_EQ(caption->color(), eng::Color3B(90, 90, 90));
    eng::ControlButton* complete = claimButton(page, 2);
    ASSERT_NE(complete, nullptr);
    EXPECT_TRUE(complete->isEnabled());
    EXPECT_EQ(complete->getChildByTagAs<eng::Label>(Achievement::kClaimLabelTag + 2)->color(), eng::Color3B(50, 50, 50));
    EXPECT_EQ(claimButton(page, 3), nullptr);
    ASSERT_NE(badge(page, 3), nullptr);
    EXPECT_EQ(badge(page, 3)->opacity(), 50);
    EXPECT_EQ(badge(page, 3)->getChildByTagAs<eng::Label>(Achievement::kBadgeLabelTag + 3)->string(), "Claimed");

    // Title bar and arrows: one page, so both arrows are off.
    EXPECT_EQ(page->getTitleBar()->position(), Vec2(312, -674));
    EXPECT_EQ(page->getPageNameLabel()->string(), "Orion Arm");
    EXPECT_FALSE(page->getLeftArrow()->isEnabled());
    EXPECT_FALSE(page->getRightArrow()->isEnabled());
    EXPECT_EQ(page->getLeftArrow()->getChildByTag(PagedRewardList::kArrowIconTag)->opacity(), 100);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Sounds/sound_stage_list.mp3"});
}

TEST_F(AchievementTest, AClaimPaysEachRewardOnceAndSavesTheClaim) {
    enum State { Incomplete, Complete, Claimed };
    const struct {
        const char* name;
        State state;
        // Fields in order: id, kind, target, gems, energy, diamonds, tatter id, tatter count. {1,
        // 3, 1, 100, 0, 0, 101, 2} pays 100 gems and two of tatter 101.
        Goal goal;
        int gems, energy, diamonds, tatter101;     // paid
        // One line for each reward that is not zero, the first at y 290 and each next one 50
        // lower, so four rewards give 290, 240, 190 and 140.
        std::vector<float> lineYs;                 // the dialog's reward lines
    } cases[] = {
        {"gems", Complete, {1, 3, 1, 100}, 100, 0, 0, 0, {290}},
        {"energy and diamonds", Complete, {1, 3, 1, 0, 5, 2}, 0, 5, 2, 0, {290, 240}},
        {"gems and a fragment", Complete, {1, 3, 1, 100, 0, 0, 101, 2}, 100, 0, 0, 2, {290, 240}},
        {"every kind", Complete, {1, 3, 1, 10, 1, 3, 101, 1}, 10, 1, 3, 1, {290, 240, 190, 140}},
        {"incomplete", Incomplete, {1, 3, 2, 100}, 0, 0, 0, 0, {}},
        {"claimed already", Claimed, {1, 3, 1, 100}, 0, 0, 0, 0, {}},
    };
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case its own achievement, so that no saved claim carries over; it is the
        // page's only row.
        Goal g = c.goal;
        g.id = ++id;
        gMainInterfaceManager.removeAllAchievementGalaxy();
        addAchievementPage(1, {g});
        if (c.state != Incomplete) goal(1, id)->setCurrentProgress(g.target);
        if (c.state == Claimed) goal(1, id)->setExchange(1, 1);
        // Read after the goal's state is set, so that the difference checked below comes from the
        // tap alone.
        const int unseenBefore = unseen(1);
        const int gems0 = gems(), energy0 = energy(), diamonds0 = diamonds(), tatter0 = tatters(101);
        Achievement* page = open();
        ASSERT_NE(page, nullptr);
        events.entries.clear();
        links.clear();

        // The tap goes to the button where there is one, even if it is disabled, and to the badge
        // when the goal is claimed already.
        eng::Node* target = claimButton(page, 1) ? static_cast<eng::Node*>(claimButton(page, 1)) : badge(page, 1);
        ASSERT_NE(target, nullptr);
        tap(centreOf(target));

        EXPECT_EQ(gems() - gems0, c.gems);
        EXPECT_EQ(energy() - energy0, c.energy);
        EXPECT_EQ(diamonds() - diamonds0, c.diamonds);
        EXPECT_EQ(tatters(101) - tatter0, c.tatter101);
        GetBonusTip* dialog = dialogOn(page);
        if (c.state != Complete) {
            EXPECT_EQ(dialog, nullptr);
            EXPECT_TRUE(events.entries.empty());
            EXPECT_TRUE(links.empty());
            EXPECT_EQ(unseen(1), unseenBefore);
        } else {
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->zOrder(), PagedRewardList::kRewardDialogZ);
            EXPECT_EQ(dialog->box()->position(), Vec2(314, -317));
            std::vector<float> ys;
            for (eng::Node* line : dialog->lines()) ys.push_back(line->position().y);
            EXPECT_EQ(ys, c.lineYs);
            EXPECT_EQ(claimButton(page, 1), nullptr);
            EXPECT_NE(badge(page, 1), nullptr);
            EXPECT_EQ(saved(1, id), (std::vector<int>{1, g.target}));
            EXPECT_EQ(unseen(1), unseenBefore - 1);
            EXPECT_EQ(events.count(kEventSaveProgress), 1) << "the dialog saves the progress";
            EXPECT_EQ(links, (std::vector<std::string>{"carousel achievement", "statusbar achievement"}));
            // A second tap on the same place pays nothing more.
            dialog->removeFromParent();
            tap(centreOf(badge(page, 1)));
            EXPECT_EQ(gems() - gems0, c.gems);
        }
        page->removeFromParent();
        EXPECT_EQ(Achievement::getInstance(), nullptr);
    }
}

TEST_F(AchievementTest, OnlyATapThatTheListTookPaysAClaim) {
    std::vector<Goal> goals;
    for (int id = 1; id <= 6; ++id) goals.push_back({id, 3, 1, 100});
    addAchievementPage(1, goals);
    // All six goals are complete and pay 100 each, so a tap wrongly accepted on any row would show
    // in the gems.
    for (int id = 1; id <= 6; ++id) goal(1, id)->setCurrentProgress(1);
    Achievement* page = open();
    const int gems0 = gems();

    // A slow drag of 16 points that ends on the button is no tap (and too slow to fling).
    const Vec2 on = centreOf(claimButton(page, 1));
    // The touch starts 8 below the button's centre and ends 8 above it, both well within its
    // height of 51, so it is the movement that rules out a claim and not the place.
    drag(on + Vec2(0, -8), Vec2(0, 16), 4, 2);
    EXPECT_FALSE(page->isTap());
    EXPECT_EQ(page->getVelocity(), 0);
    EXPECT_EQ(gems(), gems0);
    page->getList()->setPositionY(0);
    ASSERT_NE(claimButton(page, 1), nullptr);

    // A release while the list is stretched past its top end is no tap either, even
    // where the finger comes to rest on a button.
    const Vec2 second = centreOf(claimButton(page, 2));
    began(second);
    moved(second + Vec2(0, -60));
    // The finger goes down 60 and comes back to 4 below its start, which leaves the list still
    // stretched: a y below 0 is past the top.
    moved(second + Vec2(0, -4));
    EXPECT_LT(page->getList()->position().y, 0);
    // The button has moved with the list, so its centre is worked out again for the release.
    ended(centreOf(claimButton(page, 2)));
    EXPECT_FALSE(page->isTap());
    EXPECT_EQ(gems(), gems0);
    frames(90);
    EXPECT_NEAR(page->getList()->position().y, 0, 0.01);

    // A tap the list takes, then one below the page's touch area on a row that is
    // clipped away: the second pays nothing.
    tap(Vec2(200, 500));
    EXPECT_TRUE(page->isTap());
    eng::ControlButton* hidden = claimButton(page, 5);
    ASSERT_NE(hidden, nullptr);
    ASSERT_LT(centreOf(hidden).y, 150);
    tap(centreOf(hidden));
    EXPECT_EQ(gems(), gems0);
    EXPECT_NE(claimButton(page, 5), nullptr);

    // A plain tap pays.
    tap(centreOf(claimButton(page, 1)));
    EXPECT_EQ(gems(), gems0 + 100);
}

TEST_F(AchievementTest, OpensOnTheFirstPageWithSomethingToClaimElseOnTheCurrentGalaxy) {
    const struct {
        // Waiting achievements per page, then the current galaxy and the page expected. Waiting
        // ones win: {0, 0, 3} with galaxy 2 opens page 3. With none waiting, the galaxy is kept
        // within 1 to 3, so 9 gives 3 and 0 gives 1.
        int unseen[3];
        int current;
        int page;
    } cases[] = {
        {{0, 1, 0}, 1, 2},
        {{0, 0, 3}, 2, 3},
        {{0, 0, 0}, 2, 2},
        {{0, 0, 0}, 9, 3},   // never beyond the last page
        {{0, 0, 0}, 0, 1},
    };
    // No goal here makes any progress towards its 5, so the counts come only from the calls in the
    // loop.
    for (int g = 1; g <= 3; ++g) addAchievementPage(g, {{1, 3, 5}});
    for (const auto& c : cases) {
        for (int g = 1; g <= 3; ++g) {
            gData.clearHaveAchievementCount(g);
            for (int n = 0; n < c.unseen[g - 1]; ++n) gData.addHaveAchievementCount(g);
        }
        gData.setCurrentGalaxy(c.current);
        Achievement* page = Achievement::initLayer();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getPage(), c.page) << c.unseen[0] << c.unseen[1] << c.unseen[2] << " current " << c.current;
    }
}

TEST_F(AchievementTest, TheListScrollsFlingsAndSpringsBack) {
    std::vector<Goal> goals;
    for (int id = 1; id <= 10; ++id) goals.push_back({id, 3, 5});
    addAchievementPage(1, goals);
    addAchievementPage(2, {{1, 3, 5}, {2, 3, 5}, {3, 3, 5}});
    Achievement* page = open();
    // Ten rows of 148 make 1480; less the 572 in view, the list can move up by 908.
    EXPECT_FLOAT_EQ(page->maxPosY(), 148 * 10 - 572);

    // A quick swipe up flings the list on; it slows by 0.85 a frame and stops.
    began(Vec2(300, 300));
    // Velocity is distance over time, so the time between the touches is set by hand: 100 points
    // in 50 units, times 80, gives 160 points a frame.
    eng::Clock::advanceMs(10);   // 10 ms: 50 clock units of 200 ticks
    moved(Vec2(300, 350));
    moved(Vec2(300, 400));
    ended(Vec2(300, 400));
    EXPECT_FLOAT_EQ(page->getVelocity(), 100.0f / 50 * 80);
    const float before = page->getList()->position().y;
    frames(1);
    EXPECT_NEAR(page->getList()->position().y, before + 160, 0.01);
    EXPECT_NEAR(page->getVelocity(), 160 * 0.85f, 0.01);
    frames(60);
    // After n frames 160 x 0.85^n is left, which falls below 0.5 at the 36th. Slowing alone would
    // carry the list about 160 / 0.15 = 1067 points, more than the 908 available, so the position
    // check also covers the stop at the end.
    EXPECT_LE(std::fabs(page->getVelocity()), 0.5f);
    EXPECT_LE(page->getList()->position().y, page->maxPosY());

    // A page of three rows cannot scroll: a drag only stretches it and it springs back.
    page->touchRightButton(nullptr);
    frames(20);
    ASSERT_EQ(page->getPage(), 2);
    // 3 x 148 = 444 is less than 572, and the limit is held at 0 rather than going negative.
    EXPECT_FLOAT_EQ(page->maxPosY(), 0);
    drag(Vec2(300, 400), Vec2(0, 100));
    const float stretched = page->getList()->position().y;
    EXPECT_GT(stretched, 0);
    frames(1);
    // Each frame keeps 0.74 of the stretch: 50 would become 37, then about 27.4.
    EXPECT_NEAR(page->getList()->position().y, stretched * 0.74f, 0.01);
    frames(90);
    EXPECT_NEAR(page->getList()->position().y, 0, 0.01);
}

TEST_F(AchievementTest, TheArrowsSlideToTheNextPageBehindALoadingOverlay) {
    addAchievementPage(1, {{1, 3, 5}, {2, 3, 5}});
    addAchievementPage(2, {{1, 3, 1, 50}});
    goal(2, 1)->setCurrentProgress(1);
    // The completed goal counts as something to claim on page 2, which would make the page open
    // there; this test has to start on page 1.
    gData.clearHaveAchievementCount(2);
    Achievement* page = open();
    ASSERT_EQ(page->getPage(), 1);
    EXPECT_FALSE(page->getLeftArrow()->isEnabled());
    EXPECT_TRUE(page->getRightArrow()->isEnabled());
    eng::Node* oldList = page->getList();

    tap(centreOf(page->getRightArrow()));
    // The page number changes as soon as the arrow is tapped, while the old list stays in place
    // behind the overlay until later.
    EXPECT_EQ(page->getPage(), 2);
    EXPECT_TRUE(page->isPaging());
    frames(2);   // 0.067 s: the overlay is up, both arrows are off
    ASSERT_NE(page->getChildByTag(PagedRewardList::kLoadingOverlayTag), nullptr);
    EXPECT_EQ(page->getChildByTag(PagedRewardList::kLoadingOverlayTag)->zOrder(), PagedRewardList::kLoadingOverlayZ);
    EXPECT_FALSE(page->getRightArrow()->isEnabled());
    EXPECT_EQ(page->getRightArrow()->getChildByTag(PagedRewardList::kArrowIconTag)->opacity(), 100);
    EXPECT_EQ(page->getList(), oldList);

    frames(20);
    EXPECT_FALSE(page->isPaging());
    EXPECT_NE(page->getList(), oldList);
    EXPECT_EQ(page->getList()->position(), Vec2(0, 0));
    EXPECT_EQ(page->getChildByTag(PagedRewardList::kLoadingOverlayTag), nullptr);
    EXPECT_EQ(page->getPageNameLabel()->string(), "Cygnus Drift");
    EXPECT_EQ(page->getRowCount(), 1);
    EXPECT_TRUE(page->getLeftArrow()->isEnabled());
    EXPECT_EQ(page->getLeftArrow()->getChildByTag(PagedRewardList::kArrowIconTag)->opacity(), 255);
    EXPECT_FALSE(page->getRightArrow()->isEnabled());

    // The new page's claim pays its own achievement.
    const int gems0 = gems();
    tap(centreOf(claimButton(page, 1)));
    EXPECT_EQ(gems(), gems0 + 50);
    EXPECT_EQ(saved(2, 1), (std::vector<int>{1, 1}));
    // Row 1 and id 1 exist on both pages, so this shows that the claim went by the new page number
    // and left page 1 alone.
    EXPECT_EQ(saved(1, 1), (std::vector<int>{0, 0}));
}

TEST_F(AchievementTest, NoClaimWhileThePageChanges) {
    addAchievementPage(1, {{1, 3, 1, 100}});
    addAchievementPage(2, {{1, 3, 1, 999}});
    goal(1, 1)->setCurrentProgress(1);
    goal(2, 1)->setCurrentProgress(1);
    gData.clearHaveAchievementCount(1);
    gData.clearHaveAchievementCount(2);
    Achievement* page = open();
    const int gems0 = gems();
    eng::ControlButton* leaving = claimButton(page, 1);
    // The page number moves on at once, while the button of page 1 is still there to be tapped. A
    // claim let through now could pay page 2's 999 for a tap on page 1's row, hence the two
    // different rewards.
    page->touchRightButton(nullptr);
    tap(centreOf(leaving));
    EXPECT_EQ(gems(), gems0);
    EXPECT_EQ(saved(2, 1), (std::vector<int>{0, 1}));
}

TEST_F(AchievementTest, TheRegistryRefreshesTheOpenPageAndToastsACompletion) {
    // Kind 0 counts gems gained; it starts at the starting balance of 200.
    addAchievementPage(1, {{1, 0, 300, 0, 0, 5}, {2, 0, 1000}});
    addAchievementPage(2, {{1, 0, 250}});
    // Progress is not set by hand in this test: the goals have to observe the gem events, or
    // gainGem would leave the page as it was.
    gMainInterfaceManager.registerEventObserve();
    Achievement* page = open();
    EXPECT_EQ(progressText(page, 1), "200 / 300");
    EXPECT_FALSE(claimButton(page, 1)->isEnabled());
    audio.clearRecord();

    gDataManager.gainGem(50, false);   // 250: page 2's goal completes, page 1's advances
    EXPECT_EQ(progressText(page, 1), "250 / 300");
    EXPECT_EQ(progressText(page, 2), "250 / 1000");
    EXPECT_FALSE(claimButton(page, 1)->isEnabled());
    ASSERT_EQ(scene->getChildByTag(AchievementTip::kTag) != nullptr, true);
    EXPECT_EQ(scene->getChildByTag(AchievementTip::kTag)->zOrder(), AchievementTip::kZOrder);

    gDataManager.gainGem(50, false);   // 300: page 1's first goal completes
    EXPECT_EQ(progressText(page, 1), "300 / 300");
    EXPECT_TRUE(claimButton(page, 1)->isEnabled());
    EXPECT_EQ(claimButton(page, 1)->getChildByTagAs<eng::Label>(Achievement::kClaimLabelTag + 1)->color(),
              eng::Color3B(50, 50, 50));

    // One toast per completion, never again for the same goal.
    int toasts = 0;
    std::vector<std::string> names;
    // No frames run after the page is open, so neither toast has timed out and both can be
    // counted. The names come in order of completion: page 2's goal at 250, then page 1's at 300.
    for (eng::Node* n : scene->children())
        if (auto* tip = dynamic_cast<AchievementTip*>(n)) ++toasts, names.push_back(tip->nameLabel()->string());
    EXPECT_EQ(toasts, 2);
    EXPECT_EQ(names, (std::vector<std::string>{gLanguage.getString("ach_2_01"), gLanguage.getString("ach_1_01")}));
    // The balance reaches 350, past both finished targets and short of 1000, so no goal completes
    // here and the count stays at 2.
    gDataManager.gainGem(50, false);
    int after = 0;
    for (eng::Node* n : scene->children()) after += dynamic_cast<AchievementTip*>(n) != nullptr;
    EXPECT_EQ(after, 2);
}

} // namespace
