// Making units: own fighters out of the own runway, enemy fighters out of the enemy
// runway or a black hole, enemy guards on their cells, guardians carried to the cell the
// player chose (selection, placement, the landing queue), transporters and the giant.
#include "Game/BattleAssert.h"
#include "Game/FighterBuildTimer.h"
#include "Game/FighterBuilder.h"
#include "Game/FighterSlot.h"
#include "Game/Game.h"
#include "Game/LandRequest.h"
#include "GameObject/BaseFacility.h"
#include "GameObject/BlackHole.h"
#include "GameObject/FActions/FActionLaunch.h"
#include "GameObject/Fighter.h"
#include "GameObject/FighterType.h"
#include "GameObject/Giant.h"
#include "GameObject/GiantPoint.h"
#include "GameObject/Transporter.h"
#include "Layers/FighterListView.h"
#include "Layers/GameLayer.h"
#include "Layers/MapLayer.h"
#include "Map/GameMap.h"
#include "Model/FighterManager.h"
#include "Model/TuningGlobals.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/sprite/Sprite.h"

namespace {
using battle::kGameSource;

// Given to units once they have left the runway, and to fighters from a black hole at once.
constexpr int kLaunchedZ = 45;
constexpr int kGiantZ = 17;
constexpr float kGiantAbove = 100;   // the giant enters above the map's top edge

// lrand48 gives 0 to 2147483647, scaled here to 0 to 1. The largest values round up to 2147483648
// as floats, so exactly 1 can come out.
float uniform() { return static_cast<float>(lrand48()) * (1.0f / 2147483648.0f); }
} // namespace

// A random point on the bottom edge of the station's launch rectangle.
eng::Vec2 Game::launchStart(int station) const {
    // Without a map or a config for this station the start is the point 0, 0.
    BaseConfig* config = map_ ? map_->getBaseConfig(station) : nullptr;
    if (!config) return eng::Vec2();
    const eng::Rect& rect = config->launchRect;
    // With the origin at x 100, a width of 50 and a draw of 0.5, the unit starts at x 125.
    return eng::Vec2(rect.origin.x + uniform() * rect.size.width, rect.origin.y);
}

float Game::launchDistance(int station) const {
    BaseConfig* config = map_ ? map_->getBaseConfig(station) : nullptr;
    // The tuning value enters squared: 10 with a rectangle 60 high gives 160. Without a config
    // only the squared part remains.
    return gDecelerateDistance * gDecelerateDistance + (config ? config->launchRect.size.height : 0);
}

// The base of the other creators. With reg false the fighter is made but not registered, and the
// caller has to see that this happens later. An unknown type or a failed init gives null.
Fighter* Game::createFighter(const char* typeName, int level, int side, eng::Vec2* position, bool reg) {
    BATTLE_ASSERT(kGameSource, typeName, "fighter name null");
    if (!typeName) return nullptr;
    FighterType* type = gFighterManager.findFighterType(typeName);
    BATTLE_ASSERT(kGameSource, type, "can't find this fighter");
    if (!type) return nullptr;
    Fighter* fighter = Fighter::create();
    if (!fighter || !fighter->initWithType(type, level, side)) return nullptr;
    eng::Vec2 at;
    if (position) {
        at = *position;
        eng::log("Locate Fighter With Specified Position. <%f,%f>", at.x, at.y);
    } else {
        float width = map_ ? map_->size.width : 0;
        // Keeps the same margin on both sides: a width of 640 and a margin of 40 give x from 40 to
        // 600. Enemies start at the top edge, own fighters at y 0.
        at.x = gFighterPosXLeft + uniform() * (width - 2 * gFighterPosXLeft);
        at.y = side == GameObj::kSideEnemy && map_ ? map_->size.height : 0;
        eng::log("Set Fighter With Random Location. <%f,%f>", at.x, at.y);
    }
    fighter->setPosition(at);
    // Own fighters face up the map, enemies are turned to face down.
    fighter->setRotation(side == GameObj::kSideOwn ? 0 : 180);
    if (reg) registerFighter(fighter);
    eng::log("Fighter Rotation <%f,%f>", fighter->rotationX(), fighter->rotationY());
    return fighter;
}

