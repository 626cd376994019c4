#include "Map/CrystalConf.h"

#include "engine/base/Log.h"

CrystalConf::CrystalConf() {
    // The two counters are what the record size has always reported.
    eng::log("CrystalConf Size: %d", static_cast<int>(sizeof spare1 + sizeof spare2));
}

std::string CrystalConf::getTexture(int n) { return "img/icons/ore_" + std::to_string(n) + ".png"; }
