// The galaxy map: its strip of galaxy points and black holes, the strip's bounds with few
// and many galaxies, drags, flings and taps, and the doors to the stage list and the
// endless prompt.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StationFixture.h"
#include "UI/BlackHoleTip.h"
#include "UI/GalaxyMap.h"
#include "UI/MissionList.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/ControlButton.h"

namespace {

using eng::Vec2;
using stationtest::Galaxy;
using stationtest::StationTest;

class GalaxyMapTest : public StationTest {
protected:
    GalaxyMap* map() const { return GalaxyMap::getInstance(); }
    eng::Node* strip() const { return map()->strip(); }
    // The status icon a galaxy point carries (lock, current or completed), by picture.
    std::string iconOf(int galaxy) const {
        for (eng::Node* child : map()->pointOf(galaxy)->children())
            if (auto* sprite = dynamic_cast<eng::Sprite*>(child))
                if (sprite->texture() && sprite->texture()->name().find("galaxy") != std::string::npos)
                    return sprite->texture()->name();
        return "";
    }
    // A touch on the strip away from every point, inside the panel's frame.
    static Vec2 emptySpot() { return Vec2(320, 400); }
};

TEST_F(GalaxyMapTest, TheStripIsHeldBetweenItsEndsWhateverTheNumberOfGalaxies) {
    const struct {
        const char* name;
        std::vector<Galaxy> galaxies;
        float low;
    } cases[] = {
        {"one", {{1, "galaxy_1", 200, -300}}, 0},
        {"two", {{1, "galaxy_1", 150, -300, 10, 2}, {2, "galaxy_2", 380, -400}}, 0},
        {"many",
         {{1, "galaxy_1", 140, -440, 10, 2}, {2, "galaxy_2", 390, -330, 10, 3}, {3, "galaxy_3", 640, -470, 10, 4},
          {4, "galaxy_1", 890, -330, 10, 5}, {5, "galaxy_2", 1140, -440}},
         400 - 1140},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeGalaxies(c.galaxies);
        ASSERT_NE(openHub(), nullptr);
        ASSERT_NE(map(), nullptr);
        EXPECT_FLOAT_EQ(map()->minStripX(), c.low);
        EXPECT_FLOAT_EQ(strip()->position().x, 0) << "current galaxy 1: the strip rests at 0";
        drag(emptySpot(), emptySpot() + Vec2(-2000, 0), 4, 400);
        EXPECT_FLOAT_EQ(strip()->position().x, c.low);
        drag(emptySpot(), emptySpot() + Vec2(3000, 0), 4, 400);
        EXPECT_FLOAT_EQ(strip()->position().x, 0);
        // A quick swipe flings, and the fling stops at the end too.
        drag(emptySpot(), emptySpot() + Vec2(-500, 0), 3, 30);
        EXPECT_LT(map()->flingSpeed(), 0);
        seconds(2);
        EXPECT_FLOAT_EQ(strip()->position().x, c.low);
        d.end();
        frames(1);
    }
}

TEST_F(GalaxyMapTest, ACurrentGalaxyBeyondTheLastIsTheLastAndTheOthersAreDone) {
    gData.setCurrentGalaxy(9);
    ASSERT_NE(openHub(), nullptr);
    EXPECT_EQ(map()->currentGalaxy(), 3);
    EXPECT_EQ(iconOf(1), "img/icons/icon_completed_galaxy.png");
    EXPECT_EQ(iconOf(2), "img/icons/icon_completed_galaxy.png");
    EXPECT_EQ(iconOf(3), "img/icons/icon_current_galaxy.png");
    // Centred on the current galaxy, as far as the strip goes.
    seconds(1);
    EXPECT_FLOAT_EQ(strip()->position().x, std::max(400.0f - 640, 320.0f - 640));
}

TEST_F(GalaxyMapTest, LockedGalaxiesAreGreyAndTakeNoTap) {
    ASSERT_NE(openHub(), nullptr);
    eng::ControlButton* locked = map()->pointOf(2);
    EXPECT_EQ(iconOf(2), "img/icons/icon_galaxy_lock.png");
    EXPECT_FALSE(locked->isEnabled());
    EXPECT_EQ(locked->color(), eng::Color3B(210, 210, 210));
    tap(centreOf(locked));
    EXPECT_EQ(MissionList::getInstance(), nullptr);
}

TEST_F(GalaxyMapTest, BlackHolesComeOneByOneWithTheGalaxiesReached) {
    const struct {
        int current;
        bool first, second;
    } cases[] = {{1, false, false}, {2, true, false}, {3, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        gData.setCurrentGalaxy(c.current);
        ASSERT_NE(openHub(), nullptr);
        EXPECT_EQ(map()->pointOf(100) != nullptr, c.first);
        EXPECT_EQ(map()->pointOf(101) != nullptr, c.second);
        d.end();
        frames(1);
    }
}

TEST_F(GalaxyMapTest, ATapWithinFifteenPointsOpensTheStageListAndADragDoesNot) {
    ASSERT_NE(openHub(), nullptr);
    const Vec2 at = centreOf(map()->pointOf(1));
    drag(at, at + Vec2(20, 0), 2, 200);
    EXPECT_EQ(MissionList::getInstance(), nullptr);
    EXPECT_FALSE(map()->isTapValid());
    seconds(0.5f);
    drag(at, at + Vec2(10, 0), 2, 20);
    ASSERT_NE(MissionList::getInstance(), nullptr);
    EXPECT_EQ(MissionList::getInstance()->parent(), Statusbar::getInstance()->stand());
    EXPECT_FALSE(map()->isEnabled());
    // The map takes no drag while the list is open, and is enabled again when it goes.
    MissionList::getInstance()->touchBackButton();
    seconds(0.5f);
    EXPECT_EQ(MissionList::getInstance(), nullptr);
    EXPECT_TRUE(map()->isEnabled());
}

TEST_F(GalaxyMapTest, ASlowDragDoesNotFling) {
    writeGalaxies({{1, "galaxy_1", 140, -440, 10, 2}, {2, "galaxy_2", 1400, -330}});
    ASSERT_NE(openHub(), nullptr);
    drag(emptySpot(), emptySpot() + Vec2(-100, 0), 4, 100);   // 100 ms: past the fling limit
    EXPECT_FLOAT_EQ(map()->flingSpeed(), 0);
    EXPECT_FLOAT_EQ(strip()->position().x, -100);
    drag(emptySpot(), emptySpot() + Vec2(-100, 0), 4, 40);
    EXPECT_FLOAT_EQ(map()->flingSpeed(), -100.0f / (40000 / 200) * 100 * 0.3f);
}

TEST_F(GalaxyMapTest, ABlackHoleOpensItsPromptAndLosesItsNewBadgeForGood) {
    gData.setCurrentGalaxy(3);
    ASSERT_NE(openHub(), nullptr);
    eng::ControlButton* hole = map()->pointOf(100);
    ASSERT_NE(hole->getChildByTag(GalaxyMap::kNewBadgeTag), nullptr);
    tap(centreOf(hole));
    BlackHoleTip* prompt = BlackHoleTip::getInstance();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->galaxy()->number, 100);
    EXPECT_EQ(prompt->parent(), strip());
    EXPECT_EQ(prompt->position(), hole->position() + Vec2(0, 70));
    // High on the strip the box opens below the hole, with its arrow pointing up.
    EXPECT_FLOAT_EQ(prompt->box()->position().y, -405);
    EXPECT_FALSE(prompt->arrow()->isFlipY());
    EXPECT_EQ(hole->getChildByTag(GalaxyMap::kNewBadgeTag), nullptr);
    EXPECT_EQ(gCommonSave.getInt(kSettingEndlessId), 100);

    // Another hole closes the first prompt before its own opens.
    seconds(1);
    tap(centreOf(map()->pointOf(101)));
    ASSERT_NE(BlackHoleTip::getInstance(), nullptr);
    EXPECT_EQ(BlackHoleTip::getInstance()->galaxy()->number, 101);
    EXPECT_EQ(gCommonSave.getInt(kSettingEndlessId), 101);

    d.end();
    frames(1);
    gCommonSave.setInt(kSettingEndlessId, 100);
    ASSERT_NE(openHub(), nullptr);
    EXPECT_EQ(map()->pointOf(100)->getChildByTag(GalaxyMap::kNewBadgeTag), nullptr);
    EXPECT_NE(map()->pointOf(101)->getChildByTag(GalaxyMap::kNewBadgeTag), nullptr);
}

TEST_F(GalaxyMapTest, ATouchElsewhereClosesThePrompt) {
    gData.setCurrentGalaxy(2);
    ASSERT_NE(openHub(), nullptr);
    tap(centreOf(map()->pointOf(100)));
    ASSERT_NE(BlackHoleTip::getInstance(), nullptr);
    tap(emptySpot() + Vec2(0, -150));
    EXPECT_EQ(BlackHoleTip::getInstance(), nullptr);
}

} // namespace
