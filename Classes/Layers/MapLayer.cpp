/*
 * Builds the battle map as a stack of tagged layers, fills it with minerals, stations and guards,
 * and runs the opening in which the player's station rises into view. initWithMap makes the layers
 * first; the init methods then create objects and hand them to gGame, which must exist by then.
 * popAllyStation starts the arrival, and its end places the cores and announces the station. The
 * background's parts are shifted on each visible visit for parallax, and a separate sprite batch
 * shows the free cells of the guardian grid.
 */
#include "Layers/MapLayer.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "GameObject/AllyBase.h"
#include "GameObject/BaseCore.h"
#include "GameObject/BlackHole.h"
#include "GameObject/EnemyBase.h"
#include "GameObject/Fighter.h"
#include "GameObject/GemPlanet.h"
#include "GameObject/Mineral.h"
#include "Map/GameMap.h"
#include "Map/GridMap.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteBatch.h"

namespace {

constexpr const char* kSource = "jni/../../Classes/Layers/MapLayer";
constexpr const char* kOwnPlatformImage = "img/base/JiDi_PlatformBG.png";
constexpr const char* kEnemyPlatformImage = "img/base/DiJiDI_PlatformBG.png";
constexpr const char* kThrusterImage = "Fighters/plainFire.png";
constexpr const char* kHpBarImage = "img/fighter_life_pro.png";
constexpr const char* kCellImage = "img/white.png";
constexpr size_t kBatchCapacity = 100;
constexpr size_t kParallaxCapacity = 5;
constexpr char kMineralCell = 109;   // 'm'
constexpr int kCoreCount = 5;
constexpr int kGemPlanetCores = 3;
constexpr float kMineralRadius = 30;

const eng::Vec2 kOwnStationStart(0, -230);
const eng::Vec2 kOwnStationRest(0, 136);
const eng::Vec2 kOwnPlatformOffset(80, 107);
constexpr float kArrivalDelay = 0.4f;
constexpr float kArrivalTime = 0.8f;

// A uniform number in [0, 1), as the game draws it.
float uniform() { return static_cast<float>(lrand48()) * (1.0f / 2147483648.0f); }

// The battle's angles: 0 points up and angles grow clockwise.
eng::Vec2 headingOffset(float degrees, float radius) {
    // Sine gives x and cosine gives y, which puts 0 degrees at the top: 90 degrees with radius 30
    // gives (30, 0), to the right.
    const float a = degrees * static_cast<float>(M_PI) / 180.0f;
    return eng::Vec2(std::sin(a) * radius, std::cos(a) * radius);
}

} // namespace

