// The spatial index gives exactly what the plain list scans give: on random unit sets
// with many equal distances, ranges at exact distances, dead and untargetable units,
// units outside the map, side changes, removals and units moving between cells.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "BattleFixture.h"
#include "Game/UnitIndex.h"
#include "Game/UnitList.h"
#include "engine/base/Log.h"

using namespace battletest;

namespace {

class UnitIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::setLogSink([](const std::string&) {});
        index.setBounds(eng::Size(640, 2000));
        index.setPlainScanBelow(0);   // the grid answers for every list, however short
        all.attachIndex(&index);
        own.attachIndex(&index);   // as the world files its units by side
        enemy.attachIndex(&index);
    }
    void TearDown() override {
        own.clear();
        enemy.clear();
        all.clear();
        eng::AutoreleasePool::instance().drain();
        eng::setLogSink(nullptr);
    }

    // Lattice points (steps of 16) so that many units share distances to lattice queries;
    // a few lie outside the map.
    eng::Vec2 randomPoint() {
        int x = static_cast<int>(rng() % 48) - 4;    // -64 .. 688
        int y = static_cast<int>(rng() % 132) - 3;   // -48 .. 2048
        return eng::Vec2(x * 16.0f, y * 16.0f);
    }

    ProbeUnit* add(int side) {
        ProbeUnit* u = ProbeUnit::make(GameObj::kKindFighter, side, 100, randomPoint());
        u->setTargetable(rng() % 5 != 0);
        if (rng() % 6 == 0) u->setAlive(false);
        (side == 0 ? own : enemy).push(u);
        all.push(u);
        return u;
    }

    // Runs `query` with the index on and off and checks both give the same.
    template <class Query>
    void same(Query query) {
        index.setEnabled(true);
        auto indexed = query();
        index.setEnabled(false);
        auto plain = query();
        index.setEnabled(true);
        ASSERT_EQ(indexed, plain);
    }

    void compareQueries(int rounds) {
        const float radii[] = {16, 20, 32, 40, 63.9f, 64, 64.1f, 100, 160, 320, 5000};
        for (int q = 0; q < rounds; ++q) {
            eng::Vec2 p = randomPoint();
            float r = radii[rng() % (sizeof radii / sizeof radii[0])];
            const UnitList* lists[] = {&own, &enemy, &all};
            for (const UnitList* list : lists) {
                // Nearest, with and without a limit, with a filter.
                same([&] {
                    return index.nearest(*list, p, r * r, [](GameObj* u) { return u->isAlive() && u->isTargetable(); });
                });
                same([&] { return index.nearest(*list, p, UnitIndex::kNoLimit, [](GameObj* u) { return u->isAlive(); }); });
                // Everything within the radius, in visiting order, both distance tests.
                same([&] {
                    std::vector<GameObj*> hit;
                    index.forEachNear(*list, p, r, [&](GameObj* u) {
                        if (distSq(u->position(), p) <= r * r) hit.push_back(u);
                        return false;
                    });
                    return hit;
                });
                same([&] {
                    std::vector<GameObj*> hit;
                    index.forEachNear(*list, p, r, [&](GameObj* u) {
                        if (distSq(u->position(), p) < r * r && u->isTargetable()) hit.push_back(u);
                        return false;
                    });
                    return hit;
                });
                // The first one found, as a weapon's point hit takes it.
                same([&] {
                    return index.forEachNear(*list, p, r, [&](GameObj* u) {
                        return u->isAlive() && distSq(u->position(), p) <= r * r;
                    });
                });
            }
        }
    }

    std::mt19937 rng{12345};
    UnitIndex index;
    UnitList own{UnitList::kOwn, 50};
    UnitList enemy{UnitList::kEnemy, 50};
    UnitList all{UnitList::kAll, 100};
};

} // namespace

TEST_F(UnitIndexTest, MatchesThePlainScansOnRandomUnitSets) {
    for (int i = 0; i < 400; ++i) add(static_cast<int>(rng() % 2));
    EXPECT_EQ(index.size(), 400u);
    compareQueries(300);
}

