// The battle screen drawn for real, offscreen, with the repository's pictures: the opening
// preview, a battle in progress with its widgets, and an endless battle. A few pixels are
// checked; with VM_SCREENSHOT_DIR set the frames are also written there as PNG files, to
// be looked at.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "BattleScreenFixture.h"
#include "Game/FighterBuildTimer.h"
#include "GameObject/Captain.h"
#include "Layers/CaptainPanel.h"
#include "Map/GridMap.h"
#include "UI/DropTipList.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImageIo.h"

namespace {

using screentest::ScreenTest;

class BattleScreenshotTest : public ScreenTest {
protected:
    static constexpr int kWidth = 640, kHeight = 960;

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
        ScreenTest::SetUp();
        if (!renderer()) GTEST_SKIP() << "no OpenGL ES 2.0 context: " << eng::GlContext::lastError();
    }
    void TearDown() override {
        d.setRenderer(nullptr);
        ScreenTest::TearDown();
    }
    void buildDrawn(const char* map) {
        drawWith = renderer().get();
        build(map);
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
    static int brightness(const std::array<int, 4>& p) { return p[0] + p[1] + p[2]; }
    // Some pixel of the rectangle (design points) is near white.
    static bool anyBright(const eng::Image& img, const eng::Rect& r) {
        for (float y = r.minY(); y < r.maxY(); y += 1)
            for (float x = r.minX(); x < r.maxX(); x += 1)
                if (brightness(at(img, x, y)) > 680) return true;
        return false;
    }
};

TEST_F(BattleScreenshotTest, OpeningPreview) {
    buildDrawn("Maps/map1_1");
    seconds(2);
    const eng::Image img = frame("battle-opening-preview");
    ASSERT_EQ(img.width, kWidth);
    // The mission's name in white at the top left.
    EXPECT_TRUE(anyBright(img, eng::Rect(6, 960 - 40, 200, 30)));
}

TEST_F(BattleScreenshotTest, BattleInProgress) {
    buildDrawn("Maps/map1_1");
    runOpening();
    world->setState(kGsPlay);
    FighterBuildTimer timers[3];
    for (FighterBuildTimer& t : timers) layer->addBuildSlot(&t);
    layer->startSkillTimer(12, captain->getSkill(2)->getSkillType());
    CaptainPanel* panel = layer->getCaptainPanel();
    panel->popUp();
    captain->setSkillEnergy(70);
    gEventDispatcher.dispatchEvent(kEventSkillEnergyChanged, nullptr);
    panel->getDropTipList()->pushMineral(40);
    panel->getDropTipList()->pushGem(3);
    panel->getDropTipList()->pushDiamond(1);
    layer->refreshMoney(260);
    mapPtr->getGridMap()->setGrid(eng::Vec2(3, 2), GridMap::kCellLandingRequest);
    layer->getMapLayer()->showGridMap(true);
    layer->showGuardianTip();
    seconds(1);
    layer->displayTip("The build queue is full. Wait for a fighter to launch.");
    frames(3);
    const eng::Image img = frame("battle-in-progress");
    ASSERT_EQ(img.width, kWidth);
    // The pause button's white bars under the minimap.
    EXPECT_TRUE(anyBright(img, eng::Rect(597.5f - 20, 627.6f - 15, 40, 30)));
    // A free cell of the placement grid shows a faint white square over the map.
    const eng::Vec2 free = layer->getMapLayer()->convertToWorldSpace(mapPtr->getGridMap()->getGlobalGridCenter(5, 1));
    const eng::Vec2 taken = layer->getMapLayer()->convertToWorldSpace(mapPtr->getGridMap()->getGlobalGridCenter(3, 2));
    EXPECT_GT(brightness(at(img, free.x, free.y)), brightness(at(img, taken.x, taken.y)) - 30);
}

TEST_F(BattleScreenshotTest, EndlessBattleWithItsClock) {
    buildDrawn("Maps/map100");
    runOpening();
    world->setState(kGsPlay);
    seconds(2);
    const eng::Image img = frame("battle-endless");
    ASSERT_EQ(img.width, kWidth);
    // The yellow clock at the top centre.
    bool yellow = false;
    for (float x = 290; x < 350 && !yellow; x += 2) {
        const auto p = at(img, x, 960 - 18);
        yellow = p[0] > 150 && p[1] > 150 && p[2] < 100;
    }
    EXPECT_TRUE(yellow);
}

} // namespace