// Takes the name and level from the map's fighter list and passes them on.
Fighter* Game::createFighter(int index, int side, eng::Vec2* position, bool reg) {
    BATTLE_ASSERT(kGameSource, map_, "map not ready");
    if (!map_) return nullptr;
    const char* name = map_->getFighterType(index);
    BATTLE_ASSERT(kGameSource, name, "can't find fighter type ");
    if (!name) return nullptr;
    return createFighter(name, map_->getFighterLevel(index), side, position, reg);
}

// The unnamed point is ignored; the start always comes from the own runway. Without launch the
// fighter is registered at its start point at once.
Fighter* Game::createAlly(const char* typeName, int level, eng::Vec2&, bool launch) {
    eng::Vec2 start = launchStart(GameMap::kBaseOwn);
    Fighter* fighter = createFighter(typeName, level, GameObj::kSideOwn, &start, false);
    if (!fighter) return nullptr;
    if (!launch) {
        registerFighter(fighter);
        return fighter;
    }
    // Own fighters leave upwards, so the distance is added; createEnemy subtracts it.
    eng::Vec2 target = start + eng::Vec2(0, launchDistance(GameMap::kBaseOwn));
    auto* action = static_cast<FActionLaunch*>(allocFAction(kFActionLaunch));
    if (!action) return fighter;
    // Starting the launch hands the fighter to its station, which registers it once its
    // doors are open.
    action->start(fighter, target);
    fighter->runAction(action);
    return fighter;
}

// The kind of map decides the way in: the enemy runway on a finite map, a free black hole on an
// endless one. On other maps, or without a map, it returns null.
Fighter* Game::createEnemy(const char* typeName, int level) {
    eng::log("Create Enemy: %s @ %d", typeName ? typeName : "", level);
    if (!map_) return nullptr;
    if (map_->isFinite()) {
        eng::Vec2 start = launchStart(GameMap::kBaseEnemy);
        // Not registered here: as in createAlly, starting the launch hands the fighter to its
        // station, which registers it.
        Fighter* fighter = createFighter(typeName, level, GameObj::kSideEnemy, &start, false);
        if (!fighter) return nullptr;
        eng::Vec2 target = start - eng::Vec2(0, launchDistance(GameMap::kBaseEnemy));
        if (auto* action = static_cast<FActionLaunch*>(allocFAction(kFActionLaunch))) {
            action->start(fighter, target);
            fighter->runAction(action);
        }
        return fighter;
    }
    if (map_->isEndless()) {
        BlackHole* hole = queryFreeBlackHole();
        // With no hole free, no fighter is made; a caller that still wants it has to try again.
        if (!hole) return nullptr;
        eng::Vec2 at = hole->position();
        // Registered straight away, since no station takes part that could do it later. For the
        // same reason the z order is set here and not by onPostLaunch.
        Fighter* fighter = createFighter(typeName, level, GameObj::kSideEnemy, &at, true);
        if (!fighter) return nullptr;
        fighter->setZOrder(kLaunchedZ);
        hole->warpFighter(fighter);
        return fighter;
    }
    return nullptr;
}

Fighter* Game::createEnemy(int index) {
    BATTLE_ASSERT(kGameSource, map_, "map not ready");
    if (!map_) return nullptr;
    const char* name = map_->getFighterType(index);
    BATTLE_ASSERT(kGameSource, name, "can't find fighter type ");
    if (!name) return nullptr;
    int level = map_->getFighterLevel(index);
    eng::log("Create Enemy: %s @ %d", name, level);
    return createEnemy(name, level);
}

