/*
 * Builds the window for one skill of one captain and turns held diamonds into that skill's
 * experience and levels. init picks one of three layouts: locked, top level, or a tall window that
 * also shows the next level with a bar and an upgrade button. A press starts update, which spends
 * a diamond a frame, and the release saves through finishHold. Reaching the cost raises the level,
 * stops the counting and redraws through flushCaptainSkillInfo, which shrinks the window at the
 * top level. onExit ends an open hold and gives CaptainInfo its buttons and back key back.
 */
#include "UI/CaptainSkillUpgradeTip.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "GameObject/Captain.h"
#include "GameObject/SkillType.h"
#include "Language/Language.h"
#include "Model/Data.h"
#include "Model/DataManager.h"
#include "Model/MainInterfaceManager.h"
#include "UI/ButtonSound.h"
#include "UI/CaptainInfo.h"
#include "UI/CreaterEx.h"
#include "UI/TextFormat.h"
#include "UI/UtilEx.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/ColorLayer.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

constexpr float kWindowWidth = 550;
constexpr float kShortHeight = 305;
constexpr float kTallHeight = 535;
constexpr float kShadeDrop = 54;
constexpr uint8_t kShadeOpacity = 150;
constexpr float kShadeSeconds = 0.16f;
constexpr int kShadeZ = -10;
const eng::Color3B kTitleColor(230, 205, 140);
const eng::Color3B kTextColor(200, 200, 200);
const eng::Color3B kStrokeColor(20, 20, 30);
constexpr float kTextX = 60;
constexpr float kTitleBelowTop = 45;
constexpr float kDescriptionBelowTitle = 45;
const eng::Size kTitleBox(450, 40);
const eng::Size kDescriptionBox(435, 120);
const eng::Size kShortBox(497, 67);
const eng::Size kTallBox(497, 220);
constexpr float kShortBoxY = 33;
constexpr float kTallBoxY = 140;
constexpr uint8_t kBoxOpacity = 90;
constexpr float kNextTitleY = 180;
constexpr float kBarX = 55;
constexpr float kBarY = 320;
const eng::Size kBarSize(320, 53);
constexpr float kFillX = 14;
constexpr float kFillMin = 10;
constexpr float kFillSpan = 281;
// Must stay kFillMin plus kFillSpan, 10 + 281, or the full bar would be cut short or never
// reached.
constexpr float kFillMax = 291;
constexpr float kFillHeight = 23;
const eng::Size kButtonSize(122, 53);
const eng::Color3B kHeldTint(155, 155, 155);
const eng::Color3B kWhite(255, 255, 255);
constexpr int kEffectEvery = 9;
constexpr float kEffectSeconds = 1.4f;
constexpr float kEffectScale = 0.7f;
constexpr float kTipRise = 30;

// The last window made, until it leaves. It holds no reference: initLayer sets it and onExit
// clears it.
CaptainSkillUpgradeTip* gTip = nullptr;

float descriptionSize() { return gLanguage.getLanCode() != kLangEn ? 28 : 24; }

eng::Label* textLabel(float size, eng::Size box, eng::Color3B color, eng::Vec2 anchor, eng::Vec2 at) {
    eng::Label* l = eng::Label::create("", gLanguage.getString("font_name"), size, box, eng::TextHAlign::Left);
    l->setColor(color);
    l->setAnchorPoint(anchor);
    l->setPosition(at);
    return l;
}

