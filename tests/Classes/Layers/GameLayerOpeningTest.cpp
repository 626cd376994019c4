// The battle view as initGameWorld builds it and the opening sequence that brings the
// display in and makes the battle ready: the preview, the medal introduction (event 21)
// on finite maps, the own station arriving (event 20 with 0).

#include <gtest/gtest.h>

#include "BattleScreenFixture.h"
#include "Layers/CaptainPanel.h"
#include "Layers/FighterListView.h"
#include "Map/MiniMap.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/ControlButton.h"

namespace {

using screentest::ScreenTest;

// Follows a battle view from its parked start to the moment play begins, and checks where the
// parts stand and when the events come. The steps form a chain: the first station report, the end
// of the preview, on a finite map the end of the medal introduction, and then the own station's
// arrival, which starts play. An endless map goes straight from the preview to the arrival. The
// recorder notes events with a value and a time from the shared test clock, while a second fixture
// checks the starting layout at two window heights.
class GameLayerOpeningTest : public ScreenTest {
protected:
    // The clock reads 0 in the frame the scene enters the stage.
    void SetUp() override {
        ScreenTest::SetUp();
        now = -screentest::kFrame;
    }
    eng::Node* button(int tag) const { return layer->getButtonsLayer()->getChildByTag(tag); }
};

// One window height with the minimap's expected size and resting place. The x is the place after
// the slide, so the test adds the 100 points of the starting offset.
struct LayoutCase {
    float height;
    float minimapWidth, minimapHeight;
    float minimapX, minimapY;
};

// Derives from ScreenTest directly and leaves the clock alone, since its test lets no time pass.
class GameLayerLayoutTest : public ScreenTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(GameLayerLayoutTest, MinimapAndButtonsFollowTheWindowHeight) {
    const LayoutCase c = GetParam();
    build("Maps/map1_1", c.height);
    MiniMap* minimap = layer->getMiniMap();
    ASSERT_NE(minimap, nullptr);
    EXPECT_FLOAT_EQ(minimap->contentSize().width, c.minimapWidth);
    EXPECT_NEAR(minimap->contentSize().height, c.minimapHeight, 1e-3);
    // Built 100 px right of its rest, from where the opening slides it in.
    EXPECT_NEAR(minimap->position().x, c.minimapX + 100, 1e-3);
    EXPECT_NEAR(minimap->position().y, c.minimapY, 1e-3);