// The cell holds column and row, cut to whole numbers. Guards placed this way have level 1,
// whatever levels the map gives its fighters.
Fighter* Game::putEnemyGuard(int fighterTypeId, eng::Vec2 cell) {
    FighterType* type = gFighterManager.findFighterType(fighterTypeId);
    GridMap* grid = map_ ? map_->getGridMap() : nullptr;
    BATTLE_ASSERT(kGameSource, type && grid, "");
    if (!type || !grid) return nullptr;
    int column = static_cast<int>(cell.x);
    int row = static_cast<int>(cell.y);
    eng::Vec2 centre = grid->getGlobalGridCenter(column, row);
    Fighter* fighter = createFighter(type->name.c_str(), 1, GameObj::kSideEnemy, &centre, true);
    if (!fighter) return nullptr;
    fighter->setPosition(centre);
    fighter->setAnchorCell(cell);
    // Marks the cell as taken in the grid and in the map view; the mark stays until the cell is
    // cleared or the grid is set up again.
    setGrid(column, row, GridMap::kCellEnemyGuard);
    return fighter;
}

// Only makes the transporter and puts it on the station's runway; it is not launched or registered
// here. A failed init gives null.
Transporter* Game::createTransporter(int station) {
    Transporter* transporter = Transporter::create();
    if (!transporter || !transporter->init(station)) return nullptr;
    transporter->setPosition(launchStart(station));
    return transporter;
}

// The pulse has no end. The marker goes when the landing request it belongs to is landed or
// cancelled.
eng::Node* Game::createLandPoint(eng::Vec2 point) {
    eng::Sprite* marker = eng::Sprite::create("img/icons/icon_target_point_fighter.png");
    marker->setPosition(point);
    if (eng::Node* layer = getElementLayer()) layer->addChild(marker);
    if (scheduler_) marker->setScheduler(scheduler_.get());
    marker->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::ScaleTo::create(0.8f, 0.8f), eng::ScaleTo::create(0.8f, 1.0f)})));
    return marker;
}

// --- Guardian selection and placement ---

void Game::onSelectSlot(FighterSlot* slot) {
    // Only a guardian slot can stay selected, because only guardians need a cell chosen by the
    // player. Any other slot, or null, ends the selection.
    FighterType* type = slot ? slot->getType() : nullptr;
    if (!type || type->type != kFighterGuardian) {
        cancelSelecteSlot();
        return;
    }
    // A skill waiting for a point is dropped, or the next tap on the map could mean either of the
    // two. It comes before the check for the same slot, so it also happens on a repeated choice.
    cancelCurrSkill();
    if (selectedSlot_ == slot) return;
    selectedSlot_ = slot;
    if (layer_) layer_->showGuardianTip();
    if (MapLayer* mapView = getMapLayer()) mapView->showGridMap(true);
}

// May be called with nothing selected. The selection is cleared even when there is no layer whose
// tip and grid could be hidden.
void Game::cancelSelecteSlot() {
    selectedSlot_ = nullptr;
    if (!layer_) return;
    layer_->hideGuardianTip();
    if (MapLayer* mapView = getMapLayer()) mapView->showGridMap(false);
}

void Game::popGuardBuild() {
    // A guardian the player has already chosen is left alone.
    if (selectedSlot_) return;
    if (FighterListView* list = layer_ ? layer_->getFighterListView() : nullptr) list->setSelected(5);
    onSelectSlot(getFighterSlot(5));
}

