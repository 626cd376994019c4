// Touches on the battle map (drag, fling, taps for guardians and point skills), the
// control buttons, the tip boxes and the alerts of the battle layer, after the opening.

#include <gtest/gtest.h>

#include <cmath>

#include "BattleScreenFixture.h"
#include "GameObject/Captain.h"
#include "Layers/FighterListView.h"
#include "Map/GridMap.h"
#include "Map/MiniMap.h"
#include "UI/PauseLayer.h"
#include "engine/audio/AudioRecord.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/ControlButton.h"

namespace {

using screentest::ScreenTest;

// A point of the window where no control lies: touches there belong to the map.
const eng::Vec2 kOpenMap(320, 520);
// The map layer's y runs from 0, where the map's lower end is shown, down to 960 - 3200 = -2240,
// where its upper end meets the top of the window. Scrolling towards the enemy therefore makes y
// more negative.
constexpr float kLowest = 960 - 3200;

// Helpers work in window points and read positions straight from the layer, so a value is right
// for the moment of the call and must be read again after a scroll.
class GameLayerTouchTest : public ScreenTest {
protected:
    // The order matters: build() makes the layer and the world, runOpening() plays on them, and
    // the state is set to play last, so that a test starts from a running battle whatever state
    // the opening left.
    void SetUp() override {
        ScreenTest::SetUp();
        build("Maps/map1_1");
        runOpening();
        world->setState(kGsPlay);
    }
    // The two run in opposite directions: as the map goes down by 400, the box on the minimap goes
    // up by 400 times the minimap's scale.
    float mapY() const { return layer->getMapLayer()->position().y; }
    float boxY() const { return layer->getMiniMap()->getBox()->position().y; }
    // The cast is unchecked, so the tag must belong to a control button; a tag that is not found
    // gives null.
    eng::ControlButton* button(int tag) const {
        return static_cast<eng::ControlButton*>(layer->getButtonsLayer()->getChildByTag(tag));
    }
    // A finger drawn from `from` by dy over `ms` milliseconds, then lifted.
    void swipe(float dy, double ms, eng::Vec2 from = kOpenMap) {
        // The clock moves between the press and the move, so the whole of `ms` counts as the
        // touch's duration. Move and release share one point: the map has been dragged by dy
        // before a fling starts from there.
        began(from);
        eng::Clock::advanceMs(ms);
        moved(from + eng::Vec2(0, dy));
        ended(from + eng::Vec2(0, dy));
    }
    // Sprites of the forbid mark on the element layer.
    int forbidMarks() const {
        // The element layer holds other nodes too, so a mark is known by its image together with
        // its z order of 1000. The cast and the texture are tested first, as a child may be no
        // sprite or have no texture.
        int n = 0;
        for (eng::Node* child : layer->getElementLayer()->children()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child);
            n += sprite && sprite->texture() && sprite->texture()->name() == "img/icons/nopark.png" && child->zOrder() == 1000;
        }
        return n;
    }
    GridMap* grid() const { return mapPtr->getGridMap(); }
    // A cell's centre in window points, with the map where it is now.
    eng::Vec2 cellOnScreen(int column, int row) const {
        // The result holds for the present scroll position and goes stale once the map moves, so
        // work it out right before the tap.
        return layer->getMapLayer()->convertToWorldSpace(grid()->getGlobalGridCenter(column, row));
    }
};

