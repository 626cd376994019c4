// The map view of a packaged map: its layers, the parallax of the background, the
// minerals' random layout, the guardian grid overlay and the own station's arrival.

#include <gtest/gtest.h>

#include <cmath>

#include "BattleScreenFixture.h"
#include "GameObject/BaseCore.h"
#include "GameObject/BaseFacility.h"
#include "GameObject/BlackHole.h"
#include "GameObject/FighterHpSlot.h"
#include "GameObject/Mineral.h"
#include "Map/GridMap.h"
#include "engine/render/Texture.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteBatch.h"

namespace {

using screentest::ScreenTest;

// There is no common set-up beyond the base: a test calls build() itself, as one needs another map
// and some need the state before the opening runs.
class MapLayerTest : public ScreenTest {
protected:
    MapLayer* view() const { return layer->getMapLayer(); }
    GridMap* grid() const { return mapPtr->getGridMap(); }
    // lrand48() gives 0 to 2^31 - 1, scaled here to the range from 0 to 1. One call takes exactly
    // one number from the sequence, which the replay of the minerals' layout depends on.
    static float uniform() { return static_cast<float>(lrand48()) * (1.0f / 2147483648.0f); }
};

// The tags are how other code finds these layers and the z orders decide what covers what, so both
// are fixed here. A layer is either a batch, which draws from one image, or a plain node as large
// as the map.
TEST_F(MapLayerTest, ObjectLayersAndBatchesHaveTheirTagsAndOrder) {
    build();
    struct Expected {
        int tag;
        int z;
        const char* batchImage;   // null: a plain node of the map's size
    } expected[] = {
        {MapLayer::kElementLayerTag, 101, nullptr},
        {MapLayer::kThrusterLayerTag, 100, "Fighters/plainFire.png"},
        {MapLayer::kHpLayerTag, 100, "img/fighter_life_pro.png"},
        {MapLayer::kMineralLayerTag, 96, nullptr},
    };
    for (const Expected& e : expected) {
        eng::Node* child = view()->getChildByTag(e.tag);
        ASSERT_NE(child, nullptr) << e.tag;
        EXPECT_EQ(child->zOrder(), e.z) << e.tag;
        auto* batch = dynamic_cast<eng::SpriteBatch*>(child);
        if (e.batchImage) {
            // This must stop the test: the lines below read through the pointer, which is null
            // when the child is no batch.
            ASSERT_NE(batch, nullptr) << e.tag;
            EXPECT_EQ(batch->texture()->name(), e.batchImage);
            EXPECT_EQ(batch->capacity(), 100u);
        } else {
            EXPECT_EQ(batch, nullptr) << e.tag;
            EXPECT_EQ(child->contentSize(), mapPtr->size) << e.tag;
        }
    }
    EXPECT_EQ(view()->getChildByTag(MapLayer::kBackgroundTag)->zOrder(), 10);
    // Has to come before getSeatsLayer(), which makes the layer on its first call and hands back
    // the same one afterwards.
    EXPECT_EQ(view()->getChildByTag(MapLayer::kSeatsLayerTag), nullptr) << "made on request";
    eng::Node* seats = layer->getSeatsLayer();
    ASSERT_NE(seats, nullptr);
    EXPECT_EQ(seats->zOrder(), 99);
    EXPECT_EQ(layer->getSeatsLayer(), seats);
    // Asking for the element layer to be created once more gives the existing one, so its children
    // are not lost to a second layer.
    EXPECT_EQ(view()->createElementLayer(), view()->getChildByTag(MapLayer::kElementLayerTag));
    // Hit-point bars share the batch's texture, so the batch takes them.
    FighterHpSlot* bar = layer->createHpSlot(true, 0);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parent(), layer->getHpLayer());
    layer->removeHpSlot(bar);
    EXPECT_EQ(bar->parent(), nullptr);
}