// Returns an autoreleased layer, or null without a map, so the caller must add or retain it to
// keep it.
MapLayer* MapLayer::createWithMap(GameMap* map) {
    BATTLE_ASSERT(kSource, map, "");
    if (!map) return nullptr;
    auto* layer = new MapLayer();
    if (!layer->initWithMap(map)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MapLayer::~MapLayer() {
    parallax_.clear();
    eng::log("MapLayer Released!");
}

bool MapLayer::initWithMap(GameMap* map) {
    map_ = map;
    // The size has to be set first, because the background and the plain layers below take their
    // position or size from it.
    setContentSize(map->size);
    eng::log("MapLayer Size: %f,%f", map->size.width, map->size.height);
    initBackground();
    createThursterLayer();
    createElementLayer();
    createHpLayer();
    return true;
}

void MapLayer::initBackground() {
    BATTLE_ASSERT(kSource, !parallaxMade_, "");
    if (parallaxMade_) return;
    // Set before loading, so the background is tried once, even if the map names no file or the
    // file does not load.
    parallaxMade_ = true;
    parallax_.reserve(kParallaxCapacity);
    eng::Node* background = map_->file.empty() ? nullptr : eng::SceneReader::load(map_->file);
    if (!background) return;
    background->setPosition(contentSize().width / 2, 0);
    addChild(background, kBackgroundZ, kBackgroundTag);
    background_ = background;
    for (size_t i = 0; i < std::size(kParallaxTags); ++i) {
        // A layer the file does not have simply does not move.
        eng::Node* node = background->getChildByTag(kParallaxTags[i]);
        if (!node) continue;
        const float r = kParallaxRatios[i];
        // The node is retained, and its starting position is kept because updateParallax always
        // computes from it rather than from the last position.
        parallax_.push_back(ParallaxRecord{eng::Retained<eng::Node>(node), eng::Vec2(r, r), node->position()});
    }
}

// Returns the layer already carrying the tag, or makes one the size of the map. This lets
// initSpaceStations ask for the element layer again and get the one initWithMap made.
eng::Node* MapLayer::plainLayer(int tag, int z) {
    if (eng::Node* existing = getChildByTag(tag)) return existing;
    eng::Node* layer = eng::Node::create();
    layer->setContentSize(contentSize());
    addChild(layer, z, tag);
    return layer;
}

// Reuses by tag like plainLayer, but can return null when the batch cannot be created.
eng::Node* MapLayer::batchLayer(int tag, int z, const char* image) {
    if (eng::Node* existing = getChildByTag(tag)) return existing;
    eng::SpriteBatch* batch = eng::SpriteBatch::create(image, kBatchCapacity);
    if (!batch) return nullptr;
    addChild(batch, z, tag);
    return batch;
}

eng::Node* MapLayer::createElementLayer() { return plainLayer(kElementLayerTag, kElementLayerZ); }
eng::Node* MapLayer::createThursterLayer() { return batchLayer(kThrusterLayerTag, kBatchZ, kThrusterImage); }
eng::Node* MapLayer::createHpLayer() { return batchLayer(kHpLayerTag, kBatchZ, kHpBarImage); }
eng::Node* MapLayer::createSeatsLayer() { return plainLayer(kSeatsLayerTag, kSeatsLayerZ); }
eng::Node* MapLayer::createMineralLayer() { return plainLayer(kMineralLayerTag, kMineralLayerZ); }

// --- Parallax ---

void MapLayer::visit(eng::VisitContext& ctx) {
    // The parts are placed before the children are visited, so they are drawn with this frame's
    // scroll and not the previous one.
    if (isVisible()) updateParallax();
    eng::Layer::visit(ctx);
}

// Adds up the positions from the background to the root and moves each part so that it travels
// only its ratio of the scroll. With ratio 0.5, start 300 and a scroll of -200, the part is set to
// -100 + 200 + 300 = 400 and appears at 200, having moved 100 instead of 200. A ratio of 1 leaves
// it fixed to the background.
void MapLayer::updateParallax() {
    if (!background_ || parallax_.empty()) return;
    eng::Vec2 absolute;
    for (const eng::Node* n = background_; n; n = n->parent()) absolute += n->position();
    // Nothing is recomputed while the map stands still; the flag makes sure the first call places
    // the parts.
    if (parallaxPlaced_ && absolute == lastBackgroundPosition_) return;
    const float a = absolute.x, b = absolute.y;
    for (ParallaxRecord& record : parallax_)
        record.node->setPosition(a * record.ratio.x - a + record.start.x, b * record.ratio.y - b + record.start.y);
    lastBackgroundPosition_ = absolute;
    parallaxPlaced_ = true;
}

// --- Minerals, stations, guards ---

void MapLayer::initMinerals(GameMap* map) {
    if (!map || !gGame) return;
    GridMap* grid = map->getGridMap();
    for (const SMineralGroup& cell : map->getMineralGroup()) {
        // A marked cell no longer has code 0, so showGridMap does not offer it as free.
        if (grid) grid->setGrid(eng::Vec2(cell.column, cell.row), kMineralCell);
        const eng::Vec2 c = grid ? grid->getGlobalGridCenter(static_cast<int>(cell.column), static_cast<int>(cell.row))
                                 : eng::Vec2();
        // Half the cells get one mineral at the centre. The others get two on opposite sides, 30
        // from the centre, each up to 4 degrees off. With r at 90 the first lies near the right
        // side and the second, at 270, near the left.
        const bool one = lrand48() % 2 == 0;
        const int count = one ? 1 : 2;
        const float r = one ? 0 : uniform() * 180;
        for (int i = 0; i < count; ++i) {
            eng::Vec2 at = c;
            if (!one) {
                const float angle = r + i * 180 + (-4 + uniform() * 8);
                at = c + headingOffset(angle, kMineralRadius);
            }
            Mineral* mineral = Mineral::create();
            if (!mineral) continue;
            // The grid record lives in the map the world owns for the whole battle.
            mineral->setMineralGroup(const_cast<SMineralGroup*>(&cell), map->ore_rate, at);
            // Each mineral is tilted by up to 6 degrees either way and scaled to between 0.7 and
            // 1, so neighbours do not look alike.
            mineral->setRotation(-6 + uniform() * 12);
            mineral->setScale(0.7f + uniform() * 0.3f);
            gGame->registerGameObj(mineral);
        }
    }
}

void MapLayer::initSpaceStations(GameMap* map) {
    if (!map || !gGame) return;
    eng::Node* elements = createElementLayer();
    const eng::Size size = contentSize();

    if (AllyBase* own = AllyBase::create(map->getBaseConfig(GameMap::kBaseOwn))) {
        own->setAnchorPoint(eng::Vec2(0, 0));
        // The station waits below the map's bottom edge until popAllyStation brings it up.
        own->setPosition(kOwnStationStart);
        elements->addChild(own, kStationZ);
        gGame->setStation(0, own);
    }
    ownPlatform_ = eng::Sprite::create(kOwnPlatformImage);
    ownPlatform_->setAnchorPoint(eng::Vec2(0, 0));
    // The platform keeps the same offset from the station at both ends of the arrival: it starts
    // at (80, -123) and rests at (80, 243).
    ownPlatform_->setPosition(kOwnStationStart + kOwnPlatformOffset);
    addChild(ownPlatform_, kPlatformZ);

    // An endless map has a gem planet and two black holes in place of the enemy station. The early
    // return leaves enemyPlatform_ unmade, which is why setStationCores must stop before station 1
    // on such a map.
    if (map->isEndless()) {
        if (GemPlanet* planet = GemPlanet::create()) {
            planet->setAnchorPoint(eng::Vec2(0.5f, 1));
            planet->setPosition(size.width / 2, size.height);
            elements->addChild(planet, kGemPlanetZ, kGemPlanetTag);
            gGame->setGemPlanet(planet);
        }
        // The holes mirror each other, 110 from the left and right edges and 200 below the top.
        const eng::Vec2 holes[2] = {eng::Vec2(110, size.height - 200), eng::Vec2(size.width - 110, size.height - 200)};
        for (const eng::Vec2& at : holes) {
            BlackHole* hole = BlackHole::create();
            if (!hole) continue;
            hole->setPosition(at);
            hole->setRotation(uniform() * 360);
            gGame->registerBlackHole(hole);
        }
        return;
    }

    if (EnemyBase* enemy = EnemyBase::create(map->getBaseConfig(GameMap::kBaseEnemy))) {
        // The enemy station is placed at the top left corner at once, with no arrival; its
        // platform hangs 80 lower.
        enemy->setAnchorPoint(eng::Vec2(0, 1));
        elements->addChild(enemy, kStationZ);
        gGame->setStation(1, enemy);
        enemy->setPosition(0, size.height);
    }
    enemyPlatform_ = eng::Sprite::create(kEnemyPlatformImage);
    enemyPlatform_->setAnchorPoint(eng::Vec2(0, 1));
    enemyPlatform_->setPosition(0, size.height - 80);
    addChild(enemyPlatform_, kPlatformZ);
}

void MapLayer::initGuardians(GameMap* map) {
    if (!map || !gGame) return;
    const GameMap::GuardGroup* guards = map->getChosenGuards();
    // A map without a chosen guard group simply has no guards.
    if (!guards) return;
    for (const GuardianPoint& guard : *guards) {
        Fighter* fighter = gGame->putEnemyGuard(guard.fighterTypeId, guard.position);
        // Each guard that was placed faces a random whole degree from 0 to 359.
        if (fighter) fighter->setRotation(static_cast<float>(lrand48() % 360));
    }
}

// --- The opening ---

void MapLayer::onEnemyStationReady() {
    // The event carries a pointer to this local, so a listener must copy the number and not keep
    // the pointer.
    int side = 1;
    gEventDispatcher.dispatchEvent(kEventStationReady, &side);
}

void MapLayer::popAllyStation() {
    BaseFacility* own = gGame ? gGame->getStation(0) : nullptr;
    if (own) {
        // The station lives on the battle scheduler, which stands still until the battle
        // is ready; its arrival is part of getting ready, so it moves on the main one.
        arriving_ = own;
        own->setScheduler(eng::Scheduler::main());
        // The station waits 0.4 seconds and moves for 0.8, so onAllyStationReady comes about 1.2
        // seconds after the start.
        own->runAction(eng::Sequence::create(
            {eng::DelayTime::create(kArrivalDelay),
             eng::EaseSineOut::create(eng::MoveTo::create(kArrivalTime, kOwnStationRest)),
             eng::CallFunc::create(this, &MapLayer::onAllyStationReady)}));
    }
    // The platform uses the same delay, time and easing to rise together with the station. Only
    // one of the two sequences carries the callback, so the cores are not made twice.
    if (ownPlatform_) {
        const auto arrive = eng::EaseSineOut::create(eng::MoveTo::create(kArrivalTime, kOwnStationRest + kOwnPlatformOffset));
        if (own) {
            ownPlatform_->runAction(eng::Sequence::create({eng::DelayTime::create(kArrivalDelay), arrive}));
        } else {
            // Without a station the platform still arrives, and the battle is still made ready.
            ownPlatform_->runAction(eng::Sequence::create(
                {eng::DelayTime::create(kArrivalDelay), arrive, eng::CallFunc::create(this, &MapLayer::onAllyStationReady)}));
        }
    }
}

// Finishes the opening in a fixed order: the platform settles, the station returns to the battle
// scheduler, the cores and the runway are set up, and only then is the event sent, so listeners
// find everything in place.
void MapLayer::onAllyStationReady() {
    // The platform's move ends in the same frame; it may not have taken its last step yet,
    // and the cores stand on it.
    if (ownPlatform_) {
        ownPlatform_->stopAllActions();
        ownPlatform_->setPosition(kOwnStationRest + kOwnPlatformOffset);
    }
    if (arriving_) {
        if (gGame && gGame->getScheduler()) arriving_->setScheduler(gGame->getScheduler());
        // Ends the hold on the station, which is needed only during its arrival.
        arriving_.reset();
    }
    setStationCores();
    if (gGame) gGame->initRunwayPosition();
    int side = 0;
    gEventDispatcher.dispatchEvent(kEventStationReady, &side);
}

// Gives each station a row of up to five cores, placed from its platform, which must therefore be
// at rest. An endless map gets its enemy cores on the gem planet instead.
void MapLayer::setStationCores() {
    if (!gGame || !map_) return;
    const bool endless = map_->isEndless();
    for (int station = 0; station < 2; ++station) {
        if (station == 1 && endless) break;
        BaseFacility* facility = gGame->getStation(station);
        eng::Sprite* platform = station == 0 ? ownPlatform_ : enemyPlatform_;
        BATTLE_ASSERT(kSource, facility && platform, "Null Station!");
        // A side that lacks its station or platform gets no cores; the other side is still
        // handled.
        if (!facility || !platform) continue;
        eng::RefArray<BaseCore> cores;
        for (int i = 0; i < kCoreCount; ++i) {
            BaseCore* core = BaseCore::create();
            if (!core) continue;
            core->init(facility);
            core->setSide(station);
            core->setHomeSide(station);
            // Cores stand 18 apart. With the own platform at (80, 243) they run from (350, 357) to
            // (422, 357); the enemy row is measured downwards from its platform at the map's top.
            const eng::Vec2 offset = station == 0 ? eng::Vec2(270 + 18.0f * i, 114) : eng::Vec2(206 + 18.0f * i, -114);
            core->setPosition(offset + platform->position());
            gGame->registerGameObj(core);
            cores.push(core);
        }
        facility->setCores(cores);
    }
    if (!endless) return;
    GemPlanet* planet = gGame->getGemPlanet();
    BATTLE_ASSERT(kSource, planet, "Null GemPlanet!");
    if (!planet) return;
    const float w = planet->contentSize().width;
    // The spots form a small triangle around the planet's middle, in the planet's own coordinates:
    // one at height 10 and two at 26, 20 to either side.
    const eng::Vec2 spots[kGemPlanetCores] = {eng::Vec2(w / 2, 10), eng::Vec2(w / 2 - 20, 26), eng::Vec2(w / 2 + 20, 26)};
    for (const eng::Vec2& spot : spots) {
        BaseCore* core = BaseCore::create();
        if (!core) continue;
        // These cores belong to side 1 but have no station behind them.
        core->init(nullptr);
        core->setSide(1);
        core->setHomeSide(1);
        // Goes through world space, because the spot is relative to the planet while the core
        // needs a position on the map.
        const eng::Vec2 at = gGame->convertToMapSpace(planet->convertToWorldSpace(spot));
        eng::log("Core Position: %f %f", at.x, at.y);
        core->setPosition(at);
        gGame->registerGameObj(core);
    }
}

// --- The guardian grid overlay ---

void MapLayer::addCellSprite(int column, int row, size_t reuseIndex) {
    GridMap* grid = map_ ? map_->getGridMap() : nullptr;
    if (!grid || !grid_) return;
    // Cells are numbered row by row from 1, so with 8 columns the cell at column 3, row 2 has tag
    // 3 + 8 = 11. setGrid uses the same formula to find the sprite again.
    const int tag = column + (row - 1) * grid->getColumns();
    const eng::Vec2 at = grid->getGridCenter(column, row);
    eng::Sprite* cell = nullptr;
    // An index below the child count reuses that sprite; clearGrid passes the count itself, which
    // always makes a new one.
    if (reuseIndex < grid_->childCount()) cell = dynamic_cast<eng::Sprite*>(grid_->children()[reuseIndex]);
    if (!cell) {
        cell = eng::Sprite::create(kCellImage);
        cell->setColor(eng::Color3B(255, 255, 255));
        cell->setOpacity(40);
        const float texture = cell->contentSize().width;
        // Stretches the image to the cell size; an image of width 0 is left unscaled to avoid
        // dividing by zero.
        if (texture > 0) cell->setScale(grid->getCellSize() / texture);
        grid_->addChild(cell, 0, tag);
    } else {
        // Colour, opacity and scale are the same for each cell, so a reused sprite needs only a
        // new tag and position.
        cell->setTag(tag);
    }
    cell->setPosition(at);
    eng::log("Grid -- <%d,%d> (%f,%f)", column, row, at.x, at.y);
}

// Hiding keeps the sprites for the next showing. Showing creates the batch once and then matches
// it to the grid's present codes.
void MapLayer::showGridMap(bool show) {
    if (!show) {
        if (grid_ && grid_->isVisible()) grid_->setVisible(false);
        return;
    }
    eng::log("show Grid Map!");
    GridMap* grid = map_ ? map_->getGridMap() : nullptr;
    if (!grid) return;
    if (!grid_) {
        // The batch has room for every cell of the grid, the most that can be free at once.
        grid_ = eng::SpriteBatch::create(kCellImage, static_cast<size_t>(grid->getRows() * grid->getColumns()));
        if (!grid_) return;
        grid_->setContentSize(grid->getContentSize());
        grid_->setPosition(grid->getOrigin());
        if (gGame && gGame->getScheduler()) grid_->setScheduler(gGame->getScheduler());
        addChild(grid_, kGridZ);
    }
    // Counts the free cells and is also the index of the next sprite to reuse. If 12 sprites exist
    // and 10 cells are free, the first 10 are moved to those cells and the last 2 are removed.
    size_t used = 0;
    for (int row = 1; row <= grid->getRows(); ++row)
        for (int column = 1; column <= grid->getColumns(); ++column)
            if (grid->getCode(column, row) == 0) addCellSprite(column, row, used++);
    // Cells taken since the last showing leave no sprite behind.
    while (grid_->childCount() > used) grid_->removeChild(grid_->children()[grid_->childCount() - 1]);
    grid_->setVisible(true);
}

// Removes the sprite of one cell while the overlay is on view. A hidden overlay needs no change,
// as the next showGridMap reads the codes again. The cell's code in GridMap is not touched here.
void MapLayer::setGrid(int column, int row) {
    GridMap* grid = map_ ? map_->getGridMap() : nullptr;
    if (!grid || !grid_ || !grid_->isVisible()) return;
    grid_->removeChildByTag(column + (row - 1) * grid->getColumns());
}

// The counterpart of setGrid: it adds a sprite for a cell without looking at its code. The next
// showGridMap keeps the cell only if its code is 0 by then.
void MapLayer::clearGrid(int column, int row) {
    if (!grid_ || !grid_->isVisible()) return;
    addCellSprite(column, row, grid_->childCount());
}
