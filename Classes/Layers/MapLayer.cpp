// Skeleton: to be built.
// The headless form works: the map's size and its object layers as plain nodes.
#include "Layers/MapLayer.h"

#include "Game/BattleAssert.h"
#include "Map/GameMap.h"
#include "engine/base/Log.h"

MapLayer* MapLayer::createWithMap(GameMap* map) {
    BATTLE_ASSERT(battle::kGameSource, map, "");
    if (!map) return nullptr;
    auto* layer = new MapLayer();
    if (!layer->initWithMap(map)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool MapLayer::initWithMap(GameMap* map) {
    map_ = map;
    setContentSize(map->size);
    eng::log("MapLayer Size: %f,%f", map->size.width, map->size.height);
    return true;
}

namespace {
eng::Node* layerOf(MapLayer* map, int tag, int z) {
    if (eng::Node* existing = map->getChildByTag(tag)) return existing;
    eng::Node* layer = eng::Node::create();
    layer->setContentSize(map->contentSize());
    map->addChild(layer, z, tag);
    return layer;
}
} // namespace

eng::Node* MapLayer::createElementLayer() { return layerOf(this, kElementLayerTag, 101); }
eng::Node* MapLayer::createThursterLayer() { return layerOf(this, kThrusterLayerTag, 100); }
eng::Node* MapLayer::createHpLayer() { return layerOf(this, kHpLayerTag, 100); }
eng::Node* MapLayer::createSeatsLayer() { return layerOf(this, kSeatsLayerTag, 99); }
eng::Node* MapLayer::createMineralLayer() { return layerOf(this, kMineralLayerTag, 96); }

void MapLayer::initMinerals(GameMap*) {}
void MapLayer::initSpaceStations(GameMap*) {}
void MapLayer::initGuardians(GameMap*) {}
void MapLayer::onEnemyStationReady() {}
void MapLayer::popAllyStation() {}
void MapLayer::onAllyStationReady() {}
void MapLayer::setStationCores() {}
void MapLayer::showGridMap(bool) {}
void MapLayer::setGrid(int, int) {}
void MapLayer::clearGrid(int, int) {}