// One finger stays down through the three moves, and the offsets are counted from where it began.
// The last two ask for more than the map has, so the layer must hold it at -2240 and then at 0.
TEST_F(GameLayerTouchTest, DragStopsAtEitherEndAndTheMinimapBoxFollows) {
    ASSERT_FLOAT_EQ(mapY(), 0);
    const float scaleY = layer->getMiniMap()->getScaleYFactor();
    began(kOpenMap);
    moved(kOpenMap + eng::Vec2(0, -400));
    EXPECT_FLOAT_EQ(mapY(), -400);
    EXPECT_NEAR(boxY(), 400 * scaleY, 1e-3);
    moved(kOpenMap + eng::Vec2(0, -3400));
    EXPECT_FLOAT_EQ(mapY(), kLowest);
    EXPECT_NEAR(boxY(), -kLowest * scaleY, 1e-3);
    moved(kOpenMap + eng::Vec2(0, 3000));
    EXPECT_FLOAT_EQ(mapY(), 0);
    EXPECT_NEAR(boxY(), 0, 1e-3);
    EXPECT_EQ(layer->getOverlayLayer()->position(), layer->getMapLayer()->position());
    // The finger ends 3000 away from its start, far enough for a fling; 400 ms is over the limit
    // of 300 ms, so the duration alone rules it out.
    eng::Clock::advanceMs(400);
    ended(kOpenMap + eng::Vec2(0, 3000));
    EXPECT_EQ(layer->getFlingSpeed(), 0) << "a slow drag does not fling";
}

// The expected speed is distance over duration divided by 1.4, held within 2200 either way: 100 in
// 0.1 s is 1000, and 1000 / 1.4 = 714.2857. A swipe of 1000 in 0.1 s would give about 7143 and is
// cut to 2200.
struct FlingCase {
    const char* name;
    float dy;
    double ms;
    float speed;   // 0: no fling
};

class FlingTest : public GameLayerTouchTest, public ::testing::WithParamInterface<FlingCase> {};

TEST_P(FlingTest, SpeedFromDistanceAndDuration) {
    const FlingCase c = GetParam();
    // From -1200 a drag of 1000 either way ends at -200 or -2200, both inside the range of -2240
    // to 0, so neither end of the map disturbs the speed.
    layer->setMapOffset(eng::Vec2(0, -1200));
    swipe(c.dy, c.ms);
    EXPECT_NEAR(layer->getFlingSpeed(), c.speed, 0.01f) << c.name;
    // The deceleration is the speed with its sign turned, taken per second, so a fling of whatever
    // speed runs out after one second. With no fling both are zero and the check still holds.
    EXPECT_FLOAT_EQ(layer->getFlingDeceleration(), -layer->getFlingSpeed()) << c.name;
}

// The cases sit on both sides of the two limits: 50 is a tap and 51 a fling, 300 ms still flings
// and 301 ms does not. The negative ones show that the sign of the distance is kept, also at the
// top speed.
INSTANTIATE_TEST_SUITE_P(
    Swipes, FlingTest,
    ::testing::Values(FlingCase{"hundred_in_hundred_ms", 100, 100, 714.2857f},
                      FlingCase{"downwards", -100, 100, -714.2857f},
                      FlingCase{"fifty_is_too_short", 50, 100, 0},
                      FlingCase{"fifty_one_flings", 51, 100, 364.2857f},
                      FlingCase{"three_hundred_ms_flings", 100, 300, 238.0952f},
                      FlingCase{"three_hundred_and_one_ms_is_too_slow", 100, 301, 0},
                      FlingCase{"held_at_the_top_speed", 1000, 100, 2200},
                      FlingCase{"held_at_the_top_speed_downwards", -1000, 100, -2200}),
    [](const ::testing::TestParamInfo<FlingCase>& info) { return std::string(info.param.name); });

// The release is judged by its distance from the press, here 10, not by the path of 30 up and 20
// back. The map still follows the finger, from -1200 to -1190.
TEST_F(GameLayerTouchTest, ReleaseNearTheStartIsATapEvenAfterMoving) {
    layer->setMapOffset(eng::Vec2(0, -1200));
    began(kOpenMap);
    moved(kOpenMap + eng::Vec2(0, 30));
    moved(kOpenMap + eng::Vec2(0, 10));
    // The capture starts after the moves, so that what is searched for "scroll rate" is the output
    // of the release.
    eng::LogCapture log;
    ended(kOpenMap + eng::Vec2(0, 10));
    EXPECT_EQ(layer->getFlingSpeed(), 0);
    EXPECT_FLOAT_EQ(mapY(), -1190);
    EXPECT_FALSE(log.containsSubstring("scroll rate"));
}

