// The hub: the carousel's resting places and the panels they open through the mini
// loading bar, its badges, and the layout by window height.

#include <gtest/gtest.h>

#include "../Model/EventRecorder.h"
#include "StationFixture.h"
#include "UI/GalaxyMap.h"
#include "UI/MiniLoading.h"
#include "UI/SpaceBackground.h"
#include "UI/StationPanel.h"
#include "UI/StationScreens.h"
#include "engine/base/Log.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ControlButton.h"

namespace {

using eng::Vec2;
using stationtest::StationTest;

// Every test starts from openHub(), which leaves the galaxy map open with the carousel at serial
// 2. From there the tests act by touch or by direct call, run a number of frames, and read the
// outcome from the screens' singletons. Time is counted in frames, 30 to the second.
class StationHubTest : public StationTest {
protected:
    // Looked up anew on each call, because a test may end one hub and open another, as the layout
    // test does.
    MainButtonList* carousel() const { return MainButtonList::getInstance(); }
    // The panel that is open in the stand, by number; 0 for none, -1 for more than one.
    static int openPanel() {
        // The first open panel sets its number, a second turns it into -1, and a third keeps -1
        // because -1 also counts as found. Comparing with a panel number therefore also proves
        // that no other panel is open beside it.
        int found = 0;
        for (int p = kFirstStationPanel; p <= kLastStationPanel; ++p)
            if (MiniLoading::isSameUI(p)) found = found ? -1 : p;
        return found;
    }
    // The button's place is worked out at the moment of the tap, so the row should be at rest when
    // this is called.
    void tapPanelButton(int panel) { tap(world(carousel()->panelButton(panel))); }
};

TEST_F(StationHubTest, OpensOnTheGalaxyMapWithTheMusicAndTheCarouselTakingTouches) {
    // The capture has to exist before openHub(), since the two messages checked below are logged
    // while the hub opens.
    eng::LogCapture log;
    ASSERT_NE(openHub(), nullptr);
    EXPECT_EQ(openPanel(), kPanelMap);
    ASSERT_NE(GalaxyMap::getInstance(), nullptr);
    EXPECT_EQ(GalaxyMap::getInstance()->parent(), Statusbar::getInstance()->stand());
    EXPECT_EQ(carousel()->carousel()->getCurrentSerial(), 2u);
    EXPECT_TRUE(carousel()->carousel()->getHasTargetDelegate());
    EXPECT_EQ(MiniLoading::getInstance(), nullptr);
    EXPECT_TRUE(log.contains("LoadUI-2"));
    EXPECT_TRUE(log.contains("MiniLoad Completed! on 2"));
    // A fatal check, because front() on an empty record would be undefined behaviour.
    ASSERT_FALSE(audio.record().empty());
    EXPECT_EQ(audio.record().front().path, SpaceStationScene::kMusic);
    EXPECT_NE(SpaceBackground::getInstance(), nullptr);
}

TEST_F(StationHubTest, EachRestingPlaceOpensItsPanelThroughTheMiniLoadingBar) {
    ASSERT_NE(openHub(), nullptr);
    // Each button next to the one at rest, so it is on the screen.
    for (int panel : {kPanelPlainInfo, kPanelMap, kPanelCollection, kPanelAchievement, kPanelOption}) {
        // The struct only gives the panel number the name c.panel used in the checks below.
        const struct {
            int panel;
        } c{panel};
        // Names the panel in the message of a failing check, as the same lines run for five
        // panels.
        SCOPED_TRACE(c.panel);
        tapPanelButton(c.panel);
        // 12 frames are 0.4 s, which is past the longest glide yet early enough to find the bar
        // still running.
        frames(12);   // the glide: at most 0.34 s
        ASSERT_NE(MiniLoading::getInstance(), nullptr);
        EXPECT_EQ(MiniLoading::getInstance()->panel(), c.panel);
        EXPECT_EQ(openPanel(), 0) << "the old panel goes as the bar comes";
        // The carousel gives up its touches while the bar runs, so that no second panel can be
        // chosen during the swap. It has them back once the panel is open.
        EXPECT_FALSE(carousel()->carousel()->getHasTargetDelegate());
        frames(8);
        EXPECT_EQ(MiniLoading::getInstance(), nullptr);
        EXPECT_EQ(openPanel(), c.panel);
        // Resting places and panels share their numbers, which is why the serial can be compared
        // with the panel directly.
        EXPECT_EQ(carousel()->carousel()->getCurrentSerial(), static_cast<unsigned>(c.panel));
        EXPECT_TRUE(carousel()->carousel()->getHasTargetDelegate());
    }
}

TEST_F(StationHubTest, TheBarShowsItsPercentAndCellsAndTheOpenPanelAfterTwoSteps) {
    ASSERT_NE(openHub(), nullptr);
    // The bar is built and hung on the stand by hand, without a tap or a glide, so its first
    // percentage can be read before a frame has run.
    MiniLoading* loading = MiniLoading::initLayer(kPanelCollection);
    ASSERT_NE(loading, nullptr);
    Statusbar::getInstance()->stand()->addChild(loading, Statusbar::kPanelZ);
    // "Loading..." is 10 characters long, so substr(10) starts at the digits and atoi stops at the
    // percent sign: "Loading...57%" gives 57.
    const int first = std::atoi(loading->percentLabel()->string().substr(10).c_str());
    EXPECT_GE(first, 50);
    EXPECT_LE(first, 69);
    // Rebuilding the whole text from the number proves that nothing else stands in the label, such
    // as padding or a decimal part.
    EXPECT_EQ(loading->percentLabel()->string(), "Loading..." + std::to_string(first) + "%");
    frames(4);
    const int second = std::atoi(loading->percentLabel()->string().substr(10).c_str());
    EXPECT_GE(second, 80);
    EXPECT_LE(second, 98);

    // One cell lights for each full ten percent, rounded down: 57 lights 5, 99 still lights 9, and
    // the tenth needs 100.
    const struct {
        int percent;
        int lit;
    } cells[] = {{0, 0}, {9, 0}, {10, 1}, {57, 5}, {99, 9}, {100, 10}};
    for (const auto& c : cells) {
        // Set directly, with no frames run inside the loop, so the bar can neither advance its own
        // percentage nor remove itself between two cases.
        loading->setLoadingLabelPro(c.percent);
        int lit = 0;
        // isVisible() adds 1 for a lit cell and 0 for a dark one.
        for (eng::Sprite* cell : loading->cells()) lit += cell->isVisible();
        EXPECT_EQ(lit, c.lit) << c.percent;
    }
}

TEST_F(StationHubTest, TappingTheOpenPanelsButtonRecentresItAndLoadsNothing) {
    ASSERT_NE(openHub(), nullptr);
    // Kept to compare at the end: the same pointer shows that the open map was left in place and
    // not swapped for a new one.
    GalaxyMap* map = GalaxyMap::getInstance();
    EventRecorder events;
    // Listening starts after the hub is open, so progress events sent during opening are not
    // counted.
    events.listen({kEventSaveProgress});
    tapPanelButton(kPanelMap);
    EXPECT_EQ(MiniLoading::getInstance(), nullptr);
    // Half a second lets the glide finish. The check for a bar is repeated afterwards because a
    // bar would come with the end of the glide, not with the tap.
    frames(15);
    EXPECT_EQ(events.count(kEventSaveProgress), 1);
    EXPECT_EQ(MiniLoading::getInstance(), nullptr);
    EXPECT_EQ(GalaxyMap::getInstance(), map);
}

TEST_F(StationHubTest, ASwipeEndingOnAButtonLeavesTheButtonsTapToTheCarousel) {
    ASSERT_NE(openHub(), nullptr);
    // The finger goes down on the map's own button, so without the swipe limit this touch could
    // pass for a tap on it.
    const Vec2 at = world(carousel()->panelButton(kPanelMap));
    // 40 points in half a second: too slow to fling, so the row glides to the nearest place.
    drag(at, at + Vec2(-40, 0), 4, 500);
    // Confirms that the 40 points reach the limit, otherwise the test would be exercising an
    // ordinary tap.
    EXPECT_GE(carousel()->carousel()->getLastSwipeLength(), MainButtonList::kSwipeTapLimit);
    frames(20);
    EXPECT_EQ(carousel()->carousel()->getCurrentSerial(), 2u);
}

TEST_F(StationHubTest, ArrowsMoveOneRestingPlaceInwardAndNeverPastTheEnds) {
    ASSERT_NE(openHub(), nullptr);
    ListLayer* list = carousel()->carousel();
    // Mirrored goes one serial up and plain one down. At the ends the row stays put: 1 plain
    // remains 1 and 5 mirrored remains 5, while 5 plain goes to 4.
    const struct {
        unsigned from;
        bool mirrored;
        unsigned to;
    } cases[] = {{1, true, 2}, {2, false, 1}, {1, false, 1}, {5, true, 5}, {5, false, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << (c.mirrored ? " mirrored" : " plain"));
        // Brings the row to the starting place first. The 25 frames cover the glide and the panel
        // swap, so the arrow is not pressed while a bar holds the carousel.
        list->moveToItem(c.from, false);
        frames(25);
        ASSERT_EQ(list->getCurrentSerial(), c.from);
        if (c.mirrored) carousel()->touchLeftButton(nullptr, eng::ControlEvent::UpInside);
        else carousel()->touchRightButton(nullptr, eng::ControlEvent::UpInside);
        frames(25);
        EXPECT_EQ(list->getCurrentSerial(), c.to);
        EXPECT_EQ(openPanel(), static_cast<int>(c.to));
    }
}

TEST_F(StationHubTest, UnknownPanelsAndSecondRequestsLeaveTheStationUsable) {
    ASSERT_NE(openHub(), nullptr);
    Statusbar* statusbar = Statusbar::getInstance();
    // A bar for a panel that does not exist gives the carousel back and goes.
    MiniLoading* unknown = MiniLoading::initLayer(6);
    statusbar->stand()->addChild(unknown, Statusbar::kPanelZ);
    EXPECT_FALSE(carousel()->carousel()->getHasTargetDelegate());
    frames(8);
    EXPECT_EQ(MiniLoading::getInstance(), nullptr);
    EXPECT_TRUE(carousel()->carousel()->getHasTargetDelegate());
    // The map has already gone when the bar finds nothing to open, so the stand is left empty, and
    // the next request starts from there.
    EXPECT_EQ(openPanel(), 0);

    // While one bar runs, a second request changes nothing.
    statusbar->loadingUI(kPanelCollection);
    MiniLoading* running = MiniLoading::getInstance();
    ASSERT_NE(running, nullptr);
    // The second request is dropped and not queued: the running bar stays the same object and the
    // collection is what opens.
    statusbar->loadingUI(kPanelOption);
    EXPECT_EQ(MiniLoading::getInstance(), running);
    frames(8);
    EXPECT_EQ(openPanel(), kPanelCollection);
}

TEST_F(StationHubTest, TheLayoutFollowsTheWindowHeight) {
    for (float height : {960.0f, 1136.0f}) {
        SCOPED_TRACE(height);
        // The height has to be set before the hub is opened, because the positions checked below
        // are those the screens take on opening.
        setWindow(height);
        SpaceStationScene* hub = openHub();
        ASSERT_NE(hub, nullptr);
        const bool small = height == 960;
        ListLayer* list = carousel()->carousel();
        EXPECT_FLOAT_EQ(list->scale(), small ? 0.8f : 1.1f);
        EXPECT_FLOAT_EQ(list->position().y, small ? -105 : 80);
        eng::ControlButton* map = carousel()->panelButton(kPanelMap);
        eng::Node* name = map->getChildByTag(MainButtonList::kNameTag);
        ASSERT_NE(name, nullptr);
        // The name lies at 200 + 15 - 35 = 180 in the small window and at 200 + 15 + 10 = 225 in
        // the tall one.
        EXPECT_FLOAT_EQ(name->position().y, 200 + 15 + (small ? -35 : 10));
        EXPECT_FLOAT_EQ(name->scale(), small ? 1 : 1.18f);
        // The map's button rests at the window's centre, low on the screen.
        EXPECT_NEAR(world(map).x, 320, 0.5);
        EXPECT_GT(world(map).y, 0);
        EXPECT_LT(world(map).y, small ? 150 : 270);
        Statusbar* statusbar = Statusbar::getInstance();
        // The stand hangs from a point 118 above the window's top edge: y is 1078 for a height of
        // 960 and 1254 for 1136.
        EXPECT_EQ(statusbar->stand()->position(), Vec2(320, height + 118));
        EXPECT_EQ(statusbar->backButton()->isVisible(), !small);
        // Ends this hub, so the next height starts with newly built screens.
        d.end();
        frames(1);
    }
}

TEST_F(StationHubTest, TheBackdropDriftsWithTheTiltAndTheStatusBarTheOtherWay) {
    ASSERT_NE(openHub(), nullptr);
    eng::Node* parallax = SpaceBackground::getInstance()->parallax();
    EXPECT_EQ(parallax->position(), Vec2(0, 0)) << "nothing moves before the first reading";
    // One reading is given and no other follows, so the movement after the first frame is the
    // glide towards this reading's target.
    eng::TiltDispatcher::instance().handleTilt(0.5f, -0.25f, 0);
    frames(1);
    // The backdrop goes against the reading on both axes: x is -0.5 * 160 * 0.06 = -4.8 and y is
    // 0.25 * 160 * 0.06 = 2.4.
    EXPECT_NEAR(parallax->position().x, -0.5f * 160 * 0.06f, 1e-4);
    EXPECT_NEAR(parallax->position().y, 0.25f * 160 * 0.06f, 1e-4);
    // The status bar's target is 0.5 * 160 * 0.08 = 6.4, and the first frame covers 0.06 of it,
    // which is 0.384.
    EXPECT_NEAR(Statusbar::getInstance()->position().x, 0.5f * 160 * 0.08f * 0.06f, 1e-4);
    frames(300);
    EXPECT_NEAR(Statusbar::getInstance()->position().x, 0.5f * 160 * 0.08f, 0.01) << "at most 12.8 points at full tilt";
}

TEST_F(StationHubTest, LeavingTheHubForgetsEveryScreen) {
    ASSERT_NE(openHub(), nullptr);
    tapPanelButton(kPanelPlainInfo);
    frames(12);
    ASSERT_NE(MiniLoading::getInstance(), nullptr);   // in the middle of a panel swap
    // Ending here catches the moment when the old panel is gone, the new one is not yet made and
    // the bar still has work pending.
    d.end();
    EXPECT_EQ(MiniLoading::getInstance(), nullptr);
    EXPECT_EQ(GalaxyMap::getInstance(), nullptr);
    EXPECT_EQ(Statusbar::getInstance(), nullptr);
    EXPECT_EQ(StatusbarLink::current(), nullptr);
    EXPECT_EQ(MainButtonList::getInstance(), nullptr);
    EXPECT_EQ(SpaceBackground::getInstance(), nullptr);
    // A handler or observer left behind would be called for a screen that no longer exists.
    EXPECT_FALSE(eng::TiltDispatcher::instance().handlerCount());
    EXPECT_FALSE(eng::NotificationCenter::instance().hasObserver("update_server_time"));
}

// Set s holds articles 5s + 1 to 5s + 5. The loops fill the first four of each, so 1 to 4, 6 to 9
// and so on up to 131 to 134, and leave 5, 10, ..., 135 missing.
TEST_F(StationHubTest, CollectionBadgeWantsOneWholeSetOfFive) {
    // Four of five in every set: no badge.
    for (int set = 0; set < 27; ++set)
        for (int k = 1; k <= 4; ++k) gData.setCollectionNumber(set * 5 + k, 1);
    ASSERT_NE(openHub(), nullptr);
    eng::ControlButton* button = carousel()->panelButton(kPanelCollection);
    // The articles were stored before opening, so this checks the badge as the hub itself decides
    // it, with no call from the test.
    EXPECT_EQ(button->getChildByTag(MainButtonList::kCollectionBadgeTag), nullptr);
    EXPECT_EQ(Statusbar::getInstance()->collectionBanner(), nullptr);
    // Articles 6 to 10 make a whole set.
    gData.setCollectionNumber(10, 1);
    // The badge is not expected to follow the save by itself, so the carousel is asked to look
    // again after each change. The same call both adds and removes it.
    carousel()->censorNewCollection();
    EXPECT_NE(button->getChildByTag(MainButtonList::kCollectionBadgeTag), nullptr);
    gData.setCollectionNumber(10, 0);
    carousel()->censorNewCollection();
    EXPECT_EQ(button->getChildByTag(MainButtonList::kCollectionBadgeTag), nullptr);
}

} // namespace
