#include "Map/GameMap.h"

#include <cstdlib>
#include <new>

#include "Map/MapAssert.h"

namespace {
const char* const kSource = "jni/../../Classes/Map/GameMap";
}

const char* GameMap::getFighterType(int i) const {
    if (i < 1 || i > getFighterCount()) return nullptr;
    return fighters_[static_cast<size_t>(i - 1)].type.c_str();
}

int GameMap::getFighterLevel(int i) const {
    if (i < 1 || i > getFighterCount()) return -1;
    return fighters_[static_cast<size_t>(i - 1)].level;
}

void GameMap::setGuardList(std::vector<GuardGroup> groups) {
    deleteGuardList();
    guardGroups_ = std::move(groups);
}

void GameMap::deleteGuardList() {
    guardGroups_.clear();
    chosenGuards_ = -1;
}

void GameMap::chooseGuards() {
    size_t n = guardGroups_.size();
    if (n == 0) return;
    // The last group never comes up: the draw is over n - 1 groups, as it always was.
    chosenGuards_ = n == 1 ? 0 : static_cast<int>(static_cast<unsigned long>(lrand48()) % (n - 1));
}

const GameMap::GuardGroup* GameMap::getChosenGuards() const {
    if (chosenGuards_ < 0 || chosenGuards_ >= static_cast<int>(guardGroups_.size())) return nullptr;
    return &guardGroups_[static_cast<size_t>(chosenGuards_)];
}

BaseConfig* GameMap::getBaseConfig(int index) const {
    if (index < kBaseOwn || index > kBaseEnemy) return nullptr;
    return bases_[static_cast<size_t>(index)].get();
}

BaseConfig* GameMap::getOrCreateBaseConfig(int index) {
    if (index < kBaseOwn || index > kBaseEnemy) return nullptr;
    std::unique_ptr<BaseConfig>& base = bases_[static_cast<size_t>(index)];
    if (!base) base = std::make_unique<BaseConfig>();
    return base.get();
}

QuakeDropConfig* GameMap::resetQuakeDrops() {
    if (quakeDrops_) *quakeDrops_ = QuakeDropConfig();
    else quakeDrops_ = std::make_unique<QuakeDropConfig>();
    return quakeDrops_.get();
}

void GameMap::setLogicCode(const char* bytes, unsigned length) {
    if (!bytes || length == 0) {
        MAP_ASSERT(kSource, false, "Logic code without bytes");
        return;
    }
    try {
        logicCode_.assign(bytes, bytes + length);
    } catch (const std::bad_alloc&) {
        logicCode_.clear();
        eng::log("No enough memory");
    }
}

void GameMap::setLogicCode(const std::vector<char>& bytes) {
    setLogicCode(bytes.data(), static_cast<unsigned>(bytes.size()));
}

void GameMap::initGridMap() {
    if (!grid_) grid_ = std::make_unique<GridMap>();
    grid_->setCellSize(kGridCellSize);
    grid_->setGap(kGridGap);
    float gridWidth = kGridColumns * kGridCellSize + (kGridColumns - 1) * kGridGap;
    grid_->setOrigin({(size.width - gridWidth) / 2, kGridOriginY});
    grid_->setMapSize(kGridRows, kGridColumns);
}

void GameMap::reset() {
    fighters_.clear();
    deleteGuardList();
    logicCode_.clear();
}