// Books the build for the selected slot and, if it is accepted, reserves the cell. The actual
// guardian is made later, in onFighterReadyToBuild.
void Game::onGuardianLocationSet(eng::Vec2 cell) {
    FighterSlot* slot = selectedSlot_;
    BATTLE_ASSERT(kGameSource, slot, "Guardian Slot Not Selected!");
    if (!slot) return;
    FighterListView* list = layer_ ? layer_->getFighterListView() : nullptr;
    GridMap* grid = map_ ? map_->getGridMap() : nullptr;
    // The order matters: tryScheduleBuild books the build, so it must run only after the slot is
    // known to be ready. 0 is its answer for success.
    if (grid && builder_.readyForNextBuild(slot) && builder_.tryScheduleBuild(slot) == 0) {
        BATTLE_ASSERT(kGameSource, list, "");
        int column = static_cast<int>(cell.x);
        int row = static_cast<int>(cell.y);
        eng::Node* marker = createLandPoint(grid->getGlobalGridCenter(column, row));
        pushGuardianReq(slot, cell, marker);
        // Keeps the cell reserved while the guardian is being built and carried.
        setGrid(column, row, GridMap::kCellLandingRequest);
    }
    // Reached whether or not the build was accepted, so the list is told and the selection ends in
    // both cases.
    if (list) list->onGuardianLocationSet(slot);
    cancelSelecteSlot();
}

// --- The landing queue ---

void Game::pushGuardianReq(FighterSlot* slot, eng::Vec2 cell, eng::Node* marker) {
    if (landRequests_.capacity() == 0) landRequests_.reserve(1);
    auto* request = new LandRequest();
    request->slot = slot;
    request->marker = marker;
    request->cell = cell;
    landRequests_.push_back(request);
}

// Returns the oldest request that no transporter has taken. Taken ones stay in the queue until
// they land, so the front entry may be one already under way: with the first taken and the second
// not, the second is returned.
LandRequest* Game::getTopGuardian() const {
    for (LandRequest* request : landRequests_)
        if (!request->taken) return request;
    return nullptr;
}

// Looks for the pointer itself. A request that is not in the queue is neither removed nor deleted.
void Game::dequeueGuardianReq(LandRequest* request) {
    for (auto it = landRequests_.begin(); it != landRequests_.end(); ++it) {
        if (*it != request) continue;
        // erase makes the iterator invalid, so the loop must end here.
        landRequests_.erase(it);   // order kept
        delete request;            // releases its marker
        return;
    }
}

// Deletes taken requests too, so no transporter may use its request afterwards. The grid cells are
// left as they are.
void Game::clearGuardianQueue() {
    for (LandRequest* request : landRequests_) delete request;
    landRequests_.clear();
}

void Game::cancelLandRequest(LandRequest* request) {
    BATTLE_ASSERT(kGameSource, request, "");
    if (!request) return;
    if (request->marker) request->marker->removeFromParent();
    clearGrid(static_cast<int>(request->cell.x), static_cast<int>(request->cell.y));
    // Has to come last, because it deletes the request whose marker and cell are used above.
    dequeueGuardianReq(request);
}

// The end of a build. Other fighters go straight to the runway; a guardian is loaded on a
// transporter for the oldest open request.
void Game::onFighterReadyToBuild(FighterSlot* slot, FighterBuildTimer*) {
    FighterType* type = slot ? slot->getType() : nullptr;
    if (!type) return;
    eng::log("Fighter %s Ready To Build", type->name.c_str());
    if (type->type != kFighterGuardian) {
        eng::Vec2 unused(0, 0);
        createAlly(type->name.c_str(), slot->getLevel(), unused, true);
        return;
    }
    BATTLE_ASSERT(kGameSource, !landRequests_.empty(), "Null GuardianQueue!");
    LandRequest* request = getTopGuardian();
    BATTLE_ASSERT(kGameSource, request, "");
    if (!request) return;
    Transporter* transporter = createTransporter(GameMap::kBaseOwn);
    BATTLE_ASSERT(kGameSource, transporter, "");
    if (!transporter) return;
    eng::Vec2 origin(0, 0);
    // The position is only a filler, as onTransporterLanding sets the real one. Registration also
    // waits until then, so the guardian is not in play while it is carried.
    Fighter* guardian = createFighter(type->name.c_str(), slot->getLevel(), GameObj::kSideOwn, &origin, false);
    if (!guardian) return;
    transporter->shipUnit(guardian, request);
    // From here on getTopGuardian passes this request over, so the next finished guardian gets the
    // next cell.
    request->taken = true;
    request->transporter = transporter;
    BaseFacility* station = stations_[0].get();
    // A result of 0 means the station did not send the transporter off now, so it is told to wait.
    if (station && station->launchTransporter(transporter) == 0) transporter->setWaitState();
}

