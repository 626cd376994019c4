// The data loader's loads of battle maps and of the galaxy file.

#include <cstdio>
#include <memory>

#include "Map/GameMap.h"
#include "Map/MapAssert.h"
#include "Map/MapLoader.h"
#include "Model/DataLoader.h"
#include "Model/GalaxyData.h"
#include "Model/GalaxyManager.h"
#include "engine/base/Log.h"

namespace {

const char* const kSource = "jni/../../Classes/Model/DataLoader";

// A map that could not be read, or whose type the game does not know, cannot be played.
GameMap* readMap(const char* path) {
    // The smart pointer frees the map on both failure returns; release hands it to the caller only
    // once it is usable.
    auto map = std::make_unique<GameMap>();
    MapLoader loader;
    if (!loader.loadFromRawFile(map.get(), path)) {
        eng::log("%s load FAILSE!", path);
        return nullptr;
    }
    if (map->type == GameMap::kTypeUnknown) {
        eng::log("%s is neither a finite nor an endless map; not used", path);
        return nullptr;
    }
    return map.release();
}

} // namespace

GameMap* DataLoader::loadMap(const GalaxyData* galaxy, int stage, bool) {
    if (!galaxy) {
        MAP_ASSERT(kSource, false, "Load a map without a galaxy");
        return nullptr;
    }
    char path[128];
    // Galaxy 3, stage 4 gives "Maps/map3_4", or "Maps/map3" when the galaxy is endless.
    if (galaxy->isEndless()) std::snprintf(path, sizeof path, "Maps/map%d", galaxy->number);
    else std::snprintf(path, sizeof path, "Maps/map%d_%d", galaxy->number, stage);
    return readMap(path);
}

// Takes plain numbers, so it needs no galaxy record and always puts the stage in the name.
GameMap* DataLoader::loadTutorialMap(int galaxy, int stage) {
    char path[128];
    std::snprintf(path, sizeof path, "Maps/map%d_%d", galaxy, stage);
    return readMap(path);
}

bool DataLoader::loadGalaxyMap(bool) {
    // The manager is made once and kept even when the load below fails, so later calls reuse it.
    if (!gGalaxyManager) gGalaxyManager = new GalaxyManager();
    if (!gGalaxyManager->load("Maps/galaxy", GalaxyManager::kAllGalaxies)) {
        MAP_ASSERT(kSource, false, "Load Galaxy Failed!");
        return false;
    }
    // Counting comes after the load because it works on the galaxies just read; a failed load
    // returns before it.
    gGalaxyManager->countGalaxy();
    return true;
}

bool DataLoader::loadGalaxy(int number) {
    if (!gGalaxyManager) gGalaxyManager = new GalaxyManager();
    // The same file as in loadGalaxyMap, but the second argument limits the load to one galaxy.
    if (!gGalaxyManager->load("Maps/galaxy", number)) {
        MAP_ASSERT(kSource, false, "Galaxy Load Failed!");
        return false;
    }
    return true;
}
