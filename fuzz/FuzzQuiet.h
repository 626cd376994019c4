#pragma once
// Shared by the fuzz targets: the engine log goes nowhere, since loaders log every bad
// byte and writing that out would be most of the run time.

#include <string>

#include "engine/base/Log.h"

inline void silenceEngineLog() {
    eng::setLogSink([](const std::string&) {});
}