    eng::Node* pause = layer->getButtonsLayer()->getChildByTag(GameLayer::kPauseTag);
    eng::Node* fast = layer->getButtonsLayer()->getChildByTag(GameLayer::kFastTag);
    eng::Node* normal = layer->getButtonsLayer()->getChildByTag(GameLayer::kSpeed1xTag);
    eng::Node* support = layer->getButtonsLayer()->getChildByTag(GameLayer::kSupportTag);
    // All four are checked together because the lines below read through each pointer.
    ASSERT_TRUE(pause && fast && normal && support);
    // The buttons are centred under the minimap, half a point to the left. At height 960 that is
    // 565 + 100 + 33 - 0.5 = 697.5.
    const float column = c.minimapX + 100 + c.minimapWidth / 2 - 0.5f;
    EXPECT_NEAR(pause->position().x, column, 1e-3);
    EXPECT_NEAR(pause->position().y, c.minimapY - 60, 1e-3);
    // The rows are one button height plus 6 points apart, so the column depends on the button's
    // own size and not on a fixed pitch.
    const float step = pause->contentSize().height + 6;
    EXPECT_NEAR(fast->position().y, c.minimapY - 60 - step, 1e-3);
    // The two speed buttons share one place, so just one of them may be visible at a time; the
    // battle starts with the fast one showing.
    EXPECT_EQ(normal->position(), fast->position());
    EXPECT_NEAR(support->position().y, c.minimapY - 60 - 2 * step, 1e-3);
    EXPECT_TRUE(fast->isVisible());
    EXPECT_FALSE(normal->isVisible());
    EXPECT_FALSE(support->isVisible());
    for (eng::Node* b : {pause, fast, normal, support})
        EXPECT_EQ(static_cast<eng::ControlButton*>(b)->touchPriority(), GameLayer::kControlPriority);
}

// Both cases keep the same margins on the 640 point wide screen. On the right, 565 + 66 and 553 +
// 78 both give 631, leaving 9; at the top, 687.6 + 262.4 = 950 and 807.28 + 318.72 = 1126, each 10
// below the window's height.
INSTANTIATE_TEST_SUITE_P(Heights, GameLayerLayoutTest,
                         ::testing::Values(LayoutCase{960, 66, 262.4f, 565, 687.6f},
                                           LayoutCase{1136, 78, 318.72f, 553, 807.28f}));

TEST_F(GameLayerOpeningTest, SceneAndViewAreBuiltForTheBattleWorld) {
    build();
    EXPECT_EQ(scene->traceName(), "battle");
    EXPECT_EQ(layer->parent(), scene);
    EXPECT_EQ(layer->touchPriority(), GameLayer::kMapPriority);
    EXPECT_TRUE(layer->swallowsTouches());
    EXPECT_FALSE(layer->isBackKeyEnabled());

    // The enemy end is in view until the preview; the overlay moves with the map.
    ASSERT_NE(layer->getMapLayer(), nullptr);
    // The map is 3200 high, so at y = -2240 its top meets the top of a 960 window, and at y = 0
    // its bottom end is in view.
    EXPECT_FLOAT_EQ(layer->getMapMaxPositionY(), 960 - 3200);
    EXPECT_FLOAT_EQ(layer->getMapMinPositionY(), 0);
    EXPECT_EQ(layer->getMapLayer()->position(), eng::Vec2(0, 960 - 3200));
    EXPECT_EQ(layer->getOverlayLayer()->position(), layer->getMapLayer()->position());
    // The overlay has the map's size and position, so a point on the map has the same coordinates
    // in both.
    EXPECT_EQ(layer->getOverlayLayer()->contentSize(), mapPtr->size);
    EXPECT_EQ(layer->getOverlayLayer()->zOrder(), 999);
    // The UI layer waits 190 points below its place until the opening brings it up.
    EXPECT_EQ(layer->getUiLayer()->position(), eng::Vec2(0, -190));
    EXPECT_EQ(layer->getUiLayer()->zOrder(), 9999);

    // The heads-up display: the name, the captain's panel and the build bar in the UI layer.
    ASSERT_NE(layer->getNameLabel(), nullptr);
    EXPECT_EQ(layer->getNameLabel()->string(), world->getCurrMapName());
    EXPECT_EQ(layer->getNameLabel()->fontName(), "Arial-BoldMT");
    ASSERT_NE(layer->getCaptainPanel(), nullptr);
    EXPECT_EQ(layer->getCaptainPanel()->parent(), layer->getUiLayer());
    EXPECT_EQ(layer->getCaptainPanel()->touchPriority(), GameLayer::kControlPriority);
    ASSERT_NE(layer->getFighterListView(), nullptr);
    // The build bar starts at the captain panel's right edge, so a change of the panel's width
    // moves it too.
    EXPECT_EQ(layer->getFighterListView()->position(),
              eng::Vec2(layer->getCaptainPanel()->contentSize().width, -18));
    EXPECT_EQ(layer->getFighterListView()->touchPriority(), GameLayer::kControlPriority);
    // No tutorial is due, no clock runs on a finite map.
    EXPECT_EQ(layer->getTutorialLayer(), nullptr);
    EXPECT_EQ(layer->getChildByTag(GameLayer::kClockTag), nullptr);
    EXPECT_EQ(layer->getChildByTag(GameLayer::kEndlessBannerTag), nullptr);
    EXPECT_NE(layer->getMedalTip(), nullptr);
}

TEST_F(GameLayerOpeningTest, TutorialBattleIsNamedSoAndGetsItsTutorialLayer) {
    // Has to be set before build, which picks the battle's name and creates the tutorial layer.
    gCommonSave.setInt(kSettingTutorial1, 0);
    build();
    EXPECT_EQ(layer->getNameLabel()->string(), "Training Ground");
    ASSERT_NE(layer->getTutorialLayer(), nullptr);
    EXPECT_EQ(layer->getTutorialLayer()->zOrder(), 30000);
}

TEST_F(GameLayerOpeningTest, FiniteMapWaitsForTheMedalIntroduction) {
    build("Maps/map1_1");
    runOpening();
    const auto& e = events.entries;
    // Stops the test before the indexing below could run past the end of a short record.
    ASSERT_GE(e.size(), 4u) << "events seen: " << e.size();
    EXPECT_EQ(events.ids(), (std::vector<int>{kEventStationReady, kEventPreviewEnded, kEventMedalIntroFinished,
                                              kEventStationReady}));
    // The station event is sent twice, and its value tells the reports apart: 1 in the first, 0
    // for the own station.
    EXPECT_EQ(e[0].value, 1);
    EXPECT_NEAR(e[0].at, 0.8, 0.07);
    EXPECT_NEAR(e[1].at, 3.8, 0.07);
    EXPECT_NEAR(e[2].at, 4.5, 0.07);
    EXPECT_EQ(e[3].value, 0);
    // The arrival follows the end of the introduction by 1.2 s: 4.5 + 1.2 = 5.7.
    EXPECT_NEAR(e[3].at, 5.7, 0.07);

    // The display is in, the own end of the map in view, the station in place.
    EXPECT_EQ(layer->getUiLayer()->position(), eng::Vec2(0, 0));
    // The buttons were built 100 points too far right and keep their own positions; their whole
    // layer moves left instead. The minimap changes its own x, from 665 to 565.
    EXPECT_EQ(layer->getButtonsLayer()->position(), eng::Vec2(-100, 0));
    EXPECT_NEAR(layer->getMiniMap()->position().x, 640 - 66 - 9, 1e-3);
    EXPECT_EQ(layer->getMapLayer()->position(), eng::Vec2(0, 0));
    // The station has risen 366 points, from y = -123.
    EXPECT_EQ(layer->getMapLayer()->getOwnPlatform()->position(), eng::Vec2(80, 243));
    EXPECT_TRUE(layer->isOwnStationReady());
    EXPECT_TRUE(layer->isIntroductionFinished());
    EXPECT_EQ(world->getState(), static_cast<unsigned>(kGsPlay));
}

TEST_F(GameLayerOpeningTest, EventNineteenBringsNothingInOnAFiniteMap) {
    build("Maps/map1_1");
    seconds(4.2);   // past the preview, before the introduction ends
    // Still at the starting offset: on a finite map the end of the preview does not bring the
    // display in.
    EXPECT_EQ(layer->getUiLayer()->position(), eng::Vec2(0, -190));
    EXPECT_EQ(layer->getMapLayer()->getOwnPlatform()->position(), eng::Vec2(80, -123));
}

TEST_F(GameLayerOpeningTest, EndlessMapComesInAfterThePreviewWithItsClockAndBanner) {
    build("Maps/map100");
    // Guards the premise of the test, as the clock and the banner are expected on an endless map.
    ASSERT_TRUE(mapPtr->isEndless());
    auto* clock = layer->getChildByTagAs<eng::DigitLabel>(GameLayer::kClockTag);
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->string(), "00:00");
    EXPECT_EQ(clock->position(), eng::Vec2(320, 960 - 4));
    ASSERT_NE(layer->getChildByTag(GameLayer::kEndlessBannerTag), nullptr);
    EXPECT_EQ(layer->getMedalTip(), nullptr);

