// The battle's searches for every unit, with the spatial index and with the plain list
// scans: a nearest-enemy search and the keep-apart walk over allies (radius 40), for n
// units spread over a 640 x 2000 map. The index must win once n is a few hundred.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Game/UnitIndex.h"
#include "Game/UnitList.h"
#include "GameObject/GameObj.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace {

// Places units from a fixed seed, alternating between the sides, and runs identical searches for
// the own side with the index enabled or disabled. BenchUnit sets by hand the fields of a living,
// targetable fighter. The index is attached to the lists before the first unit is pushed, and main
// binds the pool before any world is built.
class BenchUnit : public GameObj {
public:
    explicit BenchUnit(int side) {
        kind_ = kKindFighter;
        side_ = homeSide_ = static_cast<int16_t>(side);
        hp_ = 100;
        alive_ = 1;
        mode_ = kModeTargetable;
    }
};

struct World {
    explicit World(int n) {
        eng::setLogSink([](const std::string&) {});
        index.setBounds(eng::Size(640, 2000));
        all.attachIndex(&index);
        own.attachIndex(&index);
        enemy.attachIndex(&index);
        // The standard fixes this generator's sequence, so a given n yields the same positions in
        // the indexed and the plain run.
        std::mt19937 rng(7);
        for (int i = 0; i < n; ++i) {
            auto* u = new BenchUnit(i % 2);
            u->setPosition(eng::Vec2(static_cast<float>(rng() % 640), static_cast<float>(rng() % 2000)));
            (i % 2 ? enemy : own).push(u);
            all.push(u);
            // Gives up the reference that came with new, after both lists have received the unit.
            u->release();
        }
        eng::setLogSink(nullptr);
    }
    ~World() {
        eng::setLogSink([](const std::string&) {});
        own.clear();
        enemy.clear();
        all.clear();
        eng::setLogSink(nullptr);
    }
    // Declared before the lists, so it is destroyed after them; they were given its address.
    UnitIndex index;
    UnitList own{UnitList::kOwn, 50};
    UnitList enemy{UnitList::kEnemy, 50};
    UnitList all{UnitList::kAll, 100};
};

void searches(benchmark::State& state, bool indexed) {
    World w(static_cast<int>(state.range(0)));
    w.index.setEnabled(indexed);
    for (auto _ : state) {
        long found = 0;
        // Only own units search: n = 1000 means 500 nearest searches and 500 walks per iteration.
        for (GameObj* u : w.own) {
            eng::Vec2 p = u->position();
            found += w.index.nearest(w.enemy, p, UnitIndex::kNoLimit, [](GameObj* e) { return e->isAlive(); }) != nullptr;
            w.index.forEachNear(w.own, p, 40, [&](GameObj* a) {
                // The walk covers the list that u itself is in, hence a != u. Comparing squares
                // avoids a root: 1600 is 40 * 40, and an ally exactly 40 away is not counted.
                found += a != u && distSq(a->position(), p) < 1600;
                return false;
            });
        }
        // Without a use of the sum the compiler could drop the searches.
        benchmark::DoNotOptimize(found);
    }
}

void BM_SearchesIndexed(benchmark::State& state) { searches(state, true); }
void BM_SearchesPlain(benchmark::State& state) { searches(state, false); }

BENCHMARK(BM_SearchesIndexed)->Arg(100)->Arg(300)->Arg(1000);
BENCHMARK(BM_SearchesPlain)->Arg(100)->Arg(300)->Arg(1000);

} // namespace

int main(int argc, char** argv) {
    eng::AutoreleasePool::bindMainThread();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
