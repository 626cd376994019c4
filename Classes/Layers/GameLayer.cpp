// Skeleton: to be built.
// The headless form works: the map view with its object layers, the overlay, the
// minimap, hit-point bars, map offsets and the per-frame update that drives the world.
#include "Layers/GameLayer.h"

#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "GameObject/FighterHpSlot.h"
#include "Layers/CaptainPanel.h"
#include "Layers/FighterListView.h"
#include "Layers/GameScene.h"
#include "Layers/MapLayer.h"
#include "Map/GameMap.h"
#include "Map/MiniMap.h"
#include "UI/BuildSlot.h"
#include "UI/SkillTimer.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"

namespace {
constexpr float kFrame = 1.0f / 30;
}

GameLayer::GameLayer() {}
GameLayer::~GameLayer() { eng::log("GameLayer Released!"); }

eng::Scene* GameLayer::scene() {
    GameScene* scene = GameScene::create();
    GameLayer* layer = GameLayer::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer, 0, kSceneTag);
    return scene;
}

GameLayer* GameLayer::create() {
    auto* layer = new GameLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GameLayer::init() {
    setTouchPriority(-118);
    setSwallowsTouches(true);
    return true;
}

void GameLayer::initGameWorld() {
    eng::log("InitGameWorld!");
    highestOffset_ = 0;
    GameMap* map = gGame ? gGame->getMap() : nullptr;
    mapLayer_ = MapLayer::createWithMap(map);
    BATTLE_ASSERT(battle::kGameSource, mapLayer_, "create map failed");
    if (!mapLayer_) return;
    addChild(mapLayer_.get(), 0);
    mapLayer_->createHpLayer();
    mapLayer_->createElementLayer();
    mapLayer_->createThursterLayer();
    mapLayer_->createMineralLayer();

    overlay_ = eng::Node::create();
    overlay_->setContentSize(mapLayer_->contentSize());
    addChild(overlay_, 999);

    eng::Size win = eng::Director::instance().winSize();
    float width = win.height <= 960 ? 66 : 78;
    miniMap_ = MiniMap::create(map->size, eng::Size(width, (win.height - 140) * 0.32f));
    if (miniMap_) addChild(miniMap_, 0);
    setMapOffset(eng::Vec2(0, getMapMaxPositionY()));
}

eng::Node* GameLayer::getElementLayer() const { return mapLayer_ ? mapLayer_->createElementLayer() : nullptr; }
eng::Node* GameLayer::getThrusterLayer() const { return mapLayer_ ? mapLayer_->createThursterLayer() : nullptr; }
eng::Node* GameLayer::getHpLayer() const { return mapLayer_ ? mapLayer_->createHpLayer() : nullptr; }
eng::Node* GameLayer::getMineralLayer() const { return mapLayer_ ? mapLayer_->createMineralLayer() : nullptr; }
eng::Node* GameLayer::getSeatsLayer() {
    eng::Node* seats = mapLayer_ ? mapLayer_->createSeatsLayer() : nullptr;
    BATTLE_ASSERT(battle::kGameSource, seats, "Null SeatsLayer!");
    return seats;
}

void GameLayer::setMapOffset(eng::Vec2 offset) {
    if (mapLayer_) mapLayer_->setPosition(offset);
    if (overlay_) overlay_->setPosition(offset);
    if (miniMap_) miniMap_->updateBoxPosition(eng::Vec2(offset.x, highestOffset_ - offset.y));
}

void GameLayer::scrollTo(eng::Vec2 offset, float seconds) {
    if (mapLayer_) mapLayer_->runAction(eng::EaseSineOut::create(eng::MoveTo::create(seconds, offset)));
    if (overlay_) overlay_->runAction(eng::EaseSineOut::create(eng::MoveTo::create(seconds, offset)));
}

void GameLayer::stopMapScroll() { flingSpeed_ = 0; }

float GameLayer::getMapMaxPositionY() const {
    if (!gGame || !gGame->getMap()) return 0;
    return gGame->getWindowSize().height - gGame->getMap()->size.height;
}

float GameLayer::getMapMinPositionY() const { return highestOffset_; }

FighterHpSlot* GameLayer::createHpSlot(bool ownSide, int sizeMode) {
    FighterHpSlot* slot = FighterHpSlot::create(ownSide, sizeMode);
    eng::Node* layer = getHpLayer();
    if (slot && layer) layer->addChild(slot);
    return slot;
}

void GameLayer::removeHpSlot(eng::Node* slot) {
    if (slot) slot->removeFromParent();
}

void GameLayer::refreshMoney(int) {}
void GameLayer::displayTip(const char*) {}
void GameLayer::closeTip() {}
void GameLayer::showGuardianTip() {}
void GameLayer::hideGuardianTip() {}
void GameLayer::startBossAlert() {}
void GameLayer::scheduleGameOverUI(float) {}
void GameLayer::scheduleTutorialOver(float) {}
void GameLayer::showGameResultUI(float) {}
void GameLayer::tutorialOverUI(float) {}
void GameLayer::onGameOver() { setTouchEnabled(false); }
void GameLayer::clearFighterList() { fighterList_ = nullptr; }
void GameLayer::unregisterAnimObserver() {}
void GameLayer::spawnCallBack(float) {}
void GameLayer::addBuildSlot(FighterBuildTimer*) {}
void GameLayer::onBuildTimerExpired(FighterBuildTimer*) {}
void GameLayer::updateBuildSlots(float) {}
int GameLayer::getActiveSlots() const { return 0; }
int GameLayer::getActiveSlots(const FighterSlot*) const { return 0; }
void GameLayer::clearBuildSlots() { buildSlots_.clear(); }
void GameLayer::removeAllBuildSlots() { buildSlots_.clear(); }
SkillTimer* GameLayer::startSkillTimer(float, SkillType*) { return nullptr; }
void GameLayer::updateSkillTimer(float) {}
void GameLayer::showTutorialPanel(float) {}
void GameLayer::setTouchEnableOnShowTutorial(bool) {}
void GameLayer::unlockSpeedTutorial() {}
void GameLayer::guardTutorial() {}
void GameLayer::onGameWorldReady() {}

void GameLayer::update(float dt) {
    // A long frame (a hitch, a debugger) counts as one frame, so the battle never jumps.
    if (dt > eng::Director::instance().animationInterval()) dt = kFrame;
    if (gGame) gGame->update(dt);
}