    runOpening();
    // No medal introduction stands in this list, in line with the missing medal tip above.
    EXPECT_EQ(events.ids(), (std::vector<int>{kEventStationReady, kEventPreviewEnded, kEventStationReady}));
    ASSERT_EQ(events.entries.size(), 3u);
    EXPECT_NEAR(events.entries[1].at, 3.8, 0.07);
    // The same 1.2 s as on a finite map, but counted from the end of the preview: 3.8 + 1.2 = 5.0.
    EXPECT_NEAR(events.entries[2].at, 5.0, 0.07);
    EXPECT_EQ(layer->getUiLayer()->position(), eng::Vec2(0, 0));
    // The banner rose, waited and left by itself.
    EXPECT_EQ(layer->getChildByTag(GameLayer::kEndlessBannerTag), nullptr);

    // The event's data points to two ints, minutes and then seconds, and the clock pads both to
    // two digits.
    const int time[2] = {3, 7};
    gEventDispatcher.dispatchEvent(kEventTimeUpdated, time);
    EXPECT_EQ(clock->string(), "03:07");
    EXPECT_EQ(world->getState(), static_cast<unsigned>(kGsPlay));
}

TEST_F(GameLayerOpeningTest, BannerLeavesAboutFourPointSixSecondsIn) {
    build("Maps/map100");
    // The two checks bracket the moment the banner leaves, between 4.5 and 4.7 s.
    seconds(4.5);
    EXPECT_NE(layer->getChildByTag(GameLayer::kEndlessBannerTag), nullptr);
    seconds(0.2);
    EXPECT_EQ(layer->getChildByTag(GameLayer::kEndlessBannerTag), nullptr);
}

