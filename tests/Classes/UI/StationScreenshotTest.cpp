// The station drawn for real, offscreen, with the repository's pictures: the hub on the
// galaxy map and a galaxy's stage list. A few pixels are checked; the frames are kept as
// PNG files (in $VM_SCREENSHOT_DIR, else ./screenshots) to be looked at.

#include <gtest/gtest.h>

#include "StationFixture.h"
#include "UI/BlackHoleTip.h"
#include "UI/GalaxyMap.h"
#include "UI/MissionList.h"
#include "engine/render/GlTestSupport.h"
#include "engine/ui/ControlButton.h"

namespace {

class StationScreenshotTest : public engtest::ScreenshotTest<stationtest::StationTest, 640, 1136> {};

TEST_F(StationScreenshotTest, HubOnTheGalaxyMap) {
    gData.setCurrentGalaxy(2);
    gData.updateEnergy(7);
    gData.updateGem(1234567);
    ASSERT_NE(openHub(), nullptr);
    seconds(1.5f);
    const eng::Image img = shoot("station-galaxy-map");
    ASSERT_EQ(img.width, kWidth);
    // Galaxy 2 sits bright on the strip; the top of the screen is the status bar's frame.
    GalaxyMap* map = GalaxyMap::getInstance();
    ASSERT_NE(map, nullptr);
    const eng::Vec2 point = centreOf(map->pointOf(2));
    const auto px = at(img, point.x, point.y);
    EXPECT_GT(px.sum(), 300) << "galaxy 2's point at " << point.x << "," << point.y;
}

TEST_F(StationScreenshotTest, StageList) {
    gData.setCurrentGalaxy(1);
    gData.unlockGalaxy(1, 1, 3);
    gData.unlockGalaxy(1, 2, 1);
    gData.unlockGalaxy(1, 3, 2);
    gData.unlockGalaxy(1, 4, -1);
    ASSERT_NE(openHub(), nullptr);
    GalaxyMap* map = GalaxyMap::getInstance();
    ASSERT_NE(map, nullptr);
    tap(centreOf(map->pointOf(1)));
    seconds(1);
    ASSERT_NE(MissionList::getInstance(), nullptr);
    shoot("station-stage-list");
}

TEST_F(StationScreenshotTest, EndlessPrompt) {
    gData.setCurrentGalaxy(3);
    gData.setEndlessTime(100, 95);
    ASSERT_NE(openHub(), nullptr);
    seconds(1);
    tap(centreOf(GalaxyMap::getInstance()->pointOf(100)));
    seconds(1);
    ASSERT_NE(BlackHoleTip::getInstance(), nullptr);
    shoot("station-endless-prompt");
}

} // namespace
