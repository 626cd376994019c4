// The minimap of a headless battle: its scale and box, the figure each kind of unit gets,
// and figures following their units.

#include <gtest/gtest.h>

#include "Classes/Game/BattleFixture.h"
#include "Map/MiniMap.h"
#include "engine/base/Log.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace {

using battletest::BattleTest;
using battletest::ProbeFighter;
using battletest::ProbeUnit;

// Relies on the battle layer that BattleTest sets up; the minimap belongs to that layer and is
// only looked at here.
class MiniMapTest : public BattleTest {
protected:
    MiniMap* minimap() const { return layer->getMiniMap(); }
    // The frame a figure sprite shows.
    static bool shows(eng::Node* figure, const char* frame) {
        // The cast gives null for a node that is not a sprite, so a wrong kind of figure fails the
        // check instead of crashing.
        auto* sprite = dynamic_cast<eng::Sprite*>(figure);
        return sprite && sprite->isFrameDisplayed(eng::SpriteFrameCache::instance().get(frame));
    }
};

// The map is 640 by 2000 points and the radar 66 by 262.4, so the two axes have different scales:
// about 0.1031 across and 0.1312 up.
TEST_F(MiniMapTest, ScaledToTheWindowWithTheBoxOverTheShownPart) {
    ASSERT_NE(minimap(), nullptr);
    EXPECT_FLOAT_EQ(minimap()->contentSize().width, 66);
    EXPECT_NEAR(minimap()->contentSize().height, 262.4f, 1e-3);
    EXPECT_FLOAT_EQ(minimap()->getScaleXFactor(), 66.0f / 640);
    EXPECT_NEAR(minimap()->getScaleYFactor(), 262.4f / 2000, 1e-6);
    // The background is cut to whole points; the box is the window at the map's scale.
    EXPECT_EQ(minimap()->getBackground()->preferredSize(), eng::Size(66, 262));
    EXPECT_NEAR(minimap()->getBox()->preferredSize().width, 66, 1e-3);
    // The window is 960 high, so the box covers 960 * 0.1312, about 125.95 points of the radar.
    EXPECT_NEAR(minimap()->getBox()->preferredSize().height, 960 * 262.4f / 2000, 1e-3);
    EXPECT_EQ(minimap()->getBox()->zOrder(), MiniMap::kBoxZ);
    EXPECT_EQ(minimap()->touchPriority(), -119);
    EXPECT_FALSE(minimap()->onTouchBegan(nullptr)) << "the radar keeps no touch";

    // The battle layer puts the box where the map shows: the enemy end is in view.
    EXPECT_NEAR(minimap()->getBox()->position().y, (2000 - 960) * minimap()->getScaleYFactor(), 1e-3);
    // The offset moves the map down by 300, so the box sits at +300 in map points, about 39.4 on
    // the radar.
    layer->setMapOffset(eng::Vec2(0, -300));
    EXPECT_NEAR(minimap()->getBox()->position().y, 300 * minimap()->getScaleYFactor(), 1e-3);
    // The arguments are fractions of the background, which has whole points: a quarter of 262 is
    // 65.5, where 262.4 would give 65.6.
    minimap()->setBoxPosition(0.5f, 0.25f);
    EXPECT_EQ(minimap()->getBox()->position(), eng::Vec2(33, 65.5f));
}