TEST_F(GameLayerOpeningTest, TheBattleStartsOnlyWhenBothFlagsAreSet) {
    build("Maps/map1_1");
    events.listen({kEventStationReady, kEventMedalIntroFinished}, &now);
    // The first frame puts the scene on the stage, before any event is sent by hand.
    frames(1);
    // The own station reported in place before the introduction ended: not ready yet.
    const int own = 0;
    gEventDispatcher.dispatchEvent(kEventStationReady, &own);
    EXPECT_TRUE(layer->isOwnStationReady());
    EXPECT_FALSE(layer->isIntroductionFinished());
    // One flag out of two leaves the battle paused.
    EXPECT_EQ(world->getState(), static_cast<unsigned>(kGsPaused));
    // The introduction's end brings the display in and the station, whose arrival starts it.
    gEventDispatcher.dispatchEvent(kEventMedalIntroFinished, nullptr);
    // Enough for the 1.2 s the station takes to arrive after the introduction ends.
    seconds(1.3);
    EXPECT_EQ(layer->getMapLayer()->getOwnPlatform()->position(), eng::Vec2(80, 243));
    EXPECT_EQ(world->getState(), static_cast<unsigned>(kGsPlay));
    // A station report while the battle runs changes nothing.
    gEventDispatcher.dispatchEvent(kEventStationReady, &own);
    EXPECT_EQ(world->getState(), static_cast<unsigned>(kGsPlay));
}

TEST_F(GameLayerOpeningTest, ARepeatedIntroductionEndBringsTheDisplayInOnce) {
    build("Maps/map1_1");
    runOpening();
    // Taken once the opening is over. A second slide would push the minimap a further 100 points
    // left.
    const float minimapX = layer->getMiniMap()->position().x;
    gEventDispatcher.dispatchEvent(kEventMedalIntroFinished, nullptr);
    seconds(1.5);
    EXPECT_FLOAT_EQ(layer->getMiniMap()->position().x, minimapX);
    int arrivals = 0;
    // Filtering on the value 0 leaves out the opening's first station report, which carries 1.
    for (const auto& e : events.entries) arrivals += e.id == kEventStationReady && e.value == 0;
    EXPECT_EQ(arrivals, 1);
}

TEST_F(GameLayerOpeningTest, LeavingTheStageLetsGoOfTheEvents) {
    gCommonSave.setInt(kSettingTutorial3, 0);   // a tutorial layer, so the layer observes the panel
    build("Maps/map1_1");
    frames(2);
    EXPECT_TRUE(eng::NotificationCenter::instance().hasObserver(GameLayer::kTutorialNotification));
    // At least one, since other objects may listen to the same event.
    EXPECT_GE(gEventDispatcher.handlerCount(kEventStationReady), 1u);
    EXPECT_GE(gEventDispatcher.handlerCount(kEventTimeUpdated), 1u);
    // Ends the run while layer is still used by the fixture's name only; from here the checks ask
    // the dispatcher and the notification centre, not the view.
    d.end();   // the scene leaves the stage
    EXPECT_EQ(gEventDispatcher.handlerCount(kEventTimeUpdated), 0u) << "the layer and its medal panel let go";
    EXPECT_FALSE(eng::NotificationCenter::instance().hasObserver(GameLayer::kTutorialNotification));
}

} // namespace