// The two numbers a skill's description takes from a level, by the skill's name key.
std::pair<int, int> describedNumbers(const std::string& nameKey, const SkillLevel* level, bool next) {
    if (!level) return {0, 0};
    const SkillLevel& l = *level;
    if (nameKey == "skill_name_1") return {l.count, l.value};
    if (nameKey == "skill_name_2") return {l.count, l.duration};
    if (nameKey == "skill_name_3" || nameKey == "skill_name_4") return {l.value, l.duration};
    if (nameKey == "skill_name_5") return {l.damageMin, l.damageMax};
    if (nameKey == "skill_name_6") return {l.armor, l.duration};
    if (nameKey == "skill_name_8") return {l.probability, l.duration};
    if (nameKey == "skill_name_9") return {l.count, l.probability};
    // Only the next level's text takes this route for skill_name_7; the current one puts the
    // duration in by itself, in the one-number case of currentDescription.
    if (next && nameKey == "skill_name_7") return {l.duration, 0};
    return {0, 0};
}

std::string descriptionText(const SkillType& type) {
    return escapedText(gLanguage.getString(type.getDescription().c_str()));
}

} // namespace

// The current description by its number of "%d": one takes the level's duration for
// "skill_name_7" and 0 for the others, two take the skill's pair, three take 10, 99 and
// 999; any other count leaves the text as it is. The next level's always takes the pair,
// "skill_name_7" giving (duration, 0). Spare arguments are passed so a text with fewer
// conversions than its skill's numbers still reads only what it was given.
std::string CaptainSkillUpgradeTip::currentDescription(const SkillType& type, int level) {
    const std::string text = descriptionText(type);
    const std::string nameKey = type.getName();
    // A skill not yet learned has level 0 and is described by level 1's numbers.
    const SkillLevel* record = type.getLevel(std::max(level, 1));
    switch (UtilEx::countStr(text, "%d")) {
    case 1: return formatText(text.c_str(), nameKey == "skill_name_7" && record ? record->duration : 0, 0, 0);
    case 2: {
        const auto numbers = describedNumbers(nameKey, record, false);
        return formatText(text.c_str(), numbers.first, numbers.second, 0);
    }
    case 3: return formatText(text.c_str(), 10, 99, 999);
    default: return text;
    }
}

std::string CaptainSkillUpgradeTip::nextDescription(const SkillType& type, int level) {
    const std::string text = descriptionText(type);
    // At level 3 this reads the record of level 4; if there is no such record, both numbers are 0.
    const auto numbers = describedNumbers(type.getName(), type.getLevel(std::max(level, 1) + 1), true);
    return formatText(text.c_str(), numbers.first, numbers.second, 0);
}

// The object begins with the reference from new. A failed init releases it and returns null; a
// good one is autoreleased, so the caller must add it to a parent to keep it. gTip is set only
// after init succeeds, so getInstance does not give out a window that failed to build.
CaptainSkillUpgradeTip* CaptainSkillUpgradeTip::initLayer(int captainId, int slot) {
    auto* tip = new CaptainSkillUpgradeTip();
    if (!tip->init(captainId, slot)) {
        tip->release();
        return nullptr;
    }
    tip->autorelease();
    gTip = tip;
    return tip;
}

CaptainSkillUpgradeTip* CaptainSkillUpgradeTip::getInstance() { return gTip; }

Captain* CaptainSkillUpgradeTip::captain() const { return gMainInterfaceManager.findCaptain(captainId_); }

// Null when the captain is not loaded or has no such slot. Slots count from 1, and the range is
// checked before getSkill is asked. init, update and flushCaptainSkillInfo use the result as their
// test that the skill can be used.
SkillType* CaptainSkillUpgradeTip::skillType() const {
    Captain* c = captain();
    Skill* skill = c && slot_ >= 1 && slot_ <= c->getTotalSkills() ? c->getSkill(slot_) : nullptr;
    return skill ? skill->getSkillType() : nullptr;
}

int CaptainSkillUpgradeTip::skillLevel() const {
    Captain* c = captain();
    return c ? c->getSkillLevel(slot_) : 0;
}