TEST_F(GameLayerTouchTest, FlingSlowsDownAndEndsWithinASecond) {
    layer->setMapOffset(eng::Vec2(0, -1200));
    swipe(100, 100);
    // Read after the swipe, since the drag has already moved the map by 100 and that must not
    // count as fling distance.
    const float start = mapY();
    int moving = 0;
    // The limit of 60 frames, two seconds, ends the loop if the speed does not reach zero; the
    // check below then fails instead of the test hanging.
    while (layer->getFlingSpeed() != 0 && moving < 60) {
        frames(1);
        ++moving;
    }
    // Thirty frames of a second; float rounding may leave a trace of speed for one more.
    EXPECT_LE(moving, 31);
    // About half of 714 px/s over one second, as the speed falls off evenly.
    EXPECT_NEAR(mapY() - start, 357, 15);
}

// The drag alone takes the map from -60 to its stop at 0, so the fling has no room left. Ten
// frames are a third of a second, too short for the speed to run out by itself: zero means that
// the end of the map cleared it.
TEST_F(GameLayerTouchTest, FlingStopsAtTheMapsEnd) {
    layer->setMapOffset(eng::Vec2(0, -60));
    swipe(1000, 100);
    frames(10);
    EXPECT_FLOAT_EQ(mapY(), 0);
    EXPECT_EQ(layer->getFlingSpeed(), 0);
}

TEST_F(GameLayerTouchTest, ALongFrameMovesTheFlingByOneFrame) {
    layer->setMapOffset(eng::Vec2(0, -1200));
    swipe(100, 100);
    const float speed = layer->getFlingSpeed();
    const float y = mapY();
    // Half a second in one call counts as 1/30 s. The speed falls first, from 714.29 by 23.81 to
    // 690.48, and the map then moves by the new speed, 690.48 / 30 = 23.02. Moving before slowing
    // would miss the tolerance.
    layer->update(0.5f);
    const float after = speed - speed / 30;
    EXPECT_NEAR(layer->getFlingSpeed(), after, 1e-3);
    EXPECT_NEAR(mapY(), y + after / 30, 1e-3);
}

TEST_F(GameLayerTouchTest, PausingTheBattleStopsTheFling) {
    layer->setMapOffset(eng::Vec2(0, -1200));
    swipe(100, 100);
    // No frame runs between the pause and the check, so pausing itself has to clear the speed, not
    // a later update.
    world->pauseGame();
    EXPECT_EQ(layer->getFlingSpeed(), 0);
}

// --- Guardian placement and point skills ---

TEST_F(GameLayerTouchTest, GuardianGoesOnlyOnAFreeCell) {
    // The slot lives on this test's stack and the world gets its plain address, so the helper
    // below takes the selection back after each tap.
    FighterSlot guardianSlot;
    grid()->setGrid(eng::Vec2(2, 1), GridMap::kCellEnemyGuard);
    // The world lets go of the selection after each placement: it is chosen before each tap.
    auto tapWithGuardian = [&](eng::Vec2 at) {
        // Without a selected slot the tap would not be one for a guardian, and the cell would not
        // be looked at for placement.
        GameTestAccess::setSelectedSlot(*world, &guardianSlot);
        tap(at);
        GameTestAccess::setSelectedSlot(*world, nullptr);
    };
    {
        // Each block has a capture of its own, so a message from an earlier tap cannot satisfy a
        // later check.
        eng::LogCapture log;
        tapWithGuardian(cellOnScreen(1, 1));
        EXPECT_TRUE(log.containsSubstring("Grid Coord: 1.000000 1.000000"));
        EXPECT_EQ(forbidMarks(), 0);
    }
    {
        eng::LogCapture log;
        tapWithGuardian(cellOnScreen(2, 1));
        EXPECT_TRUE(log.containsSubstring("Grid 2.000000 1.000000 Ocupied!"));
        EXPECT_EQ(forbidMarks(), 1);
    }
    {
        // Outside the grid, left of its first column.
        eng::LogCapture log;
        // A point that hits no cell comes back as column and row -1 and is handled like a taken
        // cell, so the player sees the forbid mark there too. The earlier mark has not faded yet,
        // hence the count of 2.
        tapWithGuardian(cellOnScreen(1, 1) - eng::Vec2(60, 0));
        EXPECT_TRUE(log.containsSubstring("Grid -1.000000 -1.000000 Ocupied!"));
        EXPECT_EQ(forbidMarks(), 2);
    }
    // The marks fade out in a second and go.
    frames(31);
    EXPECT_EQ(forbidMarks(), 0);
}