TEST_F(MapLayerTest, ParallaxLayersMoveByTheirRatioWhenTheMapMoves) {
    build();
    frames(1);   // the first draw places the layers
    eng::Node* background = view()->getBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->position(), eng::Vec2(320, 0));
    eng::Node* far = background->getChildByTag(111);
    eng::Node* dust = background->getChildByTag(333);
    ASSERT_TRUE(far && dust);
    // The layers as the file places them, before any draw moved them.
    const eng::Retained<eng::Node> fresh(eng::SceneReader::load(mapPtr->file));
    // This copy is loaded from the same file but is not drawn, so its positions serve as the
    // untouched reference for the layers in the battle.
    ASSERT_NE(fresh.get(), nullptr);
    const eng::Vec2 dustStart = fresh->getChildByTag(333)->position();
    const eng::Vec2 debrisStart = fresh->getChildByTag(444)->position();
    // Sets the scroll to a known zero before the resting places are read, whatever build() left.
    layer->setMapOffset(eng::Vec2(0, 0));
    frames(1);
    const eng::Vec2 farAtRest = far->position();
    const eng::Vec2 dustAtRest = dust->position();
    EXPECT_EQ(farAtRest, fresh->getChildByTag(111)->position());
    // The background's own x counts like a scroll: a layer moves by 0.2 of it to the right,
    // which the file's layout takes back, so every layer covers the map from its left edge.
    EXPECT_NEAR(dustAtRest.x, dustStart.x + (320 * 1.2f - 320), 1e-3);
    // 320 * 1.2 - 320 = 64, so together with the line above this says that the file places the
    // dust at x -64.
    EXPECT_NEAR(dustAtRest.x, 0, 1e-3);
    EXPECT_NEAR(dustAtRest.y, dustStart.y, 1e-3);

    // Scrolling by -100 shows the ratios: the far layer has 0 and stays, the dust has 0.2 and
    // moves by -20, the layer tagged 444 has 0.3 and moves by -30. The x values stay, as the
    // scroll is vertical.
    layer->setMapOffset(eng::Vec2(0, -100));
    frames(1);
    EXPECT_EQ(far->position(), farAtRest);
    EXPECT_NEAR(dust->position().y, dustStart.y - 20, 1e-3);
    EXPECT_NEAR(dust->position().x, dustAtRest.x, 1e-3);
    EXPECT_NEAR(background->getChildByTag(444)->position().y, debrisStart.y - 30, 1e-3);

    // Nothing moved: the layers are left where they are.
    dust->setPosition(5, 5);
    // The odd position survives the draw because the layers are placed again after a movement
    // only; placing them on every draw would put the dust back.
    frames(1);
    EXPECT_EQ(dust->position(), eng::Vec2(5, 5));
}