TEST_F(MiniMapTest, EachKindOfUnitGetsItsFigure) {
    FighterType* gatherer = type("g", kFighterGatherer, 0);
    FighterType* bloodA = type("a", kFighterBloodA, 0);
    FighterType* bloodS = type("s", kFighterBloodS, 0);
    FighterType* guardian = type("d", kFighterGuardian, 0);
    FighterType* repairer = type("r", kFighterRepairer, 0);
    // Has the same kind as bloodA plus the boss flag. On the enemy side the flag must win and give
    // the boss frame.
    FighterType* boss = type("b", kFighterBloodA, kFighterIsBoss);
    // The second argument of make is the side, 0 for own and 1 for enemy. Own fighters are told
    // apart by kind, while enemies share one frame unless they are a boss or a giant point.
    struct Case {
        GameObj* unit;
        const char* frame;
    } cases[] = {
        {ProbeFighter::make(gatherer, 0, {}), "map_f_gatherer.png"},
        {ProbeFighter::make(bloodA, 0, {}), "map_f_blood.png"},
        {ProbeFighter::make(bloodS, 0, {}), "map_f_blood.png"},
        {ProbeFighter::make(guardian, 0, {}), "map_f_guardian.png"},
        {ProbeFighter::make(repairer, 0, {}), "map_f_repairer.png"},
        {ProbeUnit::make(GameObj::kKindTransporter, 0, 10, {}), "map_f_guardian.png"},
        {ProbeFighter::make(bloodA, 1, {}), "map_enemy.png"},
        {ProbeFighter::make(boss, 1, {}), "map_boos.png"},
        {ProbeUnit::make(GameObj::kKindGiantPoint, 1, 10, {}), "map_boos.png"},
        {ProbeUnit::make(GameObj::kKindTransporter, 1, 10, {}), "map_enemy.png"},
    };
    for (const Case& c : cases) {
        eng::Node* figure = minimap()->getMiniFigure(c.unit);
        ASSERT_NE(figure, nullptr) << c.frame;
        EXPECT_TRUE(shows(figure, c.frame)) << c.frame;
        EXPECT_FALSE(figure->isVisible()) << "hidden until the first update";
        EXPECT_EQ(figure->zOrder(), MiniMap::kFigureZ);
        EXPECT_EQ(figure->parent(), minimap()->getBackground());
        // Recycling must take the figure off the background, or old marks would remain on the
        // radar.
        minimap()->recycleFigure(figure);
        EXPECT_EQ(figure->parent(), nullptr);
    }
    // An own core has no figure.
    eng::LogCapture log;
    EXPECT_EQ(minimap()->getMiniFigure(ProbeUnit::make(GameObj::kKindCore, 0, 10, {})), nullptr);
    EXPECT_TRUE(log.containsSubstring("No Mini Figure!"));
}

TEST_F(MiniMapTest, FiguresFollowLiveUnitsAndStayAtTheTopEdge) {
    FighterType* bloodA = type("a", kFighterBloodA, 0);
    ProbeFighter* near = ProbeFighter::make(bloodA, 0, eng::Vec2(320, 1000));
    // Outside the map on both axes, to show that only the height is limited: 2600 would scale to
    // about 341 and is held at 262.4, while 700 becomes about 72.2 on a radar 66 wide.
    ProbeFighter* beyond = ProbeFighter::make(bloodA, 1, eng::Vec2(700, 2600));
    for (ProbeFighter* f : {near, beyond}) {
        register_(f);
        f->attachMiniFigure();
    }
    const float sx = minimap()->getScaleXFactor(), sy = minimap()->getScaleYFactor();
    // One frame is needed before the checks, since figures start hidden and get their place in the
    // update.
    frames(1);
    ASSERT_NE(near->getMiniFigure(), nullptr);
    EXPECT_TRUE(near->getMiniFigure()->isVisible());
    EXPECT_NEAR(near->getMiniFigure()->position().x, 320 * sx, 1e-3);
    EXPECT_NEAR(near->getMiniFigure()->position().y, 1000 * sy, 1e-3);
    // Above the map: on the radar's top edge; x is not held in.
    EXPECT_NEAR(beyond->getMiniFigure()->position().y, minimap()->contentSize().height, 1e-3);
    EXPECT_NEAR(beyond->getMiniFigure()->position().x, 700 * sx, 1e-3);

    // A dead unit's figure stays where it was last drawn.
    near->setAlive(false);
    // Taken before the unit moves. If the update still followed dead units, the figure would jump
    // to about <10.3,13.1>.
    const eng::Vec2 last = near->getMiniFigure()->position();
    near->setPosition(100, 100);
    minimap()->update(0);
    EXPECT_EQ(near->getMiniFigure()->position(), last);
}

} // namespace
