/*
 * Builds the player's base from sprites and plays its destruction. init places the background,
 * gem, health bar and two doors, and writes the gem point and launch area into the config for
 * other code to read. The base and its doors take the battle's scheduler when a battle exists.
 * Once the base explodes, a timed function sets off blasts and re-arms itself.
 */
#include "GameObject/AllyBase.h"

#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "GameObject/UnitRandom.h"
#include "Map/BaseConfig.h"
#include "Map/GameMap.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"

namespace {
constexpr float kDoorX = 220;
constexpr float kDoorY = 109;
constexpr float kTravel = 90;
constexpr float kBarWidth = 330;
const eng::Vec2 kGemPosition(38, 79);
} // namespace

AllyBase* AllyBase::create(BaseConfig* config) {
    auto* base = new AllyBase();
    // A failed base is deleted directly because autorelease has not been called on it yet.
    if (!base->init(config)) {
        delete base;
        return nullptr;
    }
    base->autorelease();
    return base;
}

bool AllyBase::init(BaseConfig* config) {
    if (!BaseFacility::init(config)) return false;
    eng::Scheduler* battle = gGame ? gGame->getScheduler() : nullptr;
    BATTLE_ASSERT(battle::kGameSource, battle, "");
    if (battle) setScheduler(battle);

    eng::Sprite* background = eng::Sprite::create("img/base/JiDi_BG.png");
    background->setAnchorPoint(eng::Vec2(0, 0));
    // Order 20 is above the doors' 10, so the doors are drawn behind the background.
    addChild(background, 20);
    setContentSize(background->contentSize());

    eng::Sprite* gem = eng::Sprite::create("img/base/JiDi_Gem.png");
    gem->setPosition(kGemPosition);
    background->addChild(gem);
    // The ore effect is optional: if it cannot be loaded, the base is still built without it.
    if (eng::ParticleSystem* ore = eng::ParticleSystem::create("effects/ore_effect.plist")) {
        ore->setPosition(kGemPosition);
        ore->setScale(0.7f);
        ore->setPositionType(eng::ParticlePositionType::Grouped);
        background->addChild(ore, 999);
    }
    if (config_) config_->gemPoint = kGemPosition;

    eng::Scale9Sprite* bar = eng::Scale9Sprite::create("img/base/JiDi_BloodCount.png");
    bar->setPreferredSize(eng::Size(kBarWidth, bar->contentSize().height));
    // Anchored at its left end, so scaling in setHpRemain shortens the bar from the right: a ratio
    // of 0.5 leaves 165 of 330.
    bar->setAnchorPoint(eng::Vec2(0, 0.5f));
    bar->setPosition(207, 80);
    background->addChild(bar);
    hpBar_ = bar;
    eng::Sprite* slot = eng::Sprite::create("img/base/JiDi_BloodSlot.png");
    slot->setAnchorPoint(eng::Vec2(0, 0));
    slot->setPosition(173, 60);
    background->addChild(slot);

    doorTravel_ = eng::Vec2(kTravel, 0);
    leftDoor_ = eng::Sprite::create("img/base/JiDi_MenL.png");
    leftDoor_->setAnchorPoint(eng::Vec2(0, 0));
    leftDoorClosed_ = eng::Vec2(kDoorX, kDoorY);
    leftDoor_->setPosition(leftDoorClosed_);
    addChild(leftDoor_, 10);
    if (battle) leftDoor_->setScheduler(battle);
    eng::Size left = leftDoor_->contentSize();
    // Centred on the seam between the doors, reaching one door travel to either side and 30 beyond
    // the door's bottom and top. For a door 100 wide and 50 high: x 230 to 410 around the seam at
    // 320, y 79 to 189.
    if (config_) config_->launchRect = eng::Rect(kDoorX + left.width - kTravel, kDoorY - 30, 2 * kTravel, left.height + 60);

    // The right door is the left one mirrored; its anchor puts it just right of the left.
    rightDoor_ = eng::Sprite::create("img/base/JiDi_MenL.png");
    rightDoor_->setFlipX(true);
    // An anchor of -1 shifts the sprite right by its own width, so both doors can share one closed
    // position: at width 100 this one starts at 320.
    rightDoor_->setAnchorPoint(eng::Vec2(-1, 0));
    rightDoorClosed_ = eng::Vec2(kDoorX, kDoorY);
    rightDoor_->setPosition(rightDoorClosed_);
    addChild(rightDoor_, 10);
    if (battle) rightDoor_->setScheduler(battle);

    setHpRemain(1);
    return true;
}

void AllyBase::setHpRemain(float ratio) {
    if (hpBar_) hpBar_->setScaleX(ratio);
}

void AllyBase::update(float dt) { BaseFacility::update(dt); }

void AllyBase::onExplode() {
    BaseFacility::onExplode();
    // The first blast follows after 0.04 seconds; later ones are timed by explodeFunc.
    scheduleOnce(&AllyBase::explodeFunc, 0.04f);
}

// Fires one blast, then schedules itself again with a new random delay of at least 0.6 seconds.
// The old timer is removed first so the new delay starts clean.
void AllyBase::explodeFunc(float) {
    unschedule(&AllyBase::explodeFunc);
    float mapWidth = gGame && gGame->getMap() ? gGame->getMap()->size.width : 0;
    // Blasts centre on the middle of the map's width, not the base's, and on the base's
    // mid-height. On a map 640 wide, x falls around 320, up to 100 either way. Without a map the
    // width counts as 0.
    eng::Vec2 point(mapWidth / 2, position().y + contentSize().height / 2);
    point.x += static_cast<float>(unitrandom::between(-100, 100));
    point.y += static_cast<float>(unitrandom::between(-40, 40));
    playBlast("friendEx", point);
    scheduleOnce(&AllyBase::explodeFunc, 0.6f + unitrandom::upTo(1));
}
