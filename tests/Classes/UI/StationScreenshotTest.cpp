// The station drawn for real, offscreen, with the repository's pictures: the hub on the
// galaxy map and a galaxy's stage list. A few pixels are checked; with VM_SCREENSHOT_DIR
// set the frames are also written there as PNG files, to be looked at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "StationFixture.h"
#include "UI/BlackHoleTip.h"
#include "UI/GalaxyMap.h"
#include "UI/MissionList.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImageIo.h"
#include "engine/ui/ControlButton.h"

namespace {

class StationScreenshotTest : public stationtest::StationTest {
protected:
    static constexpr int kWidth = 640, kHeight = 1136;

    static void SetUpTestSuite() {
        context() = eng::GlContext::createOffscreen(kWidth, kHeight);
        if (context()) renderer() = eng::GlRenderer::create();
    }
    static void TearDownTestSuite() {
        renderer().reset();
        context().reset();
    }
    static std::unique_ptr<eng::GlContext>& context() {
        static std::unique_ptr<eng::GlContext> c;
        return c;
    }
    static std::unique_ptr<eng::GlRenderer>& renderer() {
        static std::unique_ptr<eng::GlRenderer> r;
        return r;
    }

    void SetUp() override {
        StationTest::SetUp();
        if (!renderer()) GTEST_SKIP() << "no OpenGL ES 2.0 context: " << eng::GlContext::lastError();
        d.setRenderer(renderer().get());
    }
    void TearDown() override {
        d.setRenderer(nullptr);
        StationTest::TearDown();
    }

    eng::Image frame(const char* name) {
        eng::Image img;
        EXPECT_TRUE(renderer()->readPixels(img.rgba, img.width, img.height));
        if (const char* dir = std::getenv("VM_SCREENSHOT_DIR")) {
            EXPECT_TRUE(eng::writePng(std::string(dir) + "/" + name + ".png", img));
        }
        return img;
    }
    // The pixel at a design point (y up).
    static std::array<int, 4> at(const eng::Image& img, float x, float y) {
        uint8_t p[4];
        img.pixel(static_cast<int>(x), img.height - 1 - static_cast<int>(y), p);
        return {p[0], p[1], p[2], p[3]};
    }
};

TEST_F(StationScreenshotTest, HubOnTheGalaxyMap) {
    gData.setCurrentGalaxy(2);
    gData.updateEnergy(7);
    gData.updateGem(1234567);
    ASSERT_NE(openHub(), nullptr);
    seconds(1.5f);
    const eng::Image img = frame("station-galaxy-map");
    ASSERT_EQ(img.width, kWidth);
    // Galaxy 2 sits bright on the strip; the top of the screen is the status bar's frame.
    GalaxyMap* map = GalaxyMap::getInstance();
    ASSERT_NE(map, nullptr);
    const eng::Vec2 point = centre(map->pointOf(2));
    const auto px = at(img, point.x, point.y);
    EXPECT_GT(px[0] + px[1] + px[2], 300) << "galaxy 2's point at " << point.x << "," << point.y;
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
    tap(centre(map->pointOf(1)));
    seconds(1);
    ASSERT_NE(MissionList::getInstance(), nullptr);
    frame("station-stage-list");
}

TEST_F(StationScreenshotTest, EndlessPrompt) {
    gData.setCurrentGalaxy(3);
    gData.setEndlessTime(100, 95);
    ASSERT_NE(openHub(), nullptr);
    seconds(1);
    tap(centre(GalaxyMap::getInstance()->pointOf(100)));
    seconds(1);
    ASSERT_NE(BlackHoleTip::getInstance(), nullptr);
    frame("station-endless-prompt");
}

} // namespace
