#pragma once
// The battle map on screen: the background with its parallax layers, the layers the
// battle world places its objects on, the minerals, the stations (or the gem planet and
// the black holes), the enemy guards and the overlay of free guardian cells. The battle
// layer creates it, scrolls it and drives the own station's arrival in the opening.

#include <vector>

#include "engine/base/Array.h"
#include "engine/scene/Layer.h"

namespace eng {
class Sprite;
class SpriteBatch;
} // namespace eng

class BaseFacility;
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

    static constexpr int kBackgroundZ = 10;
    static constexpr int kGridZ = 15;
    static constexpr int kPlatformZ = 16;
    static constexpr int kMineralLayerZ = 96;
    static constexpr int kSeatsLayerZ = 99;
    static constexpr int kBatchZ = 100;
    static constexpr int kElementLayerZ = 101;
    static constexpr int kStationZ = 40;
    static constexpr int kGemPlanetZ = 45;

    static constexpr int kParallaxTags[] = {111, 222, 333, 444};
    static constexpr float kParallaxRatios[] = {1.0f, 1.1f, 1.2f, 1.3f};

    // Autoreleased; null (logged) for a null map.
    static MapLayer* createWithMap(GameMap* map);
    bool initWithMap(GameMap* map);
    ~MapLayer() override;   // logs "MapLayer Released!"

    // Each returns the child with its tag, made when missing.
    eng::Node* createElementLayer();
    eng::Node* createThursterLayer();   // a sprite batch of the thruster flames
    eng::Node* createHpLayer();         // a sprite batch of the hit-point bars
    eng::Node* createSeatsLayer();
    eng::Node* createMineralLayer();

    void initMinerals(GameMap* map);
    void initSpaceStations(GameMap* map);
    void initGuardians(GameMap* map);
    // Event 20 with 1: the enemy end is in place.
    void onEnemyStationReady();
    // Brings the own station in; it ends in onAllyStationReady.
    void popAllyStation();
    // The cores, the runways, then event 20 with 0.
    void onAllyStationReady();
    void popEnemyStation() {}
    void setStationCores();

    // The guardian grid overlay: one sprite per free cell. setGrid and clearGrid act only
    // while the overlay is shown.
    void showGridMap(bool show);
    void setGrid(int column, int row);
    void clearGrid(int column, int row);
    eng::SpriteBatch* getGridOverlay() const { return grid_; }

    // The parallax, recomputed before each draw when the background moved on screen.
    void visit(eng::VisitContext& ctx) override;
    void updateParallax();

    eng::Node* getBackground() const { return background_; }
    eng::Sprite* getOwnPlatform() const { return ownPlatform_; }
    eng::Sprite* getEnemyPlatform() const { return enemyPlatform_; }

protected:
    struct ParallaxRecord {
        eng::Retained<eng::Node> node;
        eng::Vec2 ratio;
        eng::Vec2 start;
    };

    void initBackground();
    eng::Node* plainLayer(int tag, int z);
    eng::Node* batchLayer(int tag, int z, const char* image);
    void addCellSprite(int column, int row, size_t reuseIndex);

    GameMap* map_ = nullptr;                      // the battle world's
    eng::Node* background_ = nullptr;             // a child (tag 5000)
    std::vector<ParallaxRecord> parallax_;
    bool parallaxMade_ = false;
    eng::Vec2 lastBackgroundPosition_;
    bool parallaxPlaced_ = false;
    eng::Sprite* ownPlatform_ = nullptr;          // children
    eng::Sprite* enemyPlatform_ = nullptr;
    eng::SpriteBatch* grid_ = nullptr;            // a child, made on first show
    eng::Retained<BaseFacility> arriving_;        // the own station while it comes in
};
