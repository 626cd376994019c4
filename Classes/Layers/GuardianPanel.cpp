/*
 * Builds a column of menu items, one for each guardian type of the battle's map with an icon and a
 * last one for ore, and remembers which is chosen. initGuards tags the items with their map index;
 * onMenuTouched turns the tag back into a fighter type and opens the grid on the map layer. Until
 * initGuards has run there is nothing to touch.
 */
#include "Layers/GuardianPanel.h"

#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "GameObject/FighterType.h"
#include "Language/Language.h"
#include "Layers/MapLayer.h"
#include "Map/GameMap.h"
#include "Model/FighterManager.h"
#include "engine/app/Director.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

constexpr const char* kSource = "jni/../../Classes/Layers/GuardianPanel";
constexpr float kWidth = 64, kHeightShare = 0.6f, kFirstY = 4, kStep = 122;

// Goes from map index to type name to type. No battle, no map or an unknown name all end in null
// after the assertion.
FighterType* mapFighterType(int index) {
    GameMap* map = gGame ? gGame->getMap() : nullptr;
    const char* name = map ? map->getFighterType(index) : nullptr;
    FighterType* type = name ? gFighterManager.findFighterType(name) : nullptr;
    BATTLE_ASSERT(kSource, type, "Unknown fighter type!");
    return type;
}

} // namespace

GuardianPanel* GuardianPanel::create() { return eng::makeAutoreleased<GuardianPanel>(); }

void GuardianPanel::initGuards() {
    removeAllChildren();
    // The old items have just been removed, so pointers to them must not survive a rebuild.
    menu_ = nullptr;
    selected_ = nullptr;
    chosen_ = nullptr;
    const eng::Size size(kWidth, eng::Director::instance().winSize().height * kHeightShare);
    setContentSize(size);
    eng::Menu* menu = eng::Menu::create();
    menu->setContentSize(size);
    menu->setPosition(0, 0);
    float y = kFirstY;
    GameMap* map = gGame ? gGame->getMap() : nullptr;
    const int count = map ? map->getFighterCount() : 0;
    auto handler = eng::MenuItem::Handler([this](eng::MenuItem* item) { onMenuTouched(item); }, this);
    for (int i = 1; i <= count; ++i) {
        FighterType* type = mapFighterType(i);
        if (!type || type->type != 3) continue;   // guardians only
        eng::Sprite* icon = FighterType::genIcon(type, 1, false);
        eng::Sprite* picked = FighterType::genIcon(type, 1, false);
        if (!icon) continue;
        if (picked) picked->setColor(eng::Color3B(255, 0, 0));
        eng::MenuItemSprite* item = eng::MenuItemSprite::create(icon, picked, nullptr, handler);
        item->setTag(i);
        item->setPosition(size.width / 2, y);
        menu->addChild(item);
        // Only an item that was added moves y on, so skipped types leave no gap: the items stand
        // at 4, 126, 248 and the ore entry follows directly.
        y += kStep;
    }
    eng::Label* ore = eng::Label::create(gLanguage.getString("ore"), gLanguage.getString("font_name"), 24);
    eng::MenuItemLabel* oreItem = eng::MenuItemLabel::create(ore, handler);
    oreItem->setTag(kOreTag);
    oreItem->setPosition(size.width / 2, y);
    menu->addChild(oreItem);
    addChild(menu);
    menu_ = menu;
}

void GuardianPanel::onMenuTouched(eng::MenuItem* item) {
    // Touching the current choice again changes nothing and does not open the grid again.
    if (!item || item == selected_) return;
    item->selected();
    // Null stands for ore, so the ore tag must differ from every map index in use.
    chosen_ = item->tag() == kOreTag ? nullptr : mapFighterType(item->tag());
    if (selected_) selected_->unselected();
    selected_ = item;
    if (MapLayer* map = gGame ? gGame->getMapLayer() : nullptr) map->showGridMap(true);
}
