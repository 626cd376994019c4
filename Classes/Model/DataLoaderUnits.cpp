// The data loader's loads of fighter and giant files into the fighter registry.
#include "Model/DataLoader.h"

#include <cstring>
#include <memory>
#include <string>

#include "GameObject/FighterLoader.h"
#include "GameObject/FighterType.h"
#include "GameObject/GiantLoader.h"
#include "GameObject/GiantType.h"
#include "Map/GameMap.h"
#include "Model/Data.h"
#include "Model/FighterManager.h"
#include "engine/base/Log.h"

namespace {

// The path buffers of these loads hold 511 characters.
constexpr size_t kMaxUnitPath = 511;
const char kUnitsFolder[] = "Units/";

// "Units/<name>", or false (logged with the name's length) for a name that is empty,
// leaves the folder or does not fit the path.
bool unitPath(const char* what, const char* name, std::string& path) {
    const size_t length = name ? std::strlen(name) : 0;
    if (length == 0 || length > kMaxUnitPath - (sizeof kUnitsFolder - 1)) {
        eng::log("%s name of %u characters does not fit \"Units/<name>\"", what, static_cast<unsigned>(length));
        return false;
    }
    if (std::strchr(name, '/') || std::strchr(name, '\\') || std::strstr(name, "..")) {
        eng::log("%s name of %u characters is not a file under \"Units/\"", what, static_cast<unsigned>(length));
        return false;
    }
    path = std::string(kUnitsFolder) + name;
    return true;
}

// One fighter file into a new type, or null (logged) when it fails to load or describes
// another fighter than its file name says.
std::unique_ptr<FighterType> loadFighterFile(const char* name, const std::string& path, int level) {
    auto type = std::make_unique<FighterType>();
    FighterLoader loader;
    loader.setFighterType(type.get(), level);
    if (!loader.loadFromRawFileNamed(path.c_str())) return nullptr;
    if (type->name != name) {
        // The registry keys types by the name in the file; another name would never be
        // found by the entry that asked for it.
        eng::log("Fighter file %s names its fighter otherwise (%u characters)", path.c_str(),
                 static_cast<unsigned>(type->name.size()));
        return nullptr;
    }
    if (type->type == kFighterClassNone) {
        eng::log("Fighter file %s has no fighter class", path.c_str());
        return nullptr;
    }
    return type;
}

} // namespace

bool DataLoader::loadFighterTypesOfList() {
    for (int i = 1; i <= gData.getFighterListSize(); ++i) {
        const FighterInfo* info = gData.getFighterInfo(i);
        if (!info) continue;
        std::string path;
        if (!unitPath("Fighter", info->name.c_str(), path)) {
            ENG_ASSERT(false, "Load Fighter Failed");
            continue;
        }
        eng::log("Fighter Loading ... (%s)", path.c_str());
        int level = 1;
        gData.getFighterLevel(info->fighterId, level);
        std::unique_ptr<FighterType> type = loadFighterFile(info->name.c_str(), path, level);
        if (!type) {
            ENG_ASSERT(false, "Load Fighter Failed");
            continue;
        }
        gFighterManager.addFighterType(std::move(type), FighterManager::Origin::Player);
    }
    return true;
}

bool DataLoader::loadMapFighters(const GameMap* map, bool) {
    if (!map) {
        ENG_ASSERT(false, "Load Fighters From Null Map!");
        return true;
    }
    for (int i = 1; i <= map->getFighterCount(); ++i) {
        const char* name = map->getFighterType(i);
        const int level = map->getFighterLevel(i);
        if (!name || gFighterManager.findFighterType(name)) continue;
        std::string path;
        std::unique_ptr<FighterType> type;
        if (unitPath("Map fighter", name, path)) type = loadFighterFile(name, path, level);
        if (!type) {
            eng::log("Load Fighter Failed!");
            continue;
        }
        gFighterManager.addFighterType(std::move(type), FighterManager::Origin::Battle);
    }
    return true;
}

bool DataLoader::loadGiant(const char* name) {
    std::string path;
    bool ok = unitPath("Giant", name, path);
    auto giant = std::make_unique<GiantType>();
    if (ok) {
        GiantLoader loader;
        loader.setGiantType(giant.get());
        ok = loader.loadFromRawFileNamed(path.c_str());
    }
    if (!ok) {
        eng::log("Giant %s load failed!", path.empty() ? "(unusable name)" : path.c_str());
        gFighterManager.addGiantType(nullptr);
        return false;
    }
    gFighterManager.addGiantType(std::move(giant));
    eng::log("Giant %s load ok!", path.c_str());
    return true;
}
