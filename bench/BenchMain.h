#pragma once
// The main of every benchmark: Google Benchmark's own, with the log silenced. The game
// logs a line per event, which would bury the figures and be timed along with the work.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/Log.h"

#define VM_BENCHMARK_MAIN()                                                   \
    int main(int argc, char** argv) {                                         \
        ::eng::setLogSink([](const std::string&) {});                         \
        ::benchmark::Initialize(&argc, argv);                                 \
        if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;   \
        ::benchmark::RunSpecifiedBenchmarks();                                \
        ::benchmark::Shutdown();                                              \
        return 0;                                                             \
    }
