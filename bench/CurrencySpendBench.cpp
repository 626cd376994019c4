// One gem spend on the save database: the balance read, the new balance written and
// committed, and its event dispatched to one listener, as the shop does on a purchase.

#include "BenchMain.h"
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "Model/Data.h"
#include "Model/DataLoader.h"
#include "Model/DataManager.h"
#include "engine/base/Object.h"
#include "engine/storage/FileSystem.h"

namespace {

// Stands in for the gem label that follows the balance on screen.
class GemListener : public eng::Object {
public:
    GemListener() { makeStatic(); }   // lives on the stack
    int seen = 0;
    void onGem(int, const void*) { ++seen; }
};

void BM_SpendGem(benchmark::State& state) {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vm-bench-spend-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    eng::FileSystem::instance().setWritableDir(dir.string());
    if (!gDataLoader) gDataLoader = new DataLoader();
    if (!gDataLoader->init() || !gData.init() || !gData.checkAndFixDefaults()) {
        state.SkipWithError("the save could not be created");
        return;
    }
    // Enough for any run; refilled off the clock should a run ever get there.
    constexpr int kBalance = 1000000000;
    if (!gData.updateGem(kBalance)) {
        state.SkipWithError("the starting balance could not be saved");
        return;
    }
    int left = kBalance;

    GemListener listener;
    gEventDispatcher.registerHandler(kEventUpdateGem, &listener, &GemListener::onGem);

    for (auto _ : state) {
        if (left == 0) {
            state.PauseTiming();
            gData.updateGem(kBalance);
            left = kBalance;
            state.ResumeTiming();
        }
        if (gDataManager.spendGem(1, false) != DataManager::kDone) {
            state.SkipWithError("a spend failed");
            break;
        }
        --left;
    }

    state.SetItemsProcessed(state.iterations());
    state.counters["events"] = listener.seen;
    gEventDispatcher.removeHandler(kEventUpdateGem, &listener);
    gData.close();
    eng::FileSystem::instance().setWritableDir("");
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_SpendGem)->Unit(benchmark::kMicrosecond);

} // namespace

VM_BENCHMARK_MAIN()
