/*
 * Offers one level-up for a fighter, comparing its stats at the current and the next level and
 * naming the price in gems. init reads both level records, builds the rows and buttons, and stores
 * the price that touchUpgrade later spends. touchUpgrade looks the fighter and its level up again,
 * pays, saves the new level, tells the hangar and other listeners, and closes the window. The
 * hangar's buttons go off at the start of init, and refuse, touchClose or a finished upgrade turns
 * them on again.
 */
#include "UI/PlainUpgradeTip.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "GameObject/FighterType.h"
#include "Language/Language.h"
#include "Model/Data.h"
#include "Model/DataManager.h"
#include "Model/FighterManager.h"
#include "UI/ButtonSound.h"
#include "UI/CreaterEx.h"
#include "UI/PlainInfoLayer.h"
#include "UI/UtilEx.h"
#include "UI/WindowShade.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Menu.h"

namespace {

const eng::Size kBoxSize(544, 520);
const eng::Vec2 kBoxAt(314, -317);
constexpr int kTextZ = 9;
// Top edge of the first row. The others follow 40 apart, giving y 440, 400, 360, 320 and 280.
const eng::Vec2 kFirstLabelAt(110, 440);
constexpr float kRowStep = 40;
constexpr float kCurrentX = 240;
constexpr float kNextX = 390;
constexpr float kArrowX = 316;
const eng::Size kCostBarSize(536, 55);
// The bar is 55 high around y 205, so it reaches up to 232.5 and stays clear of the last row,
// whose 40-high label ends at 240.
constexpr float kCostBarY = 205;
const eng::Size kButtonSize(298, 62);
constexpr float kUpgradeY = 135;
constexpr float kCancelBelowUpgrade = 77;
const eng::Color3B kCaptionColor(20, 20, 20);
const char kUpgradeSound[] = "Sounds/sound_fighter_upgrade.mp3";

// Does nothing when no hangar page is open.
void enableHangar(bool on) {
    if (PlainInfoLayer* hangar = PlainInfoLayer::getInstance()) hangar->enableAllButton(on);
}

eng::Label* makeLabel(const char* text, eng::Size box, eng::TextHAlign h) {
    return eng::Label::create(text ? text : "", gLanguage.getString("font_name"), 28, box, h, eng::TextVAlign::Center);
}

// The class row's language key and value; false for a class without one.
bool classRow(int classCode, const FighterLevel& record, const char** key, int* value) {
    switch (classCode) {
    case kFighterGatherer: *key = "capacity", *value = record.capacity; return true;
    case kFighterBloodA:
    case kFighterBloodS: *key = "attack", *value = record.attack; return true;
    case kFighterGuardian: *key = "armor", *value = record.armor[0]; return true;
    case kFighterRepairer: *key = "repair", *value = record.healSpeed; return true;
    default: return false;
    }
}

// Life, the class row, defence, speed (cut to an integer) and build cost.
void rowValues(int classCode, const FighterLevel& record, int out[5]) {
    const char* key = nullptr;
    out[0] = record.maxHp;
    out[1] = 0;
    classRow(classCode, record, &key, &out[1]);
    out[2] = record.defence;
    // The cut drops the fraction, so a rise from 2.1 to 2.8 shows as 2 on both sides of the arrow.
    out[3] = static_cast<int>(record.speed);
    out[4] = record.buildCost;
}

std::string decimal(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

} // namespace

PlainUpgradeTip* PlainUpgradeTip::initLayer(int position) {
    auto* window = new PlainUpgradeTip();
    if (!window->init(position)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

// Meant for the init paths that return false, where initLayer then releases the window. Unlike
// touchClose it removes nothing and plays no sound.
void PlainUpgradeTip::refuse() {
    // Nothing to show and nothing to close: the hangar must not stay switched off.
    closed_ = true;
    enableHangar(true);
}

bool PlainUpgradeTip::init(int position) {
    enableHangar(false);
    // List positions count from 1.
    if (position <= 0) {
        eng::log("PlainUpgradeTip init error! plainCode = %d", position);
        refuse();
        return false;
    }
    gData.loadFighterList();
    const FighterInfo* info = gData.getFighterInfo(position);
    FighterType* type = info ? gFighterManager.findFighterType(info->fighterId) : nullptr;
    if (!type) {
        ENG_ASSERT(false, "Null FighterType!");
        refuse();
        return false;
    }
    // Level 1 stands if the lookup writes nothing.
    int level = 1;
    gData.getFighterLevel(type->id, level);
    const FighterLevel* record = type->getLevel(level);
    position_ = position;
    level_ = level;
    // Tested before the records are checked, since the top level has no next record to offer. The
    // window closes itself and init still returns true, so the caller gets an object that has no
    // widgets.
    if (level >= PlainInfoLayer::kTopLevel) {
        touchClose();
        return true;
    }
    const FighterLevel* next = type->getLevel(level + 1);
    const char* classKey = nullptr;
    int unused = 0;
    if (!record || !next) {
        ENG_ASSERT(false, "");
        refuse();
        return false;
    }
    // This runs before any widget is built, so classKey is set by the time the label keys are
    // listed. The value is thrown away here; rowValues fetches it again for both levels.
    if (!classRow(type->type, *record, &classKey, &unused)) {
        eng::log("PlainUpgradeTip: fighter %d has no class row (class %d)", type->id, type->type);
        refuse();
        return false;
    }
    // The price of a step is kept in the record of the level it starts from: going from 7 to 8
    // costs the upgCost of level 7.
    gemCost_ = record->upgCost;

    WindowShade::addToPageWindow(this);

    eng::Scale9Sprite* box = eng::Scale9Sprite::create("img/window_box.png");
    box->setPreferredSize(kBoxSize);
    box->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    box->setPosition(kBoxAt);
    addChild(box);
    box_ = box;
    const float w = kBoxSize.width, h = kBoxSize.height;

    closeButton_ = CreaterEx::createItemSprite("img/buttons/close.png", eng::Vec2(w + 15, h + 9), this,
                                               &PlainUpgradeTip::onClose);
    closeButton_->setAnchorPoint(eng::Vec2(1, 1));

    eng::Sprite* title = eng::Sprite::create("img/title_under.png");
    title->setAnchorPoint(eng::Vec2(0.5f, 1));
    title->setPosition(w / 2, h - 28);
    box->addChild(title);
    eng::Label* titleText = eng::Label::create(gLanguage.getString("upgrade_fighter_level"),
                                               gLanguage.getString("font_name"), 28, eng::Size(200, 40),
                                               eng::TextHAlign::Center, eng::TextVAlign::Center);
    titleText->setPosition(title->contentSize().width / 2, title->contentSize().height / 2);
    title->addChild(titleText, kTextZ);

    // The second label depends on the fighter's class; the other four are the same for all.
    const char* const keys[5] = {"life", classKey, "defense", "speed", "build"};
    int now[5], then[5];
    rowValues(type->type, *record, now);
    rowValues(type->type, *next, then);
    // Each row reads label, current value, arrow, next value at x 110, 240, 316 and 390. The texts
    // hang from their top edge, while the arrow is placed 16 below the row's top; for row 2 that
    // means y 360 and 344. Build cost, the last row, gets its own colours.
    for (int row = 0; row < 5; ++row) {
        const float y = kFirstLabelAt.y - kRowStep * row;
        eng::Label* label = makeLabel(gLanguage.getString(keys[row]), eng::Size(100, 40), eng::TextHAlign::Left);
        label->setColor(eng::Color3B(225, 225, 200));
        label->setAnchorPoint(eng::Vec2(0, 1));
        label->setPosition(kFirstLabelAt.x, y);
        box->addChild(label, kTextZ);
        UtilEx::createStroke(label, 2.4f, eng::Color3B(0, 20, 30));

        const eng::Color3B color = row == 4 ? eng::Color3B(255, 255, 255) : eng::Color3B(0, 255, 255);
        current_[row] = CreaterEx::createAtlasText(box, decimal(now[row]).c_str(), eng::Vec2(0.5f, 1),
                                                   eng::Vec2(kCurrentX, y - 5), 0.72f, 255, color, true);
        next_[row] = CreaterEx::createAtlasText(box, decimal(then[row]).c_str(), eng::Vec2(0.5f, 1),
                                                eng::Vec2(kNextX, y - 5), 0.72f, 255, color, true);

        eng::Sprite* arrow = eng::Sprite::create("img/arrow_white.png");
        arrow->setPosition(kArrowX, kFirstLabelAt.y - 16 - kRowStep * row);
        if (row == 4) arrow->setColor(eng::Color3B(255, 155, 0));
        box->addChild(arrow);
    }

    eng::Scale9Sprite* bar = eng::Scale9Sprite::create("img/black.png");
    bar->setPreferredSize(kCostBarSize);
    bar->setOpacity(150);
    bar->setPosition(w / 2, kCostBarY);
    box->addChild(bar);
    const float bw = kCostBarSize.width, bh = kCostBarSize.height;
    CreaterEx::createGemIcon(bar, eng::Vec2(bw / 2, bh / 2), true, true);
    // Anchored at its top right corner, the caption ends 25 left of the gem icon. Raising it by
    // 20, half its height of 40, centres it on the bar; the price begins 25 to the right of the
    // icon.
    eng::Label* expend = makeLabel(gLanguage.getString("upgrade_expend"), eng::Size(200, 40), eng::TextHAlign::Right);
    expend->setAnchorPoint(eng::Vec2(1, 1));
    expend->setPosition(bw / 2 - 25, bh / 2 + 20);
    bar->addChild(expend);
    costText_ = CreaterEx::createAtlasText(bar, UtilEx::addCommaToNumber(decimal(gemCost_)).c_str(), eng::Vec2(0, 0.5f),
                                           eng::Vec2(bw / 2 + 25, bh / 2), 0.72f, 255, eng::Color3B(255, 255, 0), true);

    upgradeButton_ = CreaterEx::createS9ItemSprite("img/buttons/bt_common.png", kButtonSize, eng::Vec2(w / 2, kUpgradeY),
                                                   this, &PlainUpgradeTip::onUpgrade, gLanguage.getString("upgrade"),
                                                   kCaptionColor, 28);
    cancelButton_ = CreaterEx::createS9ItemSprite("img/buttons/bt_common_orange.png", kButtonSize,
                                                  eng::Vec2(w / 2, kUpgradeY - kCancelBelowUpgrade), this,
                                                  &PlainUpgradeTip::onClose, gLanguage.getString("cancel"),
                                                  kCaptionColor, 28);
    // The close and the cancel button share one callback, and the menu sits at the origin so that
    // item positions are box coordinates.
    eng::Menu* menu = eng::Menu::create({closeButton_, upgradeButton_, cancelButton_});
    menu->setPosition(0, 0);
    box->addChild(menu);
    return true;
}

// Nothing is changed before the payment succeeds, so the early returns that follow a lookup or a
// refused payment leave the window open for another try.
void PlainUpgradeTip::touchUpgrade() {
    if (closed_) return;
    const FighterInfo* info = gData.getFighterInfo(position_);
    FighterType* type = info ? gFighterManager.findFighterType(info->fighterId) : nullptr;
    if (!type) {
        ENG_ASSERT(false, "Null FighterType!");
        return;
    }
    int level = 1;
    gData.getFighterLevel(type->id, level);
    if (level >= PlainInfoLayer::kTopLevel) {
        // Raised elsewhere since the window opened: nothing is left to buy.
        touchClose();
        return;
    }
    // spendGem does the balance check itself, so there is no separate look at the gems. Only too
    // few gems brings up a tip; another refusal ends quietly.
    const int spent = gDataManager.spendGem(gemCost_, true);
    if (spent == DataManager::kTooFew) {
        UtilEx::showNotEnoughGemTip();
        return;
    }
    if (spent != DataManager::kDone) return;   // the save refused it; nothing was paid

    // The level is below 15 here, so 14 becomes 15 and the cap is never exceeded.
    const int newLevel = std::min(level + 1, PlainInfoLayer::kTopLevel);
    if (!gData.unlockFighter(type->id, newLevel))
        eng::log("PlainUpgradeTip: level %d of fighter %d was paid but not saved", newLevel, type->id);
    // Posted after unlockFighter, so an observer that reads the level gets the new one.
    eng::NotificationCenter::instance().post(PlainInfoLayer::kUpgradedNotification, eng::IntValue::create(newLevel));
    // The event carries the fighter's number and then the level. The array lives on the stack, so
    // a listener must copy what it wants to keep.
    const int upgraded[2] = {type->id, newLevel};
    gEventDispatcher.dispatchEvent(kEventFighterUpgrade, upgraded);
    gEventDispatcher.dispatchEvent(kEventSaveProgress, nullptr);
    playButtonSound(kUpgradeSound);

    // The steps of touchClose are repeated here without its tap sound, since the upgrade sound has
    // just been started. The flag makes a further touchUpgrade return at once.
    closed_ = true;
    eng::Retained<PlainUpgradeTip> keep(this);
    removeFromParent();
    enableHangar(true);
}

void PlainUpgradeTip::touchClose() {
    closed_ = true;
    // Removal may release the last reference, so the window is held until the method returns.
    eng::Retained<PlainUpgradeTip> keep(this);
    removeFromParent();
    enableHangar(true);
    playButtonSound(kButtonTapSound);
}
