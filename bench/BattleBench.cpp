// The battle simulation's cost. BM_BattleUpdate times one Game::update of 1/30 s in
// mid-battle with n units split between the sides: attackers of both sides facing each
// other across the middle of a packaged stage with their weapons firing and bullets in
// flight, repairers among them, and collectors gathering the stage's deposits. The goal
// on one core: 2 ms per update at 1,000 units, and a curve closer to n than to n^2.
// BM_WholeBattle runs the scripted three-minute battle of the determinism test headless
// and reports how many times faster than real time it runs.
#include <chrono>
#include <memory>

#include "BenchMain.h"
#include "engine/base/AutoreleasePool.h"
#include "Game/Game.h"
#include "GameObject/GameObj.h"
#include "Weapon/WeaponFactory.h"
#include "support/ScriptedBattle.h"

namespace {

using scriptedbattle::Options;
using scriptedbattle::ScriptedBattle;

// Frames timed from one mid-battle world before a fresh one is made: long enough for
// every weapon to fire several times, short enough that the losses stay small.
constexpr int kFramesPerWorld = 90;
constexpr int kWarmUpFrames = 75;

// The battle of n units in the middle of the map, warmed up until the fight is on.
std::unique_ptr<ScriptedBattle> midBattle(int n) {
    Options o;
    o.buildEvery = 0;
    o.guardianEvery = 0;
    o.skillEvery = 0;
    o.enemyCap = 0;          // the wave AI sends nothing: n stays the units placed
    o.giantAfter = 0;
    auto b = std::make_unique<ScriptedBattle>(o);
    if (!b->ready()) return b;
    // Own units below the middle line, enemies above it, in rows across the map.
    static const char* const own[] = {"pf21", "pf41", "pf23", "pf21", "pf41", "pf23", "pf21", "pf61", "pf1", "pf1"};
    static const char* const enemy[] = {"ef158", "ef159", "ef156", "ef219", "ef158", "ef159", "ef156", "ef219", "ef199", "ef158"};
    const float middle = b->world().getMap()->size.height / 2;
    const int perSide = n / 2;
    const int perRow = 24;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < perSide; ++i) {
            const int row = i / perRow, column = i % perRow;
            const float x = 20 + column * 25.0f + (row % 2) * 12.0f;
            const float depth = 60 + row * 22.0f;
            const char* type = side == 0 ? own[i % 10] : enemy[i % 10];
            const int level = side == 0 ? 12 : 8;
            b->spawn(type, level, side, eng::Vec2(x, side == 0 ? middle - depth : middle + depth));
        }
    }
    for (int f = 0; f < kWarmUpFrames; ++f) b->step();
    return b;
}

void BM_BattleUpdate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::unique_ptr<ScriptedBattle> b = midBattle(n);
    if (!b->ready()) {
        state.SkipWithError(b->failure().c_str());
        return;
    }
    int frames = 0;
    double units = 0, bullets = 0;
    for (auto _ : state) {
        b->updateWorldOnly();
        ++frames;
        state.PauseTiming();
        units += static_cast<double>(b->world().getAllUnits().size());
        bullets += static_cast<double>(b->world().getWeaponFactory()->getWeapons().size());
        eng::AutoreleasePool::instance().drain();
        if (frames % kFramesPerWorld == 0) {
            b.reset();
            b = midBattle(n);
        }
        state.ResumeTiming();
    }
    state.counters["units"] = benchmark::Counter(units / frames);
    state.counters["weapons"] = benchmark::Counter(bullets / frames);
}
BENCHMARK(BM_BattleUpdate)->Arg(100)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_WholeBattle(benchmark::State& state) {
#if defined(__SANITIZE_ADDRESS__)
    const int frames = 30 * 30;    // unoptimised and instrumented: half a minute
#else
    const int frames = 30 * 180;
#endif
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        ScriptedBattle b;
        if (!b.ready()) {
            state.SkipWithError(b.failure().c_str());
            return;
        }
        for (int f = 0; f < frames; ++f) b.step();
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["x_real_time"] = benchmark::Counter(frames / 30.0 / wall);
        state.counters["most_units"] = benchmark::Counter(b.mostUnits());
    }
}
BENCHMARK(BM_WholeBattle)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    if (const char* n = getenv("BATTLE_PROFILE")) {
        ::eng::setLogSink([](const std::string&) {});
        auto b = midBattle(atoi(n));
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 300; ++i) { b->updateWorldOnly(); eng::AutoreleasePool::instance().drain(); }
        fprintf(stderr, "%.3f ms/update units %zu\n", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 300, b->world().getAllUnits().size());
        return 0;
    }
    ::eng::setLogSink([](const std::string&) {});
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    return 0;
}
