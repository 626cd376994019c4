#pragma once
// The host's command line: what to run, how big the surface is, where files live,
// how the desktop stands in for the phone (purchases, the configuration server), and
// what a scripted run replays and records (fixed clock, touches, trace).

#include <cstdint>
#include <string>

#include "DesktopHostBridge.h"
#include "engine/base/Geometry.h"

namespace host {

struct HostOptions {
    bool headless = false;
    bool help = false;
    bool demo = false;            // the engine's demo instead of the game
    bool framesSet = false;       // without it a headless run goes on until a signal
    uint64_t frames = 0;
    eng::Size frameSize{720, 1280};
    bool frameSizeSet = false;    // without it a window fits this aspect to the screen
    std::string writableDir;      // empty: the file system's default
    std::string resourcesDir;     // empty: found next to the program (see main)
    std::string screenshotPath;   // empty: no screenshot
    PurchaseAnswer purchases = PurchaseAnswer::Succeed;
    std::string configServer;     // empty: the game's default (none)
    bool clockSet = false;        // without it the engine's clock is the real one
    int64_t clockSeconds = 0;     // Unix seconds at start-up; the clock then moves by frames
    std::string touchesPath;      // empty: nothing replayed
    std::string shotsDir;         // empty: the script's shot lines are not taken
    std::string tracePath;        // empty: no trace
};

// The latest --clock taken: the last second of the year 9999.
constexpr int64_t kMaxClockSeconds = 253402300799;

// Parses argv[1..]. On a bad option returns false and says why in `error`.
bool parseHostOptions(int argc, const char* const* argv, HostOptions& out, std::string& error);

std::string hostUsage(const std::string& program);

} // namespace host