TEST_F(GameLayerTouchTest, WithoutAGuardianATapGoesToAPointSkillOnly) {
    // No skill waits: a tap does nothing at all.
    tap(cellOnScreen(2, 2));
    EXPECT_EQ(forbidMarks(), 0);
    Skill* beam = captain->getSkill(1);
    // A precondition, not the point of the test: target 2 is the kind of skill launched at a point
    // of the map. If the captain's data changed, the tap below would prove nothing.
    ASSERT_EQ(beam->getSkillType()->getTarget(), 2);
    GameTestAccess::setPendingSkill(*world, beam);
    tap(cellOnScreen(2, 2));
    EXPECT_EQ(forbidMarks(), 0);
    // The result is read before the pending skill is cleared and checked afterwards; clearing
    // first would make the check pass by itself.
    const bool launched = world->getPendingSkill() == nullptr;
    GameTestAccess::setPendingSkill(*world, nullptr);
    EXPECT_TRUE(launched);
}

// --- Buttons ---

TEST_F(GameLayerTouchTest, PauseOpensItsWindowOnlyWhileTheBattleRuns) {
    eng::ControlButton* pause = button(GameLayer::kPauseTag);
    EXPECT_NEAR(centre(pause).x, 597.5f, 1e-3);
    tap(centre(pause));
    EXPECT_EQ(world->getState(), static_cast<unsigned>(kGsPaused));
    int windows = 0;
    // The cast gives null for other children, so the sum counts pause windows lying at 30000.
    for (eng::Node* child : layer->children()) windows += dynamic_cast<PauseLayer*>(child) && child->zOrder() == 30000;
    EXPECT_EQ(windows, 1);
    tap(centre(pause));
    int again = 0;
    // This count ignores the z order, so a second window would be found wherever it was put.
    for (eng::Node* child : layer->children()) again += dynamic_cast<PauseLayer*>(child) != nullptr;
    EXPECT_EQ(again, 1) << "a second press while paused opens nothing";
}

// The fast and normal buttons take turns: a press hides the one pressed and shows the other. The
// chosen speed must reach both the world and the scheduler's time scale.
TEST_F(GameLayerTouchTest, SpeedButtonsSwapAndSetTheSpeed) {
    eng::ControlButton* fast = button(GameLayer::kFastTag);
    eng::ControlButton* normal = button(GameLayer::kSpeed1xTag);
    tap(centre(fast));
    EXPECT_EQ(world->getSpeed(), 2);
    EXPECT_FLOAT_EQ(scheduler->timeScale(), 2);
    EXPECT_FALSE(fast->isVisible());
    EXPECT_TRUE(normal->isVisible());
    tap(centre(normal));
    EXPECT_EQ(world->getSpeed(), 1);
    EXPECT_TRUE(fast->isVisible());
    EXPECT_FALSE(normal->isVisible());
    // Already fast: the speed stays, the buttons swap all the same.
    GameTestAccess::setSpeedOnly(*world, 2);
    tap(centre(fast));
    EXPECT_EQ(world->getSpeed(), 2);
    EXPECT_FALSE(fast->isVisible());
    EXPECT_TRUE(normal->isVisible());
}

TEST_F(GameLayerTouchTest, SupportButtonCyclesTheMapBackground) {
    eng::Node* before = layer->getMapLayer()->getChildByTag(MapLayer::kBackgroundTag);
    // The handler is called directly, without a touch. The new background takes the same tag as
    // the old one, so later lookups by tag find the replacement.
    layer->onButtonPressed(button(GameLayer::kSupportTag));
    eng::Node* after = layer->getMapLayer()->getChildByTag(MapLayer::kBackgroundTag);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->zOrder(), 0);
    EXPECT_EQ(after->position(), eng::Vec2(320, 0));
    // The first press shows background 4: its far layer is the fourth one's.
    auto* far = dynamic_cast<eng::Sprite*>(after->getChildByTag(111));
    ASSERT_TRUE(far && far->texture());
    EXPECT_EQ(far->texture()->name(), "img/mapbg/far_4.png");
}

