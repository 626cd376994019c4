/*
 * Scales the battle map down to a small panel. The init method fixes one factor per axis, and
 * update and updateBoxPosition multiply map coordinates by them. A figure made by getMiniFigure
 * becomes a hidden child of the background, and update later reaches it through the unit that
 * holds it, moves it and shows it. recycleFigure takes it off the background again.
 */
#include "Map/MiniMap.h"

#include <cmath>

#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "GameObject/Fighter.h"
#include "GameObject/FighterType.h"
#include "GameObject/GameObj.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"

namespace {
constexpr const char* kSource = "jni/../../Classes/Map/MiniMap";
constexpr const char* kBackgroundImage = "img/battle_ui/minimap_background.png";
constexpr const char* kBoxImage = "img/battle_ui/minimap_screen.png";
} // namespace

MiniMap* MiniMap::create(eng::Size mapSize, eng::Size size) {
    auto* minimap = new MiniMap();
    if (!minimap->init(mapSize, size)) {
        delete minimap;
        return nullptr;
    }
    minimap->autorelease();
    return minimap;
}

bool MiniMap::init(eng::Size mapSize, eng::Size size) {
    // Written as negated comparisons so that NaN sizes are refused as well. The map size must be
    // positive because it is the divisor below.
    if (!(mapSize.width > 0) || !(mapSize.height > 0) || !(size.width > 0) || !(size.height > 0)) return false;
    setContentSize(size);
    // A map 2000 wide on a panel 200 wide gives 0.1, so a unit at x 500 is drawn at 50.
    scaleX_ = size.width / mapSize.width;
    scaleY_ = size.height / mapSize.height;

    background_ = eng::Scale9Sprite::create(kBackgroundImage);
    background_->setAnchorPoint(eng::Vec2(0, 0));
    background_->setPreferredSize(eng::Size(std::floor(size.width), std::floor(size.height)));
    addChild(background_, 0);

    const eng::Size window = gGame ? gGame->getWindowSize() : eng::Size();
    box_ = eng::Scale9Sprite::create(kBoxImage);
    box_->setAnchorPoint(eng::Vec2(0, 0));
    // With the same factors as the units, the box covers the same share of the radar as the window
    // does of the map.
    box_->setPreferredSize(eng::Size(window.width * scaleX_, window.height * scaleY_));
    background_->addChild(box_, kBoxZ);
    updateBoxPosition(eng::Vec2(0, 0));

    // It reacts to no touch; it only keeps taps on the radar off the map.
    setTouchPriority(-119);
    setTouchEnabled(true);
    return true;
}

// The side is tested first, so an object of a non-zero side gets a frame whatever its kind. On
// side 0 only transporters and the fighter classes listed in the switch have one.
const char* MiniMap::figureFrameOf(const GameObj* obj) {
    if (!obj) return nullptr;
    const int kind = obj->getKind();
    const FighterType* type = nullptr;
    // The cast holds only for this kind; for others type stays null, which the tests below allow
    // for.
    if (kind == GameObj::kKindFighter) type = static_cast<const Fighter*>(obj)->getType();
    if (obj->getSide() != 0) {
        if ((type && type->isBoss()) || kind == GameObj::kKindGiantPoint) return "map_boos.png";
        return "map_enemy.png";
    }
    if (kind == GameObj::kKindTransporter) return "map_f_guardian.png";
    if (!type) return nullptr;
    switch (type->type) {
    case kFighterGatherer: return "map_f_gatherer.png";
    case kFighterBloodA:
    case kFighterBloodS: return "map_f_blood.png";
    case kFighterGuardian: return "map_f_guardian.png";
    case kFighterRepairer: return "map_f_repairer.png";
    default: return nullptr;
    }
}

eng::Node* MiniMap::getMiniFigure(GameObj* obj) {
    BATTLE_ASSERT(kSource, obj, "");
    if (!obj) return nullptr;
    const char* frame = figureFrameOf(obj);
    BATTLE_ASSERT(kSource, frame, "No Mini Figure!");
    if (!frame) return nullptr;
    eng::Sprite* figure = eng::Sprite::createWithSpriteFrameName(frame);
    if (!figure) return nullptr;
    // It has no position yet, so showing it now would draw it in the wrong place until the next
    // update.
    figure->setVisible(false);
    background_->addChild(figure, kFigureZ);
    return figure;
}

void MiniMap::recycleFigure(eng::Node* figure) {
    BATTLE_ASSERT(kSource, figure, "");
    if (figure) figure->removeFromParent();
}

void MiniMap::updateBoxPosition(eng::Vec2 point) {
    if (box_) box_->setPosition(point.x * scaleX_, point.y * scaleY_);
}

void MiniMap::setBoxPosition(float fx, float fy) {
    if (!box_) return;
    const eng::Size s = background_->contentSize();
    box_->setPosition(fx * s.width, fy * s.height);
}

void MiniMap::setBoxPositionX(float fx) {
    if (box_) box_->setPositionX(fx * background_->contentSize().width);
}

void MiniMap::setBoxPositionY(float fy) {
    if (box_) box_->setPositionY(fy * background_->contentSize().height);
}

// A dead unit's figure is skipped, not hidden: it stays at its last place until it is recycled.
void MiniMap::update(float) {
    if (!gGame) return;
    const float top = contentSize().height;
    for (GameObj* obj : gGame->getAllUnits()) {
        eng::Node* figure = obj->getMiniFigure();
        if (!figure || !obj->isAlive()) continue;
        const eng::Vec2 p = obj->position();
        // Units above the map's top edge sit on the radar's top edge; nothing clamps x.
        figure->setPosition(p.x * scaleX_, std::fmin(p.y * scaleY_, top));
        if (!figure->isVisible()) figure->setVisible(true);
    }
}