// Both checks come before anything is built, so a failed init leaves no nodes behind. The locked
// and top-level layouts return early and make neither the bar nor the upgrade button, which is why
// the bar methods test for null.
bool CaptainSkillUpgradeTip::init(int captainId, int slot) {
    setBackKeyEnabled(true);
    captainId_ = captainId;
    slot_ = slot;
    Captain* c = captain();
    if (!c) {
        ENG_ASSERT(false, "Null Captain!");
        return false;
    }
    SkillType* type = skillType();
    if (!type) {
        eng::log("CaptainSkillUpgradeTip: captain %d has no skill in slot %d", captainId, slot);
        return false;
    }
    Skill* skill = c->getSkill(slot);
    std::vector<int> saved;
    // The saved list only answers whether there is saved skill experience for this captain; the
    // number itself comes from the captain's record, where slot 2 is index 1. Without saved
    // experience the skill counts as locked, whatever the captain's level.
    if (gData.getCaptainSkillsExperience(captainId, saved) && !saved.empty()) {
        const std::vector<int> experiences = c->getCaptainSkillsExperience();
        experience_ = experiences[static_cast<size_t>(slot - 1)];
        locked_ = c->getCaptainCurrentLevelIndex() < skill->getValue();
    } else {
        locked_ = true;
    }
    const int level = skill->getLevel();
    // The cost of leaving a level is kept in that level's record. Level 0 uses level 1's record,
    // and a missing record gives 0, which update does not sell.
    const SkillLevel* cost = type->getLevel(std::max(level, 1));
    needed_ = cost ? cost->upgradeCost : 0;
    topLevel_ = level == type->getHighestLevel();
    holdCounter_ = 10;

    const eng::Size win = eng::Director::instance().winSize();
    eng::ColorLayer* shade = eng::ColorLayer::create(eng::Color4B(0, 0, 0, kShadeOpacity));
    eng::MenuItemSprite* shadeItem = eng::MenuItemSprite::create(shade);
    shadeItem->setAnchorPoint(eng::Vec2(0, 0));
    shadeItem->setPosition(0, -kShadeDrop);
    // The shade is made at its final opacity, so it is set to 0 here and then faded up to 150 in
    // 0.16 s. Its menu lies at z -10, below the window.
    shade->setOpacity(0);
    shade->runAction(eng::FadeTo::create(kShadeSeconds, kShadeOpacity));
    eng::Menu* shadeMenu = eng::Menu::create({shadeItem});
    shadeMenu->setPosition(0, 0);
    addChild(shadeMenu, kShadeZ);

    const bool shortWindow = locked_ || topLevel_;
    const float h = shortWindow ? kShortHeight : kTallHeight;
    window_ = eng::Scale9Sprite::create("img/window_box.png");
    window_->setPreferredSize(eng::Size(kWindowWidth, h));
    window_->setPosition(win.width / 2, win.height / 2);
    addChild(window_);
    closeButton_ = CreaterEx::createItemSprite("img/buttons/close.png", eng::Vec2(kWindowWidth + 15, h + 9),
                                               eng::MenuItem::Handler([this](eng::MenuItem*) { touchCloseButton(); }));
    closeButton_->setAnchorPoint(eng::Vec2(1, 1));
    eng::Menu* closeMenu = eng::Menu::create({closeButton_});
    closeMenu->setPosition(0, 0);
    window_->addChild(closeMenu, 10);

    title_ = textLabel(32, kTitleBox, kTitleColor, eng::Vec2(0, 0.5f), eng::Vec2(0, 0));
    window_->addChild(title_);
    description_ = textLabel(descriptionSize(), kDescriptionBox, kTextColor, eng::Vec2(0, 1), eng::Vec2(0, 0));
    window_->addChild(description_);
    placeTitles();
    setOutlinedText(title_, formatText("%s %s", gLanguage.getString(type->getName().c_str()),
                                       UtilEx::number2Roman(level).c_str()),
                    2, kStrokeColor);
    setOutlinedText(description_, currentDescription(*type, level), 2, kStrokeColor);

    // Tested before the top level, so a skill that is both gets this layout.
    if (locked_) {
        bottomBox_ = eng::Scale9Sprite::create("img/blue.png");
        bottomBox_->setPreferredSize(kShortBox);
        bottomBox_->setOpacity(kBoxOpacity);
        bottomBox_->setPosition(kWindowWidth / 2, kShortBoxY);
        window_->addChild(bottomBox_);
        eng::Label* condition = textLabel(28, eng::Size(), eng::Color3B(10, 10, 10), eng::Vec2(0, 0.5f),
                                          eng::Vec2(kWindowWidth / 2 - kShortBox.width / 2 + 20, kShortBoxY));
        condition->setString(gLanguage.getString("skill_unlock_condition"));
        window_->addChild(condition);
        eng::Label* unlockLevel = textLabel(32, eng::Size(), eng::Color3B(80, 255, 0), eng::Vec2(0, 0.5f),
                                            eng::Vec2(condition->position().x + 350, kShortBoxY));
        // This is the captain's level at which the skill opens, not the skill's own level.
        setOutlinedText(unlockLevel, formatText("%d", skill->getValue()), 2, kStrokeColor);
        window_->addChild(unlockLevel);
        return true;
    }
    if (topLevel_) {
        layOutTopLevel();
        return true;
    }

    bottomBox_ = eng::Scale9Sprite::create("img/black.png");
    bottomBox_->setPreferredSize(kTallBox);
    bottomBox_->setOpacity(kBoxOpacity);
    bottomBox_->setPosition(kWindowWidth / 2, kTallBoxY);
    window_->addChild(bottomBox_);
    nextHeading_ = textLabel(32, eng::Size(), eng::Color3B(0, 225, 245), eng::Vec2(0, 0.5f),
                             eng::Vec2(kTextX, kTallBoxY + kTallBox.height / 2 - 25));
    nextHeading_->setString(gLanguage.getString("next_level"));
    window_->addChild(nextHeading_);
    nextTitle_ = textLabel(32, kTitleBox, kTitleColor, eng::Vec2(0, 0.5f), eng::Vec2(kTextX, kNextTitleY));
    window_->addChild(nextTitle_);
    nextDescription_ = textLabel(descriptionSize(), kDescriptionBox, kTextColor, eng::Vec2(0, 1),
                                 eng::Vec2(kTextX, kNextTitleY - 25));
    window_->addChild(nextDescription_);
    setOutlinedText(nextTitle_, formatText("%s %s", gLanguage.getString(type->getName().c_str()),
                                           UtilEx::number2Roman(level + 1).c_str()),
                    2, kStrokeColor);
    setOutlinedText(nextDescription_, nextDescription(*type, level), 2, kStrokeColor);

    eng::Scale9Sprite* under = eng::Scale9Sprite::create("img/captain_progress_under.png");
    under->setPreferredSize(kBarSize);
    under->setAnchorPoint(eng::Vec2(0, 0.5f));
    under->setPosition(kBarX, kBarY);
    window_->addChild(under);
    bar_ = under;
    fill_ = eng::Scale9Sprite::create("img/captain_progress.png");
    fill_->setPreferredSize(eng::Size(kFillMin, kFillHeight));
    fill_->setAnchorPoint(eng::Vec2(0, 0.5f));
    fill_->setPosition(kFillX, kBarSize.height / 2);
    under->addChild(fill_);

    eng::Label* caption = eng::Label::create(gLanguage.getString("hold_down_to_upgrade"),
                                             gLanguage.getString("font_name"), 24);
    upgradeButton_ = eng::ControlButton::create(caption, eng::Scale9Sprite::create("img/buttons/bt_upgrade.png"));
    upgradeButton_->setTitleForState(gLanguage.getString("hold_down_to_upgrade"), eng::ControlState::Normal);
    upgradeButton_->setTitleColorForState(eng::Color3B(50, 50, 50), eng::ControlState::Normal);
    upgradeButton_->setPreferredSize(kButtonSize);
    upgradeButton_->setZoomOnTouchDown(false);
    upgradeButton_->setCascadeColor(true);
    upgradeButton_->setTouchPriority(kUpgradeButtonPriority);
    upgradeButton_->setPosition(kBarX + kBarSize.width + 8 + kButtonSize.width / 2, kBarY);
    upgradeButton_->addHandler([this](eng::Control*, eng::ControlEvent) { upgradeButtonTouchDown(); },
                               eng::ControlEvent::TouchDown);
    upgradeButton_->addHandler([this](eng::Control*, eng::ControlEvent) { upgradeButtonTouchEnd(); },
                               eng::ControlEvent::UpInside);
    // Sliding off the button, letting go outside it and a cancelled touch all end the hold, so the
    // counting does not go on without the finger.
    upgradeButton_->addHandler([this](eng::Control*, eng::ControlEvent) { upgradeButtonTouchCancle(); },
                               eng::ControlEvent::DragExit | eng::ControlEvent::UpOutside | eng::ControlEvent::Cancel);
    window_->addChild(upgradeButton_);
    setCaptainExpProgress();
    return true;
}