// --- Tips and alerts ---

TEST_F(GameLayerTouchTest, TipBoxShowsTheLatestTextAndFadesWithTheBattle) {
    layer->displayTip("a");
    // A second tip while the first is shown must not stack another box; the text changes and the
    // count below stays at one.
    layer->displayTip("b");
    int boxes = 0;
    for (eng::Node* child : layer->children()) boxes += child->tag() == GameLayer::kTipBoxTag;
    EXPECT_EQ(boxes, 1);
    eng::Node* box = layer->getChildByTag(GameLayer::kTipBoxTag);
    auto* label = box->getChildByTagAs<eng::Label>(GameLayer::kTipLabelTag);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "b");
    EXPECT_EQ(box->opacity(), 255);
    EXPECT_EQ(box->position(), eng::Vec2(320, 224));
    EXPECT_EQ(box->zOrder(), 999);
    // Being on the battle's scheduler is what makes the tip stand still in a pause.
    EXPECT_EQ(box->scheduler(), scheduler);
    // Paused, the box stands still.
    world->pauseGame();
    // Three seconds are longer than the tip's whole life of about 1.8, so an unpaused box would be
    // gone by now.
    seconds(3);
    EXPECT_EQ(box->opacity(), 255);
    world->resumeGame();
    seconds(1.8);
    EXPECT_EQ(box->opacity(), 120);
    frames(1);
    EXPECT_FALSE(box->isVisible());
    // closeTip on a visible box fades it to 10 and hides it.
    layer->displayTip("c");
    layer->closeTip();
    seconds(0.3);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->opacity(), 10);
}

TEST_F(GameLayerTouchTest, GuardianTipRisesAboveTheBarAndDropsAway) {
    layer->showGuardianTip();
    eng::Node* tip = layer->getChildByTag(GameLayer::kGuardianTipTag);
    ASSERT_NE(tip, nullptr);
    const FighterListView* list = layer->getFighterListView();
    // The tip starts 35 below the top edge of the fighter list, worked out from the list itself so
    // that a change of its size does not break the test.
    const eng::Vec2 origin(320, list->position().y + list->contentSize().height - 35);
    EXPECT_EQ(tip->position(), origin);
    seconds(0.9);
    EXPECT_NEAR(tip->position().y, origin.y + 72, 0.01);
    layer->hideGuardianTip();
    seconds(0.5);
    EXPECT_FALSE(tip->isVisible());
    // The tip is hidden, not removed: it keeps the place it dropped to, and the next showing
    // reuses the same node from there.
    EXPECT_EQ(tip->position(), eng::Vec2(320, 50));
    EXPECT_EQ(tip->opacity(), 0);
    // Shown again: visible at full opacity, rising from where it is.
    layer->showGuardianTip();
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->opacity(), 255);
    EXPECT_EQ(layer->getChildByTag(GameLayer::kGuardianTipTag), tip);
}

TEST_F(GameLayerTouchTest, BossAlertSoundsBlinksAndGoes) {
    // The record is emptied first, so that a warning sound found below must come from this alert.
    audio.clearRecord();
    // The alert adds one child to the layer and takes it away by itself, so comparing counts is
    // enough to follow it without knowing its tag.
    const size_t before = layer->childCount();
    layer->startBossAlert();
    bool warned = false;
    for (const auto& e : audio.record())
        warned |= e.kind == eng::AudioKind::Effect && e.path == "Sounds/sound_warning.mp3";
    EXPECT_TRUE(warned);
    ASSERT_EQ(layer->childCount(), before + 1);
    seconds(3.8);
    EXPECT_EQ(layer->childCount(), before);
}

} // namespace
