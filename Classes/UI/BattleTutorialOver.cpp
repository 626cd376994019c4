/*
 * Builds a full-screen shade that acts as a button, a captain's portrait and a text box placed to
 * suit that portrait. init lays all of this out once and nothing changes until the player taps.
 * The tap goes to onButtonPressed, which leaves the battle first and reloads the captains after
 * that.
 */
#include "UI/BattleTutorialOver.h"

#include <cstdio>

#include "Game/GameDirector.h"
#include "Language/Language.h"
#include "Model/DataLoader.h"
#include "engine/actions/IntervalActions.h"
#include "engine/label/Label.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

constexpr uint8_t kShade = 150, kShadeShown = 120;
constexpr float kShadeFadeSeconds = 0.2f;
const eng::Vec2 kPortraitAt(380, 620);
constexpr int kPortraitZ = 10, kTextBoxZ = 10, kTextZ = 9;
constexpr float kLeftBustBelow = 160;
constexpr float kLeftBustBoxX = 240, kLeftBustBoxBelow = 356;
constexpr float kBoxLeftOfBust = 300, kBoxBelow = 316;
const eng::Size kTextBox(440, 200), kTextArea(400, 160);
constexpr float kTextRight = 214, kTextBelowTop = 110;
const eng::Color3B kTextColor(225, 225, 225);

} // namespace

BattleTutorialOver* BattleTutorialOver::create() {
    auto* window = new BattleTutorialOver();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool BattleTutorialOver::init() {
    // The shade covers the whole screen, so any tap presses it.
    eng::ColorLayer* shade = eng::ColorLayer::create(eng::Color4B(0, 0, 0, kShade));
    auto* backdrop = eng::MenuItemSprite::create(shade, eng::ColorLayer::create(eng::Color4B(0, 0, 0, kShade)));
    backdrop->setCallback(this, &BattleTutorialOver::onButtonPressed);
    backdrop->setAnchorPoint(eng::Vec2(0, 0));
    backdrop->setPosition(0, 0);
    shade->setOpacity(0);
    // The first layer fades from 0 to 120 and never reaches the 150 it was created with; the
    // second layer of the button keeps its 150.
    shade->runAction(eng::FadeTo::create(kShadeFadeSeconds, kShadeShown));
    eng::Menu* menu = eng::Menu::create({backdrop});
    menu->setPosition(0, 0);
    addChild(menu, -10);
    backdrop_ = backdrop;

    char path[64];
    std::snprintf(path, sizeof path, "img/captains/captain_%d.ccbi", kPortraitNumber);
    // These defaults stand when the portrait cannot be loaded: the window still opens, with its
    // box at the place for a bust on the left. A portrait without children is treated the same
    // way.
    eng::Vec2 portraitAt = kPortraitAt;
    float bustX = 0;
    bool bustLeft = true;
    if ((portrait_ = eng::SceneReader::load(path))) {
        portrait_->setPosition(kPortraitAt);
        addChild(portrait_, kPortraitZ);
        portraitAt = portrait_->position();
        if (portrait_->childCount() > 0) {
            // The x of the portrait's first child, in the portrait's own coordinates, decides the
            // side. Below 160 it counts as left.
            bustX = portrait_->children()[0]->position().x;
            bustLeft = bustX < kLeftBustBelow;
        }
    }

    eng::Scale9Sprite* box = eng::Scale9Sprite::create("img/guide_txt_box.png");
    box->setPreferredSize(kTextBox);
    // With the portrait at y 620, a bust at x 100 gives a box at (240, 264), while a bust at x 400
    // gives (100, 304). On the left the box's x is fixed; otherwise it follows the bust.
    box->setPosition(bustLeft ? eng::Vec2(kLeftBustBoxX, portraitAt.y - kLeftBustBoxBelow)
                              : eng::Vec2(bustX - kBoxLeftOfBust, portraitAt.y - kBoxBelow));
    addChild(box, kTextBoxZ);
    textBox_ = box;
    eng::Label* text = eng::Label::create(gLanguage.getString("guide_x_1"), gLanguage.getString("font_name"),
                                          gLanguage.getLanCode() == kLangEn ? 23 : 28, kTextArea, eng::TextHAlign::Left,
                                          eng::TextVAlign::Top);
    text->setColor(kTextColor);
    // This comes to (226, 90) in the 440 by 200 box, a little right of and below its centre.
    text->setPosition(kTextBox.width - kTextRight, kTextBox.height - kTextBelowTop);
    box->addChild(text, kTextZ);
    return true;
}

void BattleTutorialOver::onButtonPressed(eng::MenuItem* item) {
    if (item) item->setEnabled(false);   // a second tap during the fade does nothing
    // Reloading the captains deletes the one the battle world flies with, so the world goes
    // first: leaving the battle deletes it.
    gGameDirector.enterSpaceStation(3);
    // Only globals are used after the switch to the station, so this step does not depend on the
    // window still existing. Without a data loader the captains stay as they are.
    if (gDataLoader) gDataLoader->loadCaptain(false);
}