// Measures down from the present top edge, so it must follow a change of the window's size. At
// height 535 the title sits at 490 and the description's top at 465; at 305 they sit at 260 and
// 235.
void CaptainSkillUpgradeTip::placeTitles() {
    const float h = window_->contentSize().height;
    title_->setPosition(kTextX, h - kTitleBelowTop);
    description_->setPosition(kTextX, h - kTitleBelowTop - kDescriptionBelowTitle + 20);
}

// Reached in two ways. From init there is no box yet and one is made; after the last upgrade the
// tall layout's box is there already and is only resized and moved. The label is made on each
// call, so flushCaptainSkillInfo comes here only while maxLevel_ is null.
void CaptainSkillUpgradeTip::layOutTopLevel() {
    if (!bottomBox_) {
        bottomBox_ = eng::Scale9Sprite::create("img/black.png");
        bottomBox_->setOpacity(kBoxOpacity);
        window_->addChild(bottomBox_);
    }
    bottomBox_->setPreferredSize(kShortBox);
    bottomBox_->setPosition(kWindowWidth / 2, kShortBoxY);
    maxLevel_ = textLabel(32, eng::Size(), eng::Color3B(0, 210, 255), eng::Vec2(0.5f, 0.5f),
                          eng::Vec2(kWindowWidth / 2, kShortBoxY));
    maxLevel_->setString(gLanguage.getString("is_max_level"));
    window_->addChild(maxLevel_);
}

