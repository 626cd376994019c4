#pragma once
// The process's data loader for tests, made on first use the way start-up makes it.

#include "Model/DataLoader.h"

inline DataLoader& testDataLoader() {
    if (!gDataLoader) gDataLoader = new DataLoader();
    return *gDataLoader;
}
