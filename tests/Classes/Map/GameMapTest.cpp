/*
 * Checks the battle map's cell grid and the data a map carries into a battle. The grid tests set a
 * map's size, let initGridMap lay out the grid, and then compare cell centres, touch lookups and
 * cell codes; columns and rows count from 1, and code 0 marks a free cell. The map tests cover the
 * random choice of a guard group, the one-based fighter list, the station slots, the logic code
 * bytes and the quake drops. Refused input is checked through its return value, the state left
 * behind and often the captured log.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Map/GameMap.h"
#include "Map/GridMap.h"
#include "engine/base/Log.h"

namespace {

// The size has to be set before initGridMap, since the grid's origin is worked out from the width.
// The caller owns the map, and the grid is reached through it.
std::unique_ptr<GameMap> battleMap(float width = 640) {
    auto map = std::make_unique<GameMap>();
    map->size = eng::Size(width, 3000);
    map->initGridMap();
    return map;
}

// Cells are stored row by row from a one-based position. With six columns, column 2 of row 3 is (3
// - 1) * 6 + 1 = 13.
int cellIndex(const GridMap& grid, int column, int row) { return (row - 1) * grid.getColumns() + (column - 1); }

TEST(GridMapTest, BattleGridGeometry) {
    GameMap map;
    map.size = eng::Size(640, 3000);
    map.initGridMap();
    GridMap* grid = map.getGridMap();
    ASSERT_NE(nullptr, grid);
    EXPECT_EQ(eng::Vec2(15, 560), grid->getOrigin());
    // Cells are 100 wide and start 102 apart, so six columns take 6 * 102 - 2 = 610 and twenty
    // rows 20 * 102 - 2 = 2038.
    EXPECT_EQ(eng::Size(610, 2038), grid->getContentSize());
    EXPECT_EQ(20, grid->getRows());
    EXPECT_EQ(6, grid->getColumns());
    EXPECT_EQ(120u, grid->getCells().size());
    for (char cell : grid->getCells()) EXPECT_EQ(0, cell);
    EXPECT_EQ(eng::Vec2(50, 50), grid->getGridCenter(1, 1));
    EXPECT_EQ(eng::Vec2(50 + 2 * 102, 50 + 4 * 102), grid->getGridCenter(3, 5));
    // The global centre adds the origin: 15 + 50 + 5 * 102 = 575 across and 560 + 50 + 19 * 102 =
    // 2548 up.
    EXPECT_EQ(eng::Vec2(575, 2548), grid->getGlobalGridCenter(6, 20));

    // A second call reuses the grid and frees its cells again.
    grid->setGrid(eng::Vec2(2, 2), 'u');
    map.initGridMap();
    EXPECT_EQ(grid, map.getGridMap());
    EXPECT_EQ(0, grid->getCode(2, 2));

    // The grid is centred across the map: (800 - 610) / 2 = 95, just as 640 gives 15.
    EXPECT_EQ(eng::Vec2(95, 560), battleMap(800)->getGridMap()->getOrigin());
}

TEST(GridMapTest, CellUnderAPoint) {
    std::unique_ptr<GameMap> map = battleMap();
    const GridMap& grid = *map->getGridMap();
    // The borders themselves are outside. Inside, a cell owns the gap after it: 305 from the
    // origin is still below 3 * 102, so it is column 3, and 306 starts column 4.
    const struct {
        eng::Vec2 point;
        eng::Vec2 cell;
    } cases[] = {
        {{15, 600}, {-1, -1}},              // exactly on the left edge
        {{625, 600}, {-1, -1}},             // exactly on the right edge
        {{100, 560}, {-1, -1}},             // exactly on the bottom edge
        {{100, 2598}, {-1, -1}},            // exactly on the top edge
        {{16, 561}, {1, 1}},
        {{15 + 305, 600}, {3, 1}},          // in the gap right of column 3
        {{15 + 306, 600}, {4, 1}},
        {{15 + 101, 561 + 100}, {1, 1}},    // in both gaps: the cell left of and below it
        {{624.5f, 2597.5f}, {6, 20}},
        {{300, 100}, {-1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(c.cell, grid.getTouchCoord(c.point));
    }
    // A grid that was never given a size has no cells, so a point finds none.
    GridMap empty;
    EXPECT_EQ(eng::Vec2(-1, -1), empty.getTouchCoord({1, 1}));
}

TEST(GridMapTest, SetAndClearStayOnTheGrid) {
    std::unique_ptr<GameMap> map = battleMap();
    GridMap& grid = *map->getGridMap();
    eng::LogCapture log;

    grid.setGrid(eng::Vec2(2, 3), 'u');
    EXPECT_EQ('u', grid.getCells()[cellIndex(grid, 2, 3)]);
    EXPECT_TRUE(log.contains("Set Grid: <2,3> (u)"));
    grid.setGrid(eng::Vec2(4.7f, 1.2f), 'r');    // truncated to column 4, row 1
    EXPECT_EQ('r', grid.getCode(4, 1));

    // The copy is taken while two cells are in use, so damage to either one by the calls below
    // would show.
    std::vector<char> before = grid.getCells();
    // Each point is outside in one coordinate. The index alone could not tell: column 7 of row 1
    // would give index 6, which belongs to column 1 of row 2.
    for (eng::Vec2 off : {eng::Vec2(7, 1), eng::Vec2(1, 21), eng::Vec2(0, 5), eng::Vec2(3, 0), eng::Vec2(6.5f, 2)}) {
        grid.setGrid(off, 'm');
        grid.clearGrid(off);
    }
    EXPECT_EQ(before, grid.getCells());
    EXPECT_TRUE(log.contains("Clear Grid: 7.000000 1.000000"));
    EXPECT_EQ(-1, grid.getCode(7, 1));

    grid.clearGrid(eng::Vec2(2, 3));
    EXPECT_EQ(0, grid.getCode(2, 3));

    // Code 0 is reserved for free cells. The call logs the assertion and carries on, and the cell
    // that held 'r' ends up free.
    grid.setGrid(eng::Vec2(4, 1), 0);
    EXPECT_TRUE(log.contains("Assert failed: Use clearGrid() instead."));
    EXPECT_EQ(0, grid.getCode(4, 1));
}

TEST(GridMapTest, BadSizeLeavesNoCells) {
    for (auto size : {std::pair<int, int>(0, 6), std::pair<int, int>(20, 0), std::pair<int, int>(-3, -3)}) {
        GridMap grid;
        // Starting from a valid 4 by 4 grid shows that a bad size drops the old cells instead of
        // keeping them.
        grid.setMapSize(4, 4);
        eng::LogCapture log;
        grid.setMapSize(size.first, size.second);
        EXPECT_TRUE(grid.getCells().empty());
        EXPECT_EQ(0, grid.getRows());
        EXPECT_EQ(0, grid.getColumns());
        EXPECT_TRUE(log.containsSubstring("jni/../../Classes/Map/GridMap function:setMapSize"));
        grid.setGrid(eng::Vec2(1, 1), 'u');   // nothing to write, nothing broken
        EXPECT_EQ(-1, grid.getCode(1, 1));
    }
}

// Each group holds one guard whose type id is 160 plus the group's index, which lets chosenIndex
// read back the group that was drawn.
std::vector<GameMap::GuardGroup> groups(int n) {
    std::vector<GameMap::GuardGroup> list;
    for (int i = 0; i < n; ++i) list.push_back({{160 + i, eng::Vec2(1, 1)}});
    return list;
}

// Gives -1 when no group is chosen. A guard with id 162 means index 2.
int chosenIndex(const GameMap& map) {
    const GameMap::GuardGroup* chosen = map.getChosenGuards();
    return chosen ? chosen->front().fighterTypeId - 160 : -1;
}

TEST(GameMapTest, LastGuardGroupIsNeverChosen) {
    // A fixed seed makes the rand48 sequence repeat from run to run.
    srand48(7);
    const struct {
        // With two or more groups the last one is left out, so five groups allow indexes 0 to 3. A
        // single group is chosen although it is also the last.
        int groups;
        std::set<int> possible;
    } cases[] = {{5, {0, 1, 2, 3}}, {2, {0}}, {1, {0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.groups);
        GameMap map;
        map.setGuardList(groups(c.groups));
        std::set<int> seen;
        // A thousand draws over at most four candidates make it practically certain that each one
        // turns up, so the sets can be compared for equality.
        for (int draw = 0; draw < 1000; ++draw) {
            map.chooseGuards();
            seen.insert(chosenIndex(map));
        }
        EXPECT_EQ(c.possible, seen);
    }

    GameMap map;
    map.setGuardList(groups(3));
    map.chooseGuards();
    int chosen = chosenIndex(map);
    // A choice must exist here, or the check that a new list forgets it would prove nothing.
    ASSERT_GE(chosen, 0);
    map.setGuardList({});   // a new list forgets the choice
    EXPECT_EQ(nullptr, map.getChosenGuards());
    map.chooseGuards();     // nothing to choose from: stays unchosen
    EXPECT_EQ(nullptr, map.getChosenGuards());

    GameMap none;
    none.chooseGuards();
    EXPECT_EQ(nullptr, none.getChosenGuards());
}

TEST(GameMapTest, MapFightersAreOneBased) {
    GameMap map;
    EXPECT_EQ(nullptr, map.getFighterType(1));
    EXPECT_EQ(-1, map.getFighterLevel(1));
    map.setMapFighters({{"ef100", 3}, {"ef160", 1}});
    // Position 0, negative positions and those past the end give a null type and level -1, the
    // same answers as an empty list.
    EXPECT_EQ(nullptr, map.getFighterType(0));
    EXPECT_EQ(-1, map.getFighterLevel(0));
    EXPECT_STREQ("ef100", map.getFighterType(1));
    EXPECT_EQ(3, map.getFighterLevel(1));
    EXPECT_STREQ("ef160", map.getFighterType(2));
    EXPECT_EQ(nullptr, map.getFighterType(3));
    EXPECT_EQ(-1, map.getFighterLevel(-1));
    map.removeAllMapFighters();
    EXPECT_EQ(0, map.getFighterCount());
}

TEST(GameMapTest, NewMapAndStationSlots) {
    GameMap map;
    EXPECT_EQ(GameMap::kTypeUnknown, map.type);
    EXPECT_EQ(0, map.stage);
    EXPECT_EQ(nullptr, map.getGridMap());
    EXPECT_EQ(nullptr, map.getAward());
    EXPECT_EQ(nullptr, map.getLevelBonuses());
    EXPECT_EQ(nullptr, map.getQuakeDrops());
    // Looking up a slot does not create it: both stations and the positions on either side are
    // null until getOrCreateBaseConfig is called.
    for (int i = -1; i <= 2; ++i) EXPECT_EQ(nullptr, map.getBaseConfig(i));

    BaseConfig* own = map.getOrCreateBaseConfig(GameMap::kBaseOwn);
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(own, map.getOrCreateBaseConfig(GameMap::kBaseOwn));
    EXPECT_EQ(own, map.getBaseConfig(0));
    EXPECT_EQ(0, own->maxHp);
    EXPECT_EQ(nullptr, map.getOrCreateBaseConfig(2));   // the end mark is never a station
    EXPECT_EQ(nullptr, map.getBaseConfig(2));
}

TEST(GameMapTest, LogicCodeIsKeptByteForByte) {
    GameMap map;
    // The zero byte in the middle would cut the code short if it were handled as a C string, so
    // the length is passed along.
    const char bytes[] = {'a', '\0', 'b'};
    map.setLogicCode(bytes, 3);
    EXPECT_EQ(std::vector<char>(bytes, bytes + 3), map.getLogicCode());
    map.setLogicCode("xy", 2);
    EXPECT_EQ(std::vector<char>({'x', 'y'}), map.getLogicCode());

    eng::LogCapture log;
    // A null pointer or a zero length is refused and the previous code stays. Only reset empties
    // it.
    map.setLogicCode(nullptr, 4);
    map.setLogicCode("z", 0);
    EXPECT_EQ(std::vector<char>({'x', 'y'}), map.getLogicCode());
    EXPECT_TRUE(log.containsSubstring("jni/../../Classes/Map/GameMap function:setLogicCode"));

    map.reset();
    EXPECT_TRUE(map.getLogicCode().empty());
}

TEST(GameMapTest, QuakeDropsAreZeroedWhenMadeAgain) {
    GameMap map;
    QuakeDropConfig* drops = map.resetQuakeDrops();
    drops->gemAmount = 9;
    // The same object is used again, so pointers to it stay valid, but its values go back to zero.
    EXPECT_EQ(drops, map.resetQuakeDrops());
    EXPECT_EQ(0, map.getQuakeDrops()->gemAmount);
}

} // namespace