TEST_F(UnitIndexTest, StaysExactWhileUnitsMoveChangeSidesAndLeave) {
    std::vector<ProbeUnit*> units;
    for (int i = 0; i < 250; ++i) units.push_back(add(static_cast<int>(rng() % 2)));
    for (int round = 0; round < 30; ++round) {
        for (ProbeUnit* u : units) {
            if (!all.contains(u)) continue;
            switch (rng() % 8) {
                case 0: u->setPosition(randomPoint()); break;                             // a jump
                case 1: u->setPosition(u->position() + eng::Vec2(63.5f, -64.5f)); break;  // to a neighbour cell
                case 2: u->setPosition(u->position() + eng::Vec2(0.25f, 0)); break;       // within its cell
                case 3:                                                                    // turned
                    if (u->getSide() == u->getHomeSide()) {
                        (u->getSide() == 0 ? own : enemy).removeFast(u);
                        u->setSide(1 - u->getSide());
                        (u->getSide() == 0 ? own : enemy).push(u);
                    }
                    break;
                case 4: u->setAlive(!u->isAlive()); break;
                case 5: u->setTargetable(!u->isTargetable()); break;
                default: break;
            }
        }
        // Some leave as the sweep takes them: side list first, then the all-units list.
        for (int k = 0; k < 3 && all.size() > 10; ++k) {
            GameObj* gone = all.at(rng() % all.size());
            (gone->getSide() == 0 ? own : enemy).removeFast(gone);
            all.removeFast(gone);
        }
        add(static_cast<int>(rng() % 2));
        compareQueries(20);
    }
    EXPECT_EQ(index.size(), all.size());
}

TEST_F(UnitIndexTest, TiesGoToTheEarlierPlaceInTheList) {
    const eng::Vec2 p(320, 1000);
    // Four units at the same distance, in cells on every side of the query point.
    ProbeUnit* units[4];
    const eng::Vec2 offsets[] = {eng::Vec2(0, 70), eng::Vec2(70, 0), eng::Vec2(0, -70), eng::Vec2(-70, 0)};
    for (int i = 0; i < 4; ++i) {
        units[i] = ProbeUnit::make(GameObj::kKindFighter, 1, 100, p + offsets[i]);
        enemy.push(units[i]);
        all.push(units[i]);
    }
    auto any = [](GameObj*) { return true; };
    EXPECT_EQ(index.nearest(enemy, p, UnitIndex::kNoLimit, any), units[0]);
    enemy.removeFast(units[0]);   // units[3] takes its place: first in the list now
    EXPECT_EQ(index.nearest(enemy, p, UnitIndex::kNoLimit, any), units[3]);
    EXPECT_EQ(index.nearest(enemy, p, 70 * 70, any), nullptr);   // the limit is strict
    EXPECT_EQ(index.nearest(enemy, p, 70 * 70 + 1, any), units[3]);
    std::vector<GameObj*> order;
    index.forEachNear(enemy, p, 70, [&](GameObj* u) {
        order.push_back(u);
        return false;
    });
    EXPECT_EQ(order, (std::vector<GameObj*>{units[3], units[1], units[2]}));
}

TEST_F(UnitIndexTest, QueriesNestAndNearQueriesLookAtFewCells) {
    for (int i = 0; i < 150; ++i) add(0);
    // Every pair within 50 of each other around a point, found by a query inside a query.
    same([&] {
        std::vector<std::pair<GameObj*, GameObj*>> pairs;
        index.forEachNear(own, eng::Vec2(320, 1000), 300, [&](GameObj* a) {
            if (distSq(a->position(), eng::Vec2(320, 1000)) > 300 * 300) return false;
            index.forEachNear(own, a->position(), 50, [&](GameObj* b) {
                if (b != a && distSq(a->position(), b->position()) <= 2500) pairs.emplace_back(a, b);
                return false;
            });
            return false;
        });
        return pairs;
    });
    EXPECT_LE(index.cellCountNear(eng::Vec2(320, 1000), 20), 4);
    index.setEnabled(false);
    EXPECT_EQ(index.cellCountNear(eng::Vec2(320, 1000), 20), 10 * 32);
}

TEST_F(UnitIndexTest, ANearQueryVisitsOnlyTheUnitsAroundItsCircle) {
    // In the query's cells, but at the cells' corners, far outside its circle.
    ProbeUnit* corner = ProbeUnit::make(GameObj::kKindFighter, 0, 100, eng::Vec2(129, 129));
    ProbeUnit* edge = ProbeUnit::make(GameObj::kKindFighter, 0, 100, eng::Vec2(160, 190.5f));   // at 30.5
    ProbeUnit* inside = ProbeUnit::make(GameObj::kKindFighter, 0, 100, eng::Vec2(170, 165));
    for (ProbeUnit* u : {corner, edge, inside}) {
        own.push(u);
        all.push(u);
    }
    std::vector<GameObj*> seen;
    index.forEachNear(own, eng::Vec2(160, 160), 30, [&](GameObj* u) {
        seen.push_back(u);
        return false;
    });
    EXPECT_EQ(seen, (std::vector<GameObj*>{edge, inside})) << "the margin keeps a unit just beyond the radius";
}