void CaptainSkillUpgradeTip::setCaptainExpProgress() {
    if (!fill_) return;
    // A level that costs nothing shows a full bar.
    float width = needed_ <= 0 ? kFillMax : kFillMin + kFillSpan * static_cast<float>(experience_) / needed_;
    // With 20 of 40 paid the width is 10 + 281 * 20 / 40 = 150.5. The clamp holds it between 10
    // and 291.
    width = std::min(kFillMax, std::max(kFillMin, width));
    fill_->setPreferredSize(eng::Size(width, kFillHeight));
}

// ---------------------------------------------------------------- holding

void CaptainSkillUpgradeTip::upgradeButtonTouchDown() {
    scheduleUpdate();
    upgradeButton_->setColor(kHeldTint);
    holdCounter_ = 10;
    holding_ = true;
    noDiamonShown_ = false;
}

void CaptainSkillUpgradeTip::upgradeButtonTouchEnd() {
    if (holding_) finishHold();
}

void CaptainSkillUpgradeTip::upgradeButtonTouchCancle() {
    if (holding_) finishHold();
}

// holding_ is cleared before saveStatus, so an exit or release that follows does not save the same
// hold again. Between level-ups the experience is written here and not for each diamond.
void CaptainSkillUpgradeTip::finishHold() {
    unscheduleUpdate();
    holding_ = false;
    if (upgradeButton_) upgradeButton_->setColor(kWhite);
    saveStatus();
}