// The layout is random, so the test seeds the generator, lets the layer draw, seeds it alike and
// repeats the draws by hand. A change in the order or number of draws in initMinerals() makes the
// two sequences part.
TEST_F(MapLayerTest, MineralsDrawTheirLayoutInOrder) {
    build();
    // A map of two deposits of its own, drawn from a known seed.
    GameMap map;
    map.size = mapPtr->size;
    map.ore_rate = 500;
    // The map gets a grid of its own before the deposits are set, since their cells are marked in
    // it and are read back at the end.
    map.initGridMap();
    map.setMineralGroup({{2, 3}, {5, 7}});
    MapLayer* other = MapLayer::createWithMap(&map);
    ASSERT_NE(other, nullptr);
    // Registering a mineral may draw numbers of its own (its bobbing): count them once.
    srand48(5);
    // One mineral is made and registered from a known seed, and the next number drawn afterwards
    // serves as a mark of how far the sequence has moved.
    world->registerGameObj(Mineral::create());
    const long afterProbe = lrand48();
    int drawsPerRegistration = -1;
    srand48(5);
    // Replays the sequence from the same seed until the mark turns up; its index is the count of
    // numbers used. Zero means none were used, and -1 remains if it is not among the first 16.
    for (int k = 0; k < 16 && drawsPerRegistration < 0; ++k)
        if (lrand48() == afterProbe) drawsPerRegistration = k;
    ASSERT_GE(drawsPerRegistration, 0);

    // Taken after the probe above, which has put a mineral of its own into the world; the new ones
    // follow from this index.
    const size_t before = world->getMinerals().size();
    srand48(77);
    other->initMinerals(&map);

    // The same draws, in the order the layout makes them.
    srand48(77);
    struct Drawn {
        float rotation, scale;
    };
    std::vector<Drawn> expected;
    std::vector<int> perGroup;
    for (int g = 0; g < 2; ++g) {
        // An even number gives a single mineral, an odd one a pair. A single takes no angle and no
        // jitter, so the two forms use different amounts of numbers.
        const bool one = lrand48() % 2 == 0;
        perGroup.push_back(one ? 1 : 2);
        // The value is thrown away, but the number has to be drawn, or all that follow would be
        // one place off.
        if (!one) uniform();   // the pair's angle
        for (int i = 0; i < (one ? 1 : 2); ++i) {
            if (!one) uniform();   // the jitter
            // Rotation comes before scale, as in the layout. A draw of 0.25 would give -6 + 3 = -3
            // degrees, and as a scale 0.7 + 0.075 = 0.775.
            const float rotation = -6 + uniform() * 12;
            const float scale = 0.7f + uniform() * 0.3f;
            expected.push_back({rotation, scale});
            // Skips what registering this mineral uses up, so that the next one starts at the
            // right number.
            for (int k = 0; k < drawsPerRegistration; ++k) lrand48();
        }
    }
    // Must hold before the loop, which indexes the world's list by the expected count.
    ASSERT_EQ(world->getMinerals().size(), before + expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        GameObj* mineral = world->getMinerals()[before + i];
        EXPECT_FLOAT_EQ(mineral->rotation(), expected[i].rotation);
        EXPECT_FLOAT_EQ(mineral->scaleX(), expected[i].scale);
        EXPECT_GE(mineral->rotation(), -6);
        EXPECT_LT(mineral->rotation(), 6);
    }
    EXPECT_EQ(map.getGridMap()->getCode(2, 3), GridMap::kCellMineral);
    EXPECT_EQ(map.getGridMap()->getCode(5, 7), GridMap::kCellMineral);

    // Runs on across both groups, because the minerals stand in the world's list group after
    // group.
    size_t k = before;
    for (int g = 0; g < 2; ++g) {
        const eng::Vec2 c = map.getGridMap()->getGlobalGridCenter(g == 0 ? 2 : 5, g == 0 ? 3 : 7);
        for (int i = 0; i < perGroup[static_cast<size_t>(g)]; ++i, ++k) {
            // A single mineral lies on the cell's centre; the two of a pair lie 30 away from it.
            // Only the distance is checked, as the angle is random.
            const float r = world->getMinerals()[k]->position().distance(c);
            EXPECT_NEAR(r, perGroup[static_cast<size_t>(g)] == 1 ? 0 : 30, 1e-3);
        }
    }
}

TEST_F(MapLayerTest, GridOverlayShowsExactlyTheFreeCells) {
    build();
    const int columns = grid()->getColumns();
    grid()->setGrid(eng::Vec2(1, 1), GridMap::kCellEnemyGuard);
    // Counts what the map itself has taken besides the cell set above, so the expected number of
    // sprites does not depend on the map's content.
    int taken = 0;
    for (char code : grid()->getCells()) taken += code != 0;
    view()->showGridMap(true);
    eng::SpriteBatch* overlay = view()->getGridOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->position(), grid()->getOrigin());
    EXPECT_EQ(overlay->zOrder(), 15);
    EXPECT_EQ(overlay->scheduler(), scheduler);
    EXPECT_EQ(static_cast<int>(overlay->childCount()), grid()->getRows() * columns - taken);
    // A sprite's tag is its column plus the full rows before it, both counted from 1: cell (1, 1)
    // has tag 1, and cell (3, 5) has 3 + 4 * columns.
    EXPECT_EQ(overlay->getChildByTag(1), nullptr);
    eng::Node* cell = overlay->getChildByTag(3 + 4 * columns);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->position(), grid()->getGridCenter(3, 5));
    EXPECT_EQ(cell->opacity(), 40);
    EXPECT_FLOAT_EQ(cell->scaleX(), 100.0f / 8);

    // Taken while shown: its sprite goes.
    grid()->setGrid(eng::Vec2(2, 1), GridMap::kCellLandingRequest);
    // The grid is changed first and the view told afterwards; telling the view is what removes the
    // sprite from an overlay that is showing.
    view()->setGrid(2, 1);
    EXPECT_EQ(overlay->getChildByTag(2), nullptr);
    // While hidden nothing changes; the next showing follows the grid.
    view()->showGridMap(false);
    const size_t hidden = overlay->childCount();
    grid()->clearGrid(eng::Vec2(1, 1));
    view()->clearGrid(1, 1);
    grid()->setGrid(eng::Vec2(4, 4), GridMap::kCellLandingRequest);
    view()->setGrid(4, 4);
    EXPECT_EQ(overlay->childCount(), hidden);
    // Showing again brings the sprites in line with the grid: (1, 1), freed while hidden, is back,
    // and (4, 4), with tag 4 + 3 * columns, is gone.
    view()->showGridMap(true);
    EXPECT_NE(overlay->getChildByTag(1), nullptr);
    EXPECT_EQ(overlay->getChildByTag(4 + 3 * columns), nullptr);
    int free = 0;
    for (char code : grid()->getCells()) free += code == 0;
    EXPECT_EQ(static_cast<int>(overlay->childCount()), free);
    // A cell freed while shown gets its sprite back.
    grid()->clearGrid(eng::Vec2(2, 1));
    view()->clearGrid(2, 1);
    EXPECT_NE(overlay->getChildByTag(2), nullptr);
}

