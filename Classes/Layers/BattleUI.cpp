/*
 * Builds a captain box with a portrait, a ten-part bar and three skill buttons, next to a box for
 * the build list, and slides the captain box between two heights. init creates the whole tree
 * once, and the menu handlers then route presses to touchCaptainHead and touchSkillButton. The
 * box's own y is the state: both handlers compare it with the resting heights, so no separate flag
 * has to be kept in step.
 */
#include "Layers/BattleUI.h"

#include "Language/Language.h"
#include "Layers/PlainList.h"
#include "UI/CreaterEx.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {
constexpr float kMoveSeconds = 0.25f;
constexpr int kTopZ = 200;
} // namespace

BattleUI* BattleUI::initLayer() {
    auto* ui = new BattleUI();
    if (!ui->init()) {
        // A new object starts with one reference, so release frees it here; on success autorelease
        // passes that reference to the pool.
        ui->release();
        return nullptr;
    }
    ui->autorelease();
    return ui;
}

bool BattleUI::init() {
    const eng::Size win = eng::Director::instance().winSize();
    eng::Sprite* background = eng::Sprite::create("img/background.png");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, -1);

    eng::Sprite* nameBox = eng::Sprite::create("img/battle_ui/mission_name_box.png");
    nameBox->setAnchorPoint(eng::Vec2(0, 1));
    nameBox->setPosition(0, win.height - 4);
    addChild(nameBox);
    // Always the first galaxy's name: the values of this layout are placeholders.
    eng::Label* name = eng::Label::create(gLanguage.getString("galaxy_1"), gLanguage.getString("font_name"), 22,
                                          eng::Size(270, 40), eng::TextHAlign::Left, eng::TextVAlign::Center);
    name->setColor(eng::Color3B(195, 195, 195));
    name->setAnchorPoint(eng::Vec2(0, 0.5f));
    name->setPosition(5, nameBox->contentSize().height / 2);
    nameBox->addChild(name, kTopZ);

    eng::Sprite* box = eng::Sprite::create("img/battle_ui/captain_box.png");
    box->setAnchorPoint(eng::Vec2(0, 0));
    box->setPosition(kBoxX, kBoxDownY);
    addChild(box, 10);
    captainBox_ = box;
    const eng::Size b = box->contentSize();
    eng::Sprite* ore = eng::Sprite::create("img/icons/icon_spar.png");
    ore->setPosition(26, b.height - 22);
    box->addChild(ore);
    const eng::Vec2 digitsAt(53, ore->position().y - 1);
    // Dim eights at the same spot and scale lie behind the lit number, like the unlit parts of a
    // digital display.
    CreaterEx::createAtlasText(box, "88888", eng::Vec2(0, 0.5f), digitsAt, 0.7f, 55, eng::Color3B(0, 0, 0), true);
    counter_ = CreaterEx::createAtlasText(box, "327", eng::Vec2(0, 0.5f), digitsAt, 0.7f, 255, eng::Color3B(0, 255, 255), true);

    eng::Sprite* icon = eng::Sprite::create("img/captains/captain_1_icon.png");
    eng::Sprite* pressed = eng::Sprite::create("img/captains/captain_1_icon.png");
    pressed->setColor(CreaterEx::kPressedTint);
    portrait_ = eng::MenuItemSprite::create(icon, pressed, nullptr,
                                            eng::MenuItem::Handler([this](eng::MenuItem*) { touchCaptainHead(); }, this));
    portrait_->setPosition(b.width / 2, 323);
    eng::Sprite* bar = eng::Sprite::create("img/battle_ui/captain_skil_cooldown_progress_box.png");
    bar->setAnchorPoint(eng::Vec2(0.5f, 0));
    bar->setPosition(portrait_->contentSize().width / 2, -1);
    portrait_->addChild(bar);
    for (int i = 0; i < 10; ++i) {
        eng::Sprite* segment = eng::Sprite::create("img/battle_ui/captain_skil_cooldown_progress_upside.png");
        // The centres run from x 13 to 112 in steps of 11; the tags run from 1 to 10.
        segment->setPosition(13 + 11.0f * i, 14);
        bar->addChild(segment, 0, i + 1);
        segments_.push(segment);
    }
    eng::Menu* menu = eng::Menu::create({portrait_});
    for (int i = 0; i < 3; ++i) {
        auto* skill = eng::MenuItemSprite::create(
            eng::Sprite::create("img/buttons/bt_use_capain_skill_normal.png"),
            eng::Sprite::create("img/buttons/bt_use_capain_skill_down.png"),
            eng::Sprite::create("img/buttons/bt_use_capain_skill_disabled.png"),
            eng::MenuItem::Handler([this](eng::MenuItem* item) { touchSkillButton(item); }, this));
        skill->setTag(i + 1);
        // The buttons stand at y 224, 159 and 94, and their tags 1 to 3 are what touchSkillButton
        // accepts.
        skill->setPosition(b.width / 2, 224 - 65.0f * i);
        menu->addChild(skill);
        skills_[i] = skill;
    }
    menu->setPosition(0, 0);
    box->addChild(menu);

    eng::Sprite* plainBox = eng::Sprite::create("img/battle_ui/plain_box.png");
    plainBox->setAnchorPoint(eng::Vec2(0, 0));
    // The 14 makes this box overlap the right edge of the captain box, which is drawn above it at
    // z 10 against 1.
    plainBox->setPosition(box->position().x + b.width - 14, -17);
    addChild(plainBox, 1);
    // Without a list the empty box stays and init still succeeds.
    if (PlainList* list = PlainList::initLayer(false)) plainBox->addChild(list, 5);
    return true;
}

void BattleUI::touchCaptainHead() {
    const float y = captainBox_->position().y;
    // While the box is between its two resting heights neither exact comparison holds, so a press
    // at that moment does nothing.
    if (y == kBoxDownY) captainHeadMoveToUp();
    else if (y == kBoxUpY) captainHeadMoveToNormal();
}

void BattleUI::touchSkillButton(eng::Node* node) {
    if (node && node->tag() >= 1 && node->tag() <= 3 && captainBox_->position().y == kBoxUpY) captainHeadMoveToNormal();
}

void BattleUI::captainHeadMoveToUp() {
    // EaseBackOut carries the box a little past kBoxUpY before it settles there.
    captainBox_->runAction(eng::EaseBackOut::create(eng::MoveTo::create(kMoveSeconds, eng::Vec2(kBoxX, kBoxUpY))));
}

void BattleUI::captainHeadMoveToNormal() {
    captainBox_->runAction(eng::EaseExponentialOut::create(eng::MoveTo::create(kMoveSeconds, eng::Vec2(kBoxX, kBoxDownY))));
}

void BattleUI::onExit() {
    // These references are dropped on leaving the stage and are refilled by init alone, so
    // getSegments is empty afterwards.
    segments_.clear();
    eng::Layer::onExit();
}