// Skill experience is written only for an unlocked captain, and before the event, so that a save
// made in answer to it has the new figures.
void CaptainSkillUpgradeTip::saveStatus() {
    Captain* c = captain();
    if (c && !c->getCaptainLock()) c->updateCaptainSkillsExperience();
    gEventDispatcher.dispatchEvent(kEventSaveProgress, nullptr);
}

// One call spends one diamond, whatever time has passed, so a cost of 40 takes 40 paid frames. The
// tests come before the spending, so no diamond goes into a skill that cannot take it.
void CaptainSkillUpgradeTip::update(float) {
    Captain* c = captain();
    SkillType* type = skillType();
    // A level that costs nothing cannot be bought.
    if (!holding_ || topLevel_ || !c || !type || needed_ <= 0) return;
    if (gDataManager.spendDiamon(1, false) != DataManager::kDone) {
        showNoDiamonTip();
        return;
    }
    setCaptainExpProgress();
    ++experience_;
    c->setCaptainSkillsExperience(slot_, experience_);
    if (experience_ < needed_) {
        if (++holdCounter_ > kEffectEvery) {
            holdCounter_ = 0;
            playButtonSound("Sounds/sound_cut_diamon.mp3");
            flyDiamond();
        }
        return;
    }
    // Not null here, because type was reached through the same slot.
    Skill* skill = c->getSkill(slot_);
    const int level = skill->getLevel() + 1;
    skill->setLevel(level);
    experience_ = 0;
    c->setCaptainSkillsExperience(slot_, 0);
    c->updateCaptainSkills();
    c->updateCaptainSkillsExperience();
    // Stops the counting at the new level. holding_ stays true, so lifting the finger can still
    // run finishHold, and the next level needs a new press.
    unscheduleUpdate();
    const SkillLevel* cost = type->getLevel(level);
    needed_ = cost ? cost->upgradeCost : 0;
    setCaptainExpProgress();
    // Sent after the skill and the captain's rows have the new level, so listeners that read them
    // get it.
    eng::NotificationCenter::instance().post("upgrade_captain_skill_level");
    flushCaptainSkillInfo();
    // Captain, slot and new level, in that order: the first skill of captain 2 reaching level 3
    // gives {2, 1, 3}. The array is local, so the pointer is valid only until this method returns.
    const int data[3] = {captainId_, slot_, level};
    gEventDispatcher.dispatchEvent(kEventCapSkillUpgrade, data);
}

// Redraws the texts after an upgrade. Below the top level the next-level texts move on too; on
// reaching it the tall window is turned into the short one, once, with maxLevel_ marking that this
// has been done.
void CaptainSkillUpgradeTip::flushCaptainSkillInfo() {
    SkillType* type = skillType();
    if (!type) return;
    const int level = skillLevel();
    const char* name = gLanguage.getString(type->getName().c_str());
    setOutlinedText(title_, formatText("%s %s", name, UtilEx::number2Roman(level).c_str()), 2, kStrokeColor);
    setOutlinedText(description_, currentDescription(*type, level), 2, kStrokeColor);
    // update reads this flag and spends nothing once it is true.
    topLevel_ = level == type->getHighestLevel();
    if (!topLevel_) {
        setOutlinedText(nextTitle_, formatText("%s %s", name, UtilEx::number2Roman(level + 1).c_str()), 2,
                        kStrokeColor);
        setOutlinedText(nextDescription_, nextDescription(*type, level), 2, kStrokeColor);
        return;
    }
    if (maxLevel_) {
        maxLevel_->setString(gLanguage.getString("is_max_level"));
        return;
    }
    // Hidden, not removed: the finger may still be on the button, and finishHold uses
    // upgradeButton_ when the hold ends.
    for (eng::Node* n : {static_cast<eng::Node*>(nextHeading_), static_cast<eng::Node*>(nextTitle_),
                         static_cast<eng::Node*>(nextDescription_), bar_, static_cast<eng::Node*>(upgradeButton_)})
        if (n) n->setVisible(false);
    window_->setPreferredSize(eng::Size(kWindowWidth, kShortHeight));
    placeTitles();
    closeButton_->setPosition(kWindowWidth + 15, kShortHeight + 9);
    layOutTopLevel();
}

