#pragma once
// The battle map on screen: the background with its parallax layers, the layers the
// battle world places its objects on, the minerals, the stations (or the gem planet and
// the black holes), the enemy guards and the overlay of free guardian cells.

#include "engine/scene/Layer.h"

class GameMap;

class MapLayer : public eng::Layer {
public:
    static constexpr int kBackgroundTag = 5000;
    static constexpr int kElementLayerTag = 10000;
    static constexpr int kThrusterLayerTag = 10001;
    static constexpr int kHpLayerTag = 10002;
    static constexpr int kSeatsLayerTag = 10003;
    static constexpr int kMineralLayerTag = 10004;
    static constexpr int kGemPlanetTag = 20000;

    static MapLayer* createWithMap(GameMap* map);   // autoreleased; null for a null map
    bool initWithMap(GameMap* map);

    // Each returns the child with its tag, made when missing.
    eng::Node* createElementLayer();
    eng::Node* createThursterLayer();
    eng::Node* createHpLayer();
    eng::Node* createSeatsLayer();
    eng::Node* createMineralLayer();

    void initMinerals(GameMap* map);
    void initSpaceStations(GameMap* map);
    void initGuardians(GameMap* map);
    void onEnemyStationReady();
    void popAllyStation();
    void onAllyStationReady();
    void popEnemyStation() {}
    void setStationCores();

    // The guardian grid overlay.
    void showGridMap(bool show);
    void setGrid(int column, int row);
    void clearGrid(int column, int row);

protected:
    GameMap* map_ = nullptr;   // the battle world's
};
