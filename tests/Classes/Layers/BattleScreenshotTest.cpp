// The battle screen drawn for real, offscreen, with the repository's pictures: the opening
// preview, a battle in progress with its widgets, and an endless battle. A few pixels are
// checked; the frames are kept as PNG files (in $VM_SCREENSHOT_DIR, else ./screenshots) to
// be looked at.

#include <gtest/gtest.h>

#include "BattleScreenFixture.h"
#include "Game/FighterBuildTimer.h"
#include "GameObject/Captain.h"
#include "Layers/CaptainPanel.h"
#include "Map/GridMap.h"
#include "UI/DropTipList.h"
#include "engine/render/GlTestSupport.h"

namespace {

class BattleScreenshotTest : public engtest::ScreenshotTest<screentest::ScreenTest, 640, 960> {
protected:
    // The fixture's build sets the renderer the battle's textures are made for.
    void buildDrawn(const char* map) {
        drawWith = surface();
        build(map);
    }
    // Some pixel of the rectangle (design points) is near white.
    static bool anyBright(const eng::Image& img, const eng::Rect& r) {
        for (float y = r.minY(); y < r.maxY(); y += 1)
            for (float x = r.minX(); x < r.maxX(); x += 1)
                if (at(img, x, y).sum() > 680) return true;
        return false;
    }
};

TEST_F(BattleScreenshotTest, OpeningPreview) {
    buildDrawn("Maps/map1_1");
    seconds(2);
    const eng::Image img = shoot("battle-opening-preview");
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
    const eng::Image img = shoot("battle-in-progress");
    ASSERT_EQ(img.width, kWidth);
    // The pause button's white bars under the minimap.
    EXPECT_TRUE(anyBright(img, eng::Rect(597.5f - 20, 627.6f - 15, 40, 30)));
    // A free cell of the placement grid shows a faint white square over the map.
    const eng::Vec2 free = layer->getMapLayer()->convertToWorldSpace(mapPtr->getGridMap()->getGlobalGridCenter(5, 1));
    const eng::Vec2 taken = layer->getMapLayer()->convertToWorldSpace(mapPtr->getGridMap()->getGlobalGridCenter(3, 2));
    EXPECT_GT(at(img, free.x, free.y).sum(), at(img, taken.x, taken.y).sum() - 30);
}

TEST_F(BattleScreenshotTest, EndlessBattleWithItsClock) {
    buildDrawn("Maps/map100");
    runOpening();
    world->setState(kGsPlay);
    seconds(2);
    const eng::Image img = shoot("battle-endless");
    ASSERT_EQ(img.width, kWidth);
    // The yellow clock at the top centre.
    bool yellow = false;
    for (float x = 290; x < 350 && !yellow; x += 2) {
        const auto p = at(img, x, 960 - 18);
        yellow = p.r > 150 && p.g > 150 && p.b < 100;
    }
    EXPECT_TRUE(yellow);
}

} // namespace
