/*
 * Builds the enemy station on top of BaseFacility: a background carrying the health bar, and two
 * doors placed side by side. The size of the doors also decides the launch rectangle written back
 * to the config. Once the station explodes, explodeFunc keeps booking itself again, so blasts go
 * on around the middle of the map.
 */
#include "GameObject/EnemyBase.h"

#include "Game/Game.h"
#include "GameObject/UnitRandom.h"
#include "Map/BaseConfig.h"
#include "Map/GameMap.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"

namespace {
constexpr float kLeftDoorX = 160;
constexpr float kDoorY = 62;
constexpr float kDoorOverlap = 13;   // the right door starts this far inside the left one
constexpr float kTravel = 90;
} // namespace

EnemyBase* EnemyBase::create(BaseConfig* config) {
    auto* base = new EnemyBase();
    if (!base->init(config)) {
        delete base;
        return nullptr;
    }
    base->autorelease();
    return base;
}

bool EnemyBase::init(BaseConfig* config) {
    if (!BaseFacility::init(config)) return false;
    eng::Scheduler* battle = gGame ? gGame->getScheduler() : nullptr;
    // The station and both doors run on the battle's scheduler when there is a game; without one
    // they keep the scheduler they already have.
    if (battle) setScheduler(battle);

    eng::Sprite* background = eng::Sprite::create("img/base/DiJiDI_BG.png");
    background->setAnchorPoint(eng::Vec2(0, 0));
    addChild(background, 20);
    setContentSize(background->contentSize());

    eng::Scale9Sprite* bar = eng::Scale9Sprite::create("img/base/DiJiDI_BloodCount.png");
    // Anchored at the left edge, so scaling the width shrinks the bar towards the left.
    bar->setAnchorPoint(eng::Vec2(0, 0.5f));
    bar->setPosition(201, 127);
    background->addChild(bar);
    hpBar_ = bar;
    eng::Sprite* slot = eng::Sprite::create("img/base/DiJiDI_BloodSlot.png");
    slot->setAnchorPoint(eng::Vec2(0, 0));
    slot->setPosition(194, 119);
    background->addChild(slot);

    doorTravel_ = eng::Vec2(kTravel, 0);
    leftDoor_ = eng::Sprite::create("img/base/DiJiDI_MenL.png");
    leftDoor_->setAnchorPoint(eng::Vec2(0, 1));
    leftDoorClosed_ = eng::Vec2(kLeftDoorX, kDoorY);
    leftDoor_->setPosition(leftDoorClosed_);
    addChild(leftDoor_, 10);
    if (battle) leftDoor_->setScheduler(battle);
    eng::Size left = leftDoor_->contentSize();

    rightDoor_ = eng::Sprite::create("img/base/DiJiDI_MenR.png");
    rightDoor_->setAnchorPoint(eng::Vec2(0, 1));
    // With a left door 100 wide the right one starts at 160 + 100 - 13 = 247.
    rightDoorClosed_ = eng::Vec2(kLeftDoorX + left.width - kDoorOverlap, kDoorY);
    rightDoor_->setPosition(rightDoorClosed_);
    addChild(rightDoor_, 10);
    if (battle) rightDoor_->setScheduler(battle);
    eng::Size right = rightDoor_->contentSize();

    if (config_) {
        // Centred on the closed pair of doors: at 100 wide each they span 187, so the rectangle
        // starts at 160 + 93.5 - 90 = 163.5 and, being 180 wide, has its middle at 253.5.
        config_->launchRect = eng::Rect(kLeftDoorX + (left.width + right.width - kDoorOverlap) * 0.5f - kTravel,
                                        kDoorY + 30, 2 * kTravel, left.height + 60);
    }
    setHpRemain(1);
    return true;
}

// The ratio becomes the horizontal scale as it is, with no clamping; 1 shows the full bar.
void EnemyBase::setHpRemain(float ratio) {
    if (hpBar_) hpBar_->setScaleX(ratio);
}

void EnemyBase::update(float dt) { BaseFacility::update(dt); }

void EnemyBase::onExplode() {
    BaseFacility::onExplode();
    scheduleOnce(&EnemyBase::explodeFunc, 0.04f);
}

void EnemyBase::explodeFunc(float) {
    unschedule(&EnemyBase::explodeFunc);
    float mapWidth = gGame && gGame->getMap() ? gGame->getMap()->size.width : 0;
    // On a map 640 wide the middle of the blasts is x = 280, and the random shift spreads them
    // from about 180 to 380.
    eng::Vec2 point(mapWidth / 2 - 40, position().y - contentSize().height);
    point.x += static_cast<float>(unitrandom::between(-100, 100));
    point.y += static_cast<float>(unitrandom::between(-30, 50));
    playBlast("enemyEx", point);
    // Booking the next blast here, after a random delay, is what keeps the chain going.
    scheduleOnce(&EnemyBase::explodeFunc, 0.6f + unitrandom::upTo(1));
}
