// Skeleton: to be built.
// The headless form works: it hands out plain, hidden figure nodes and takes them back.
#include "Map/MiniMap.h"

#include "Game/BattleAssert.h"
#include "GameObject/GameObj.h"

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
    setContentSize(size);
    scaleX_ = mapSize.width > 0 ? size.width / mapSize.width : 1;
    scaleY_ = mapSize.height > 0 ? size.height / mapSize.height : 1;
    background_ = eng::Node::create();
    background_->setContentSize(size);
    addChild(background_, 0);
    return true;
}

eng::Node* MiniMap::getMiniFigure(GameObj* obj) {
    BATTLE_ASSERT(battle::kGameSource, obj, "");
    if (!obj) return nullptr;
    eng::Node* figure = eng::Node::create();
    figure->setVisible(false);
    background_->addChild(figure, 100);
    return figure;
}

void MiniMap::recycleFigure(eng::Node* figure) {
    BATTLE_ASSERT(battle::kGameSource, figure, "");
    if (figure) figure->removeFromParent();
}

void MiniMap::updateBoxPosition(eng::Vec2) {}
void MiniMap::update(float) {}