void CaptainSkillUpgradeTip::showNoDiamonTip() {
    if (noDiamonShown_ || !bar_) return;
    noDiamonShown_ = true;
    eng::Label* tip = eng::Label::create(gLanguage.getString("no_diamon"), gLanguage.getString("font_name"), 28);
    UtilEx::createStroke(tip, 2, eng::Color3B(40, 10, 10));
    // The bar is anchored at its left end, so half its width is added to reach the middle: 55 +
    // 160 = 215.
    tip->setPosition(bar_->position().x + kBarSize.width / 2, bar_->position().y);
    window_->addChild(tip, 20);
    tip->runAction(eng::Sequence::create({
        eng::EaseExponentialIn::create(eng::MoveBy::create(1.2f, eng::Vec2(0, kTipRise))),
        eng::FadeOut::create(0.3f),
        eng::CallFuncN::create(this, &CaptainSkillUpgradeTip::noDiamonTipCallBack),
    }));
}

void CaptainSkillUpgradeTip::noDiamonTipCallBack(eng::Node* tip) {
    if (tip) tip->removeFromParent();
}

void CaptainSkillUpgradeTip::flyDiamond() {
    CaptainInfo* screen = CaptainInfo::getInstance();
    // The flight starts at the diamond icon on the captain screen. If that screen is gone the
    // effect is left out; the diamond has been counted already.
    if (!screen || !screen->diamondIcon() || !fill_) return;
    eng::ParticleSystem* effect = eng::ParticleSystem::create("effects/upgrade_captain_effect.plist");
    if (!effect) return;
    effect->setScale(kEffectScale);
    const eng::Vec2 from = convertToNodeSpace(screen->diamondIcon()->convertToWorldSpaceAR(eng::Vec2(0, 0)));
    // The fill starts 14 inside the bar, so a width of 150 ends at 164.
    const float end = kFillX + std::min(kFillMax, fill_->contentSize().width);
    const eng::Vec2 to = convertToNodeSpace(bar_->convertToWorldSpace(eng::Vec2(end, kBarSize.height / 2)));
    effect->setPosition(from);
    addChild(effect, 100);
    effect->runAction(eng::Sequence::create({
        eng::EaseExponentialOut::create(eng::MoveTo::create(kEffectSeconds, to)),
        eng::RemoveSelf::create(),
    }));
}

// ---------------------------------------------------------------- leaving

void CaptainSkillUpgradeTip::touchCloseButton() {
    // Removing the window may drop its last reference while its own button handler is still
    // running; keep holds it until this method returns.
    eng::Retained<CaptainSkillUpgradeTip> keep(this);
    removeFromParent();
    playButtonSound(kButtonCloseSound);
}

void CaptainSkillUpgradeTip::onBackKey() { touchCloseButton(); }

void CaptainSkillUpgradeTip::onExit() {
    // The diamonds of a hold are spent already; the experience they bought goes with them.
    if (holding_) finishHold();
    if (CaptainInfo* screen = CaptainInfo::getInstance()) {
        // The captain screen's buttons and back key are given back here and not in
        // touchCloseButton, so they return however the window is removed.
        screen->enableAllButton(true);
        screen->setBackKeyEnabled(true);
    }
    // A newer window may have taken gTip already, and clearing it then would lose that one.
    if (gTip == this) gTip = nullptr;
    setBackKeyEnabled(false);
    eng::Layer::onExit();
}