void Game::onTransporterLanding(Transporter* transporter) {
    LandRequest* request = transporter ? transporter->getLandRequest() : nullptr;
    if (!request) return;
    if (request->marker) request->marker->removeFromParent();
    Fighter* guardian = transporter->getCargo();
    GridMap* grid = map_ ? map_->getGridMap() : nullptr;
    if (guardian && grid) {
        // Holds a reference of its own, so the guardian stays alive when the transporter lets go
        // of it.
        eng::Retained<Fighter> keep(guardian);
        guardian->setPosition(grid->getGlobalGridCenter(static_cast<int>(request->cell.x),
                                                        static_cast<int>(request->cell.y)));
        guardian->setAnchorCell(request->cell);
        // Registered before it is unloaded, so it passes from the transporter into play without a
        // gap.
        registerGameObj(guardian);
        transporter->unshipUnit(guardian);
    }
    // Deletes the request, so it comes after the last use of its cell.
    dequeueGuardianReq(request);
}

void Game::onPostLaunch(GameObj* obj) {
    if (!obj) return;
    obj->setZOrder(kLaunchedZ);
    // The own side belongs to station 0 and any other side to station 1.
    if (BaseFacility* station = getStation(obj->getSide() == GameObj::kSideOwn ? 0 : 1)) station->onPostLaunch(obj);
}

// The view is given only the cell, not the code, so the grid is written first for the view to find
// the new value there.
void Game::setGrid(int column, int row, char code) {
    if (GridMap* grid = map_ ? map_->getGridMap() : nullptr)
        grid->setGrid(eng::Vec2(static_cast<float>(column), static_cast<float>(row)), code);
    if (MapLayer* mapView = getMapLayer()) mapView->setGrid(column, row);
}

// The counterpart of setGrid, in the same order: first the grid, then the view.
void Game::clearGrid(int column, int row) {
    if (GridMap* grid = map_ ? map_->getGridMap() : nullptr)
        grid->clearGrid(eng::Vec2(static_cast<float>(column), static_cast<float>(row)));
    if (MapLayer* mapView = getMapLayer()) mapView->clearGrid(column, row);
}

// --- The giant ---

void Game::launchGiant() {
    GiantType* type = gFighterManager.getGiantType();
    if (!map_ || !map_->hasBoss() || !type) return;
    Giant* giant = Giant::create();
    if (!giant) return;
    // Starts centred and out of sight: on a map 640 wide and 960 high, at 320, 1060.
    giant->setPosition(eng::Vec2(map_->size.width * 0.5f, map_->size.height + kGiantAbove));
    giant->setRotation(180);
    // Leaves before giant_ is set, so a giant that failed to set up is never stored or registered.
    if (!giant->init(type)) return;
    giant_ = giant;
    registerGiant(giant);
    if (MapLayer* mapView = getMapLayer()) mapView->addChild(giant, kGiantZ);
    if (layer_) layer_->startBossAlert();
}

// Registers the hit points and the core as separate game objects, so each can be treated as a
// target of its own; the giant itself is not registered here.
void Game::registerGiant(Giant* giant) {
    if (!giant) return;
    if (scheduler_) giant->setScheduler(scheduler_.get());
    for (GiantPoint* point : giant->getHitPoints()) registerGameObj(point);
    if (GiantPoint* core = giant->getCorePoint()) {
        registerGameObj(core);
        // Done once the core is registered; a giant without a core point skips both steps.
        core->attachMiniFigure();
    }
}
