/*
 * Covers a page window with a menu holding one actionless item, whose normal picture is the dark
 * layer that fades in.
 */
#include "UI/WindowShade.h"

#include "engine/actions/IntervalActions.h"
#include "engine/scene/ColorLayer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

constexpr uint8_t kOpacity = 150;
constexpr float kFadeSeconds = 0.16f;
// The page's area in its own coordinates, whose origin is its top-left corner.
constexpr float kWidth = 624;
constexpr float kHeight = 734;
const eng::Vec2 kCorner(0, -684);

} // namespace

eng::ColorLayer* WindowShade::addToPageWindow(eng::Node* window) {
    if (!window) return nullptr;
    eng::ColorLayer* shade = eng::ColorLayer::create(eng::Color4B(0, 0, 0, kOpacity), kWidth, kHeight);
    // The same colour and opacity as the shade, so a press after the fade does not change the
    // look.
    eng::ColorLayer* pressed = eng::ColorLayer::create(eng::Color4B(0, 0, 0, kOpacity), kWidth, kHeight);
    eng::MenuItemSprite* item = eng::MenuItemSprite::create(shade, pressed);
    item->setAnchorPoint(eng::Vec2(0, 0));
    // With the anchor at its lower left corner, the item spans x 0 to 624 and y -684 to 50.
    item->setPosition(kCorner);
    // The layer is created at opacity 150, so it must be set to 0 first for the fade to have a way
    // to go.
    shade->setOpacity(0);
    shade->runAction(eng::FadeTo::create(kFadeSeconds, kOpacity));
    eng::Menu* menu = eng::Menu::create({item});
    menu->setPosition(0, 0);
    window->addChild(menu, kZ);
    return shade;
}