TEST_F(MapLayerTest, OwnStationArrivesAndReportsIn) {
    build();
    eng::Sprite* platform = view()->getOwnPlatform();
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(platform->position(), eng::Vec2(80, -123));
    EXPECT_EQ(platform->zOrder(), 16);
    ASSERT_NE(view()->getEnemyPlatform(), nullptr);
    EXPECT_EQ(view()->getEnemyPlatform()->position(), eng::Vec2(0, 3200 - 80));
    frames(1);
    // Listening starts right before the arrival, so the time noted for the event is measured from
    // there.
    events.listen({kEventStationReady}, &now);
    view()->popAllyStation();
    // For the first third of a second the platform has not moved yet; the rise from -123 to 243
    // lies between this check and 1.25 s.
    seconds(0.35);
    EXPECT_EQ(platform->position(), eng::Vec2(80, -123));
    seconds(0.9);
    EXPECT_EQ(platform->position(), eng::Vec2(80, 243));
    const screentest::TimedEvent* arrived = events.find(kEventStationReady, 0);
    ASSERT_NE(arrived, nullptr);
    // The tolerance of 0.07 is about two frames of 1/30 s, as the event can fall on a frame beside
    // the exact time.
    EXPECT_NEAR(arrived->at, 1.2, 0.07);

    BaseFacility* own = world->getStation(0);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->position(), eng::Vec2(0, 136));
    EXPECT_EQ(own->scheduler(), scheduler) << "back on the battle scheduler once in place";
    ASSERT_EQ(own->getCores().size(), 5u);
    // The cores stand in a row 18 apart, offset by the platform's resting place of (80, 243): x
    // runs from 350 to 422, with y at 357. They must have come along with the platform.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(own->getCores()[i]->position(), eng::Vec2(270 + 18.0f * i + 80, 114 + 243));
    ASSERT_NE(world->getStation(1), nullptr);
    EXPECT_EQ(world->getStation(1)->getCores().size(), 5u);
}

TEST_F(MapLayerTest, EndlessMapHasThePlanetAndTwoBlackHolesInsteadOfAStation) {
    build("Maps/map100");
    EXPECT_EQ(view()->getEnemyPlatform(), nullptr);
    eng::Node* planet = layer->getElementLayer()->getChildByTag(MapLayer::kGemPlanetTag);
    ASSERT_NE(planet, nullptr);
    EXPECT_EQ(planet->position(), eng::Vec2(320, 3600));
    ASSERT_EQ(world->getBlackHoles().size(), 2u);
    // The two holes lie 210 to either side of the middle at 320, both at 3400, which is 200 below
    // the planet.
    EXPECT_EQ(world->getBlackHoles()[0]->position(), eng::Vec2(110, 3400));
    EXPECT_EQ(world->getBlackHoles()[1]->position(), eng::Vec2(530, 3400));
    runOpening();
    int enemyCores = 0;
    // Enemy cores are counted among the units, since without an enemy station there is no list of
    // cores to ask. They are looked for after the opening has run.
    for (GameObj* unit : world->getEnemyUnits()) enemyCores += unit->getKind() == GameObj::kKindCore;
    EXPECT_EQ(enemyCores, 3);
    EXPECT_EQ(world->getStation(1), nullptr);
}

} // namespace
