#pragma once
// The host's command line: what to run, how big the surface is, where files live.

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"

namespace host {

struct HostOptions {
    bool headless = false;
    bool help = false;
    bool framesSet = false;       // without it a headless run goes on until a signal
    uint64_t frames = 0;
    eng::Size frameSize{720, 1280};
    std::string writableDir;      // empty: the file system's default
    std::string resourcesDir;     // empty: found next to the program (see main)
};

// Parses argv[1..]. On a bad option returns false and says why in `error`.
bool parseHostOptions(int argc, const char* const* argv, HostOptions& out, std::string& error);

std::string hostUsage(const std::string& program);

} // namespace host
