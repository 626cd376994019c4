/*
 * Shows a shaded backdrop and a window that drops in from above, and on closing lets the window
 * fall out through the bottom. init builds everything and starts both entry animations, so the
 * caller only has to add the panel to a parent. touchClose plays the exit, whose last step removes
 * the panel. The file-level instance pointer is set by initLayer and cleared on exit or
 * destruction.
 */
#include "UI/AidsPanel.h"

#include "Language/Language.h"
#include "UI/CreaterEx.h"
#include "UI/UtilEx.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/label/Label.h"
#include "engine/scene/ColorLayer.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

AidsPanel* gInstance = nullptr;

constexpr uint8_t kShade = 180;
constexpr float kShadeFadeSeconds = 0.16f;
const eng::Size kWindow(612, 600);
const eng::Size kTitleBox(265, 51), kRow(580, 155);
constexpr int kTopZ = 200;
constexpr float kTitleBelowTop = 22, kFirstRowBelowTop = 98, kRowStep = 159;
constexpr float kInSeconds = 0.4f, kOutSeconds = 0.3f, kRaise = 40;

} // namespace

AidsPanel* AidsPanel::initLayer() {
    auto* panel = new AidsPanel();
    if (!panel->init()) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    // The panel is recorded before it has a parent, so getInstance already returns it then. If it
    // is never added, onExit does not run and the destructor clears the pointer.
    gInstance = panel;
    return panel;
}

AidsPanel* AidsPanel::getInstance() { return gInstance; }

AidsPanel::~AidsPanel() {
    // The comparison matters when a newer panel has been recorded: an older one being destroyed
    // must not clear its successor's pointer.
    if (gInstance == this) gInstance = nullptr;
}

bool AidsPanel::init() {
    const eng::Size win = eng::Director::instance().winSize();
    eng::ColorLayer* shade = eng::ColorLayer::create(eng::Color4B(0, 0, 0, kShade));
    // The backdrop gets no handler here, so a tap beside the window does not close the panel; the
    // close button does.
    backdrop_ = eng::MenuItemSprite::create(shade);
    backdrop_->setAnchorPoint(eng::Vec2(0, 0));
    backdrop_->setPosition(0, 0);
    // The shade is created at its final opacity, so it is set to 0 first to give the fade
    // something to cover.
    shade->setOpacity(0);
    shade->runAction(eng::FadeTo::create(kShadeFadeSeconds, kShade));
    eng::Menu* shadeMenu = eng::Menu::create({backdrop_});
    shadeMenu->setPosition(0, 0);
    addChild(shadeMenu, -10);

    window_ = eng::Scale9Sprite::create("img/window_box.png");
    window_->setPreferredSize(kWindow);
    // With the centre half a window height above the screen, the box's lower edge just touches the
    // top of the screen and nothing shows before the slide.
    window_->setPosition(win.width / 2, win.height + kWindow.height / 2);
    addChild(window_);
    eng::MenuItemSprite* close = CreaterEx::createItemSprite(
        "img/buttons/close.png", eng::Vec2(kWindow.width + 15, kWindow.height + 9),
        eng::MenuItem::Handler([this](eng::MenuItem*) { touchClose(); }, this));
    close->setAnchorPoint(eng::Vec2(1, 1));
    eng::Menu* menu = eng::Menu::create({close});
    menu->setPosition(0, 0);
    window_->addChild(menu, kTopZ);

    eng::Scale9Sprite* title = eng::Scale9Sprite::create("img/black_fillet_3px.png");
    title->setPreferredSize(kTitleBox);
    title->setAnchorPoint(eng::Vec2(0.5f, 1));
    title->setOpacity(90);
    title->setPosition(kWindow.width / 2, kWindow.height - kTitleBelowTop);
    window_->addChild(title, kTopZ);
    eng::Sprite* icon = eng::Sprite::create("img/icons/icon_support.png");
    icon->setPosition(0, kTitleBox.height);
    title->addChild(icon);
    eng::Label* text = eng::Label::create(gLanguage.getString("battle_support"), gLanguage.getString("font_name"), 36);
    text->setColor(eng::Color3B(255, 225, 0));
    text->setPosition(kTitleBox.width / 2, kTitleBox.height / 2);
    title->addChild(text);
    UtilEx::createStroke(text, 2.4f, eng::Color3B(10, 10, 10));
    for (int i = 0; i < 3; ++i) {
        eng::Scale9Sprite* row = eng::Scale9Sprite::create("img/buttons/bt_list.png");
        row->setPreferredSize(kRow);
        row->setAnchorPoint(eng::Vec2(0.5f, 1));
        // Row tops lie at 502, 343 and 184 in the 600 high window. The step of 159 leaves 4
        // between rows of 155, and the last row ends 29 above the window's bottom.
        row->setPosition(kWindow.width / 2, kWindow.height - kFirstRowBelowTop - kRowStep * i);
        window_->addChild(row);
    }
    window_->runAction(eng::EaseExponentialOut::create(
        eng::MoveTo::create(kInSeconds, eng::Vec2(win.width / 2, win.height / 2 + kRaise))));
    return true;
}

void AidsPanel::touchClose() {
    backdrop_->setVisible(false);
    // Closing during the entry would otherwise leave two moves pulling at the window. A repeated
    // call also drops the earlier sequence, removal included, and starts again from where the
    // window is.
    window_->stopAllActions();
    // The centre ends at -340, which puts the window's top edge 40 below the screen before the
    // panel is removed.
    window_->runAction(eng::Sequence::create({
        eng::EaseExponentialOut::create(
            eng::MoveTo::create(kOutSeconds, eng::Vec2(window_->position().x, -(kWindow.height / 2) - kRaise))),
        eng::CallFunc::create(eng::Callback<>([this] { removeFromParent(); }, this)),
    }));
}

void AidsPanel::onExit() {
    if (gInstance == this) gInstance = nullptr;
    eng::Layer::onExit();
}
