/*
 * Runs the captain screen: one page per captain, side by side in a single node that slides
 * sideways, with arrows, a top bar, an info box and the buy or replace buttons fixed around it.
 * The index of the shown captain is the shared state: arrows and swipes change it, then slidePages
 * loads the page, moves the node and refreshes box and buttons. A ready flag blocks further turns
 * until the slide's end callback. init lays everything out off screen and slides it in;
 * moveOutAnimation reverses that and removes the screen, and onExit undoes the registrations.
 */
#include "UI/CaptainInfo.h"

#include <cmath>
#include <cstdio>

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "GameObject/Captain.h"
#include "Language/Language.h"
#include "Model/CommonSave.h"
#include "Model/Data.h"
#include "Model/MainInterfaceManager.h"
#include "UI/ButtonSound.h"
#include "UI/CaptainSkillUpgradeTip.h"
#include "UI/CreaterEx.h"
#include "UI/IAPMaskLayer.h"
#include "UI/NormalTip.h"
#include "UI/StationCalls.h"
#include "UI/UtilEx.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

constexpr float kBackKeyDelay = 0.5f;
constexpr float kPagesInSeconds = 0.5f;
constexpr float kPageSeconds = 0.3f;
// Added to the window's width to get the distance between neighbouring pages, so no part of the
// next portrait touches the shown one.
constexpr float kPageGap = 200;
// The portrait's scene file places the bust for a root at this height, as the other
// screens that show it put it; the page itself hangs at the window's top.
constexpr float kPortraitY = 620;
constexpr float kArrowsY = 330;
// Taken off kArrowsY for windows of exactly these heights: 330 - 120 = 210 at 960 and 330 - 53 =
// 277 at 1024.
constexpr float kArrowsDrop960 = 120;
constexpr float kArrowsDrop1024 = 53;
constexpr float kArrowsFromCentre = 250;
constexpr float kArrowSeconds = 0.4f;
constexpr float kArrowDelay = 0.3f;
constexpr uint8_t kArrowDisabledOpacity = 90;
constexpr int kArrowsZ = 999;
constexpr float kTopBarHeight = 54;
// More than the bar's height of 54, so the bar starts wholly above the window, its lower edge 6
// over the top.
constexpr float kTopBarRise = 60;
constexpr float kTopBarSeconds = 0.4f;
constexpr uint8_t kTopBarOpacity = 125;
constexpr int kTopBarZ = 999;
constexpr int kInfoBoxZ = 888;
const eng::Size kInfoBoxSize(385, 590);
constexpr float kInfoBoxRight = 15;
constexpr float kInfoBoxBelowTop = 70;
constexpr float kInfoBoxDelay = 0.22f;
constexpr float kInfoBoxSeconds = 0.28f;
constexpr float kBuyButtonDelay = 0.4f;
const eng::Size kPlateSize(180, 48);
const eng::Size kBuyButtonSize(324, 61);
constexpr int kBuyMenuZ = 999;
constexpr float kOutSeconds = 0.6f;

const char* const kBonusKeys[CaptainInfo::kBonusRows] = {
    "add_all_fighter_life", "add_fighter_1_collection", "add_fighter_2_and_3_attack", "add_fighter_4_repair",
    "add_fighter_5_defense"};

CaptainInfo* gCaptainInfo = nullptr;

eng::Label* label(const std::string& text, float size, eng::Color3B color, eng::Vec2 anchor, eng::Vec2 at) {
    eng::Label* l = eng::Label::create(text, gLanguage.getString("font_name"), size);
    l->setColor(color);
    l->setAnchorPoint(anchor);
    l->setPosition(at);
    return l;
}

// One picture serves both directions, mirrored for the left arrow, and the pressed look is the
// same picture tinted. Opacity cascades so that dimming the item in censorArrowButtonStatus also
// dims the pictures inside it.
eng::MenuItemSprite* arrow(bool left, eng::MenuItem::Handler handler) {
    eng::Sprite* up = eng::Sprite::create("img/arrow_captain.png");
    eng::Sprite* down = eng::Sprite::create("img/arrow_captain.png");
    down->setColor(CreaterEx::kPressedTint);
    up->setFlipX(left);
    down->setFlipX(left);
    eng::MenuItemSprite* item = eng::MenuItemSprite::create(up, down, nullptr, std::move(handler));
    item->setCascadeOpacity(true);
    return item;
}

} // namespace

// The live instance is set only after init has succeeded, so getInstance does not return this
// screen while init runs. The pointer holds no reference of its own; onExit clears it before it
// can dangle.
CaptainInfo* CaptainInfo::initLayer() {
    auto* screen = new CaptainInfo();
    if (!screen->init()) {
        screen->release();
        return nullptr;
    }
    screen->autorelease();
    gCaptainInfo = screen;
    return screen;
}

CaptainInfo* CaptainInfo::getInstance() { return gCaptainInfo; }

// Looked up by number at each call rather than kept, so it follows shown_ without further work.
// Callers have to expect null.
Captain* CaptainInfo::shownCaptain() const { return gMainInterfaceManager.findCaptain(shown_); }

// The x of a page inside the sliding node, and with index 1 the length of one page step. With a
// window 640 wide the step is 840, so page 3 lies at 2520; a negative index gives the offset to
// the left.
float CaptainInfo::getCaptainLayerPosX(int index) {
    return (eng::Director::instance().winSize().width + kPageGap) * static_cast<float>(index);
}

// The order matters: shown_ is settled before the pages and arrows are placed by it, and arrowsY_
// before buildArrows uses it.
bool CaptainInfo::init() {
    // The back key stays off for the first half second, while the parts are still sliding in, and
    // the status bar's own handling of it is turned off at once.
    scheduleOnce(&CaptainInfo::enableBackKeyLater, kBackKeyDelay);
    stationCalls().setStatusbarBackKeyEnabled(false);
    const eng::Size win = eng::Director::instance().winSize();

    int onDuty = Captain::getCaptainOnDuty();
    // The number on duty is forced into 1 to kCaptains, since it indexes the pages: 0 becomes 1,
    // and anything above the last captain becomes the last.
    shown_ = onDuty < 1 ? 1 : onDuty > kCaptains ? kCaptains : onDuty;
    eng::log("Initial CaptainInfo, Current captain :%d", shown_);
    if (Captain* captain = shownCaptain()) captain->setCaptainOnDuty(true);

    experience_ = 0;
    needed_ = 0;
    holdCounter_ = 10;
    ready_ = true;
    productId_ = 0;
    setTouchPriority(0);
    // Swipes are only watched here; the same touch still goes on to other listeners.
    setSwallowsTouches(false);
    setTouchEnabled(true);

    pages_ = eng::Node::create();
    // The node starts one page step to the right of its resting place, and the MoveBy below brings
    // it home. At 640 wide with captain 3 it starts at -1680, so page 3 at 2520 appears at 840;
    // moving by -840 puts that page at 0.
    pages_->setPosition(getCaptainLayerPosX(1 - shown_), 0);
    addChild(pages_);
    for (int i = 1; i <= kCaptains; ++i) {
        eng::Node* placeholder = eng::Node::create();
        // The tag marks a page whose portrait has not been loaded yet. getCaptainFromCode loads it
        // when the page is first needed, so opening the screen reads one portrait and not all of
        // them.
        placeholder->setTag(kPlaceholderTag);
        placeholder->setPosition(getCaptainLayerPosX(i), win.height);
        pages_->addChild(placeholder);
        pageNodes_[i - 1] = placeholder;
    }
    pages_->runAction(eng::EaseExponentialOut::create(
        eng::MoveBy::create(kPagesInSeconds, eng::Vec2(-getCaptainLayerPosX(1), 0))));

    arrowsY_ = kArrowsY;
    if (win.height == 960) arrowsY_ -= kArrowsDrop960;
    else if (win.height == 1024) arrowsY_ -= kArrowsDrop1024;
    buildArrows();
    buildTopBar();
    buildInfoBox();

    // Until this fires, buyMenu_ and plate_ are null, which is why the other methods test them
    // before use.
    scheduleOnce(&CaptainInfo::createBuyCaptainButtonLater, kBuyButtonDelay);
    getCaptainFromCode(static_cast<unsigned>(shown_));
    flushCaptainInfo();
    // Both registrations name this object and are taken back in onExit; a new one added here needs
    // its removal there too.
    eng::NotificationCenter::instance().addObserver(this, &CaptainInfo::updateSkillLevel, "upgrade_captain_skill_level");
    PendingPurchase::instance().addObserver(this);
    return true;
}

void CaptainInfo::enableBackKeyLater(float) { setBackKeyEnabled(true); }

void CaptainInfo::buildArrows() {
    const eng::Size win = eng::Director::instance().winSize();
    leftArrow_ = arrow(true, eng::MenuItem::Handler([this](eng::MenuItem*) { touchLeftArrow(); }));
    rightArrow_ = arrow(false, eng::MenuItem::Handler([this](eng::MenuItem*) { touchRightArrow(); }));
    const float arrowWidth = leftArrow_->contentSize().width;
    // Each arrow starts one arrow width outside its edge of the window and then slides to 250 from
    // the centre: at 640 wide, to x 70 and 570.
    leftArrow_->setPosition(-arrowWidth, arrowsY_);
    rightArrow_->setPosition(win.width + arrowWidth, arrowsY_);
    arrowsMenu_ = eng::Menu::create({leftArrow_, rightArrow_});
    arrowsMenu_->setPosition(0, 0);
    addChild(arrowsMenu_, kArrowsZ);
    leftArrow_->runAction(getArrowAnimation(kArrowSeconds, eng::Vec2(win.width / 2 - kArrowsFromCentre, arrowsY_), true));
    rightArrow_->runAction(getArrowAnimation(kArrowSeconds, eng::Vec2(win.width / 2 + kArrowsFromCentre, arrowsY_), true));
    // Sets the first state of both arrows, so a screen opened on the first or last captain already
    // has the dead end dimmed.
    censorArrowButtonStatus();
}

// Coming in, the arrows wait 0.3 s before they move; going out they pass false and leave at once.
eng::FiniteAction* CaptainInfo::getArrowAnimation(float duration, eng::Vec2 to, bool delayed) {
    eng::FiniteAction* move = eng::EaseExponentialOut::create(eng::MoveTo::create(duration, to));
    if (!delayed) return move;
    return eng::Sequence::create({eng::DelayTime::create(kArrowDelay), move});
}

void CaptainInfo::buildTopBar() {
    const eng::Size win = eng::Director::instance().winSize();
    topBar_ = eng::Scale9Sprite::create("img/black.png");
    topBar_->setPreferredSize(eng::Size(win.width, kTopBarHeight));
    topBar_->setAnchorPoint(eng::Vec2(0, 1));
    topBar_->setOpacity(kTopBarOpacity);
    topBar_->setPosition(0, win.height + kTopBarRise);
    addChild(topBar_, kTopBarZ);
    topBar_->runAction(eng::EaseSineOut::create(eng::MoveTo::create(kTopBarSeconds, eng::Vec2(0, win.height))));
    diamondIcon_ = CreaterEx::createDiamonIcon(topBar_, eng::Vec2(30, kTopBarHeight / 2), false, false);
    // Set before the call so that the counter has a value to show even if nothing is written to
    // it.
    int diamonds = 0;
    gData.getDiamon(diamonds);
    diamondCounter_ = CreaterEx::createAtlasText(topBar_, std::to_string(diamonds).c_str(), eng::Vec2(0, 0.5f),
                                                 eng::Vec2(58, kTopBarHeight / 2), 0.74f, 255,
                                                 eng::Color3B(255, 255, 255), true);
}

void CaptainInfo::buildInfoBox() {
    const eng::Size win = eng::Director::instance().winSize();
    const float w = kInfoBoxSize.width, h = kInfoBoxSize.height;
    infoBox_ = eng::Scale9Sprite::create("img/captain_info_box.png");
    infoBox_->setPreferredSize(kInfoBoxSize);
    // Anchored at its top right corner, so placing it at the window's width plus its own width
    // puts its left edge exactly on the window's right edge, out of sight. At rest its right edge
    // is 15 inside the window.
    infoBox_->setAnchorPoint(eng::Vec2(1, 1));
    const eng::Vec2 rest(win.width - kInfoBoxRight, win.height - kInfoBoxBelowTop);
    infoBox_->setPosition(win.width + w, rest.y);
    addChild(infoBox_, kInfoBoxZ);
    infoBox_->runAction(eng::Sequence::create({
        eng::DelayTime::create(kInfoBoxDelay),
        eng::EaseExponentialOut::create(eng::MoveTo::create(kInfoBoxSeconds, rest)),
    }));

    eng::Scale9Sprite* strip = eng::Scale9Sprite::create("img/yellow.png");
    strip->setPreferredSize(eng::Size(390, 47));
    strip->setPosition(w / 2, h - 34);
    infoBox_->addChild(strip);
    nameLabel_ = label("", 30, eng::Color3B(40, 30, 0), eng::Vec2(0.5f, 0.5f), eng::Vec2(195, 23.5f));
    strip->addChild(nameLabel_);

    levelLabel_ = label("", 30, eng::Color3B(0, 225, 245), eng::Vec2(0, 0.5f), eng::Vec2(22, h - 86));
    infoBox_->addChild(levelLabel_);

    for (int row = 0; row < kBonusRows; ++row) {
        // Rows run downwards 39 apart from h - 128; with h = 590 the first is at 462 and the
        // second at 423.
        const float y = h - 128 - 39.0f * row;
        bonusTexts_[row] = label(gLanguage.getString(kBonusKeys[row]), 22, eng::Color3B(220, 220, 220),
                                 eng::Vec2(0, 0.5f), eng::Vec2(22, y));
        infoBox_->addChild(bonusTexts_[row]);
        bonusNumbers_[row] = label("+0", 24, eng::Color3B(100, 255, 0), eng::Vec2(1, 0.5f), eng::Vec2(w - 22, y));
        infoBox_->addChild(bonusNumbers_[row]);
    }

    const float barY = h - 340;
    eng::Scale9Sprite* under = eng::Scale9Sprite::create("img/captain_progress_under.png");
    under->setPreferredSize(eng::Size(219, 53));
    under->setAnchorPoint(eng::Vec2(0, 0.5f));
    under->setPosition(16, barY);
    infoBox_->addChild(under);
    // Kept as bar_ although it is the background; the part that shows the progress is fill_, its
    // child, and so moves along with it.
    bar_ = under;
    fill_ = eng::Scale9Sprite::create("img/captain_progress.png");
    fill_->setPreferredSize(eng::Size(10, 23));
    fill_->setAnchorPoint(eng::Vec2(0, 0.5f));
    fill_->setPosition(14, 53.0f / 2);
    under->addChild(fill_);

    eng::Scale9Sprite* buttonFace = eng::Scale9Sprite::create("img/buttons/bt_upgrade.png");
    eng::Label* caption = eng::Label::create(gLanguage.getString("hold_down_to_upgrade"),
                                             gLanguage.getString("font_name"), 24);
    upgradeButton_ = eng::ControlButton::create(caption, buttonFace);
    upgradeButton_->setTitleForState(gLanguage.getString("hold_down_to_upgrade"), eng::ControlState::Normal);
    upgradeButton_->setTitleColorForState(eng::Color3B(50, 50, 50), eng::ControlState::Normal);
    upgradeButton_->setPreferredSize(eng::Size(122, 53));
    upgradeButton_->setZoomOnTouchDown(false);
    upgradeButton_->setCascadeColor(true);
    upgradeButton_->setCascadeOpacity(true);
    upgradeButton_->setPosition(16 + 219 + 8 + 61, barY);
    // A press can end inside the button, or by dragging off, releasing outside or being cancelled.
    // The handlers below cover both groups, so that a hold cannot go on after the finger has left.
    upgradeButton_->addHandler([this](eng::Control*, eng::ControlEvent) { upgradeButtonTouchDown(); },
                               eng::ControlEvent::TouchDown);
    upgradeButton_->addHandler([this](eng::Control*, eng::ControlEvent) { upgradeButtonTouchEnd(); },
                               eng::ControlEvent::UpInside);
    upgradeButton_->addHandler([this](eng::Control*, eng::ControlEvent) { upgradeButtonTouchCancle(); },
                               eng::ControlEvent::DragExit | eng::ControlEvent::UpOutside | eng::ControlEvent::Cancel);
    infoBox_->addChild(upgradeButton_);

    skillsMenu_ = eng::Menu::create();
    skillsMenu_->setPosition(0, 0);
    infoBox_->addChild(skillsMenu_);
    // Slots are numbered from 1, the arrays from 0. With h = 590 the three buttons sit at y 180,
    // 110 and 40.
    for (int slot = 1; slot <= 3; ++slot) {
        const float y = h - 410 - 70.0f * (slot - 1);
        eng::MenuItemSprite* button = CreaterEx::createS9ItemSprite(
            "img/buttons/bt_skill.png", eng::Size(214, 56), eng::Vec2(16 + 107, y), eng::MenuItem::Handler(), "",
            eng::Color3B(40, 40, 40), 19, &skillCaptions_[slot - 1]);
        button->setCallback(eng::MenuItem::Handler([this](eng::MenuItem* item) { touchSkillButton(item); }));
        // touchSkillButton reads the slot back from this tag.
        button->setTag(slot);
        button->setCascadeOpacity(true);
        skillsMenu_->addChild(button);
        skillButtons_[slot - 1] = button;
        skillStatus_[slot - 1] = label("", 19, eng::Color3B(230, 205, 140), eng::Vec2(0, 0.5f), eng::Vec2(238, y));
        infoBox_->addChild(skillStatus_[slot - 1]);
    }
}

void CaptainInfo::createBuyCaptainButtonLater(float) { createBuyCaptainButton(); }

void CaptainInfo::createBuyCaptainButton() {
    // A second set of buttons would lie on top of the first, so the menu's existence marks the
    // work as done.
    if (buyMenu_) return;
    const eng::Size win = eng::Director::instance().winSize();
    // The plate and all three buttons are stacked on this one point, midway between the arrows and
    // at their height.
    const eng::Vec2 at(win.width / 2, arrowsY_);
    eng::Scale9Sprite* plate = eng::Scale9Sprite::create("img/black.png");
    plate->setPreferredSize(kPlateSize);
    plate->setOpacity(kTopBarOpacity);
    plate->setPosition(at);
    addChild(plate, kBuyMenuZ);
    plate_ = plate;
    plate->addChild(label(gLanguage.getString("current_captain"), 26, eng::Color3B(255, 230, 0), eng::Vec2(0.5f, 0.5f),
                          eng::Vec2(kPlateSize.width / 2, kPlateSize.height / 2)));

    replaceButton_ = CreaterEx::createS9ItemSprite("img/buttons/bt_list.png", kBuyButtonSize, at,
                                                   eng::MenuItem::Handler([this](eng::MenuItem*) { touchReplaceCaptain(); }),
                                                   gLanguage.getString("replace_captain"), eng::Color3B(230, 230, 230), 28);
    const eng::Vec2 mid(kBuyButtonSize.width / 2, kBuyButtonSize.height / 2);
    // The gem and the money button differ in how they show the price; both lead to
    // touchBuyCaptain.
    gemBuyButton_ = CreaterEx::createS9ItemSprite("img/buttons/bt_list_selected.png", kBuyButtonSize, at,
                                                  eng::MenuItem::Handler([this](eng::MenuItem*) { touchBuyCaptain(); }));
    gemBuyButton_->addChild(label(gLanguage.getString("buy"), 28, eng::Color3B(40, 40, 40), eng::Vec2(1, 0.5f),
                                  eng::Vec2(mid.x - 30, mid.y)),
                            CreaterEx::kCaptionZ);
    CreaterEx::createGemIcon(gemBuyButton_, eng::Vec2(mid.x - 5, mid.y), false, false);
    gemPrice_ = CreaterEx::createAtlasText(gemBuyButton_, "0", eng::Vec2(0, 0.5f), eng::Vec2(mid.x + 20, mid.y), 0.74f,
                                           255, eng::Color3B(255, 255, 0), true);
    moneyBuyButton_ = CreaterEx::createS9ItemSprite("img/buttons/bt_list_selected.png", kBuyButtonSize, at,
                                                    eng::MenuItem::Handler([this](eng::MenuItem*) { touchBuyCaptain(); }));
    moneyBuyButton_->addChild(label(gLanguage.getString("buy"), 28, eng::Color3B(40, 40, 40), eng::Vec2(1, 0.5f),
                                    eng::Vec2(mid.x - 20, mid.y)),
                              CreaterEx::kCaptionZ);
    moneyPrice_ = eng::Label::create("", gLanguage.getString("font_name"), 28, eng::Size(100, 40),
                                     eng::TextHAlign::Left);
    moneyPrice_->setColor(eng::Color3B(255, 255, 0));
    moneyPrice_->setAnchorPoint(eng::Vec2(0, 0.5f));
    moneyPrice_->setPosition(mid.x, mid.y);
    moneyBuyButton_->addChild(moneyPrice_, CreaterEx::kCaptionZ);

    buyMenu_ = eng::Menu::create({replaceButton_, gemBuyButton_, moneyBuyButton_});
    buyMenu_->setPosition(0, 0);
    addChild(buyMenu_, kBuyMenuZ);
    // Called last, once the plate and every button of the stack exist.
    flushButtonStatus();
}

// Captain numbers start at 1 while the array starts at 0; anything outside 1 to kCaptains gives
// null instead of reading past the array.
eng::Node* CaptainInfo::page(int captainId) const {
    if (captainId < 1 || captainId > kCaptains) return nullptr;
    return pageNodes_[captainId - 1];
}

eng::MenuItemSprite* CaptainInfo::skillButton(int slot) const {
    return slot >= 1 && slot <= 3 ? skillButtons_[slot - 1] : nullptr;
}

eng::Label* CaptainInfo::skillStatus(int slot) const { return slot >= 1 && slot <= 3 ? skillStatus_[slot - 1] : nullptr; }

eng::Label* CaptainInfo::bonusLabel(int row) const { return row >= 0 && row < kBonusRows ? bonusNumbers_[row] : nullptr; }

// Returns the captain's page and loads its portrait the first time. The tag tells the two cases
// apart, so later calls return the page at once; an unknown number returns null.
eng::Node* CaptainInfo::getCaptainFromCode(unsigned captainId) {
    eng::Node* node = page(static_cast<int>(captainId));
    if (!node || node->tag() != kPlaceholderTag) return node;
    char path[64];
    std::snprintf(path, sizeof path, "img/captains/captain_%d.ccbi", static_cast<int>(captainId));
    // Changed before the load, so a portrait that fails to load leaves an empty page and is not
    // tried again on each visit.
    node->setTag(kLoadedPageTag);
    if (eng::Node* portrait = eng::SceneReader::load(path)) {
        // The page hangs at the window's top, so the portrait is moved down to end at height 620
        // whatever the window: at 960 the offset is 620 - 960 = -340, and 960 - 340 = 620.
        portrait->setPosition(0, kPortraitY - eng::Director::instance().winSize().height);
        node->addChild(portrait);
    }
    return node;
}

// ---------------------------------------------------------------- paging

void CaptainInfo::censorArrowButtonStatus() {
    // Enabled state and opacity change together, so an arrow that cannot be used also looks that
    // way.
    auto set = [](eng::MenuItemSprite* item, bool enabled) {
        item->setEnabled(enabled);
        item->setOpacity(enabled ? 255 : kArrowDisabledOpacity);
    };
    // Besides setting the arrows, the two end cases pull shown_ back into 1 to kCaptains.
    if (shown_ <= 1) {
        shown_ = 1;
        set(leftArrow_, false);
        set(rightArrow_, true);
    } else if (shown_ >= kCaptains) {
        shown_ = kCaptains;
        set(leftArrow_, true);
        set(rightArrow_, false);
    } else {
        set(leftArrow_, true);
        set(rightArrow_, true);
    }
}

// Expects shown_ to hold the new captain already; by is the matching shift of the page node.
// Everything that depends on the captain is refreshed at the start of the slide, not at its end.
void CaptainInfo::slidePages(float by) {
    // Stays false until captainLayerAnimationEnd. Swipes call the same touch methods as the
    // arrows, so disabling the arrow menu alone would not stop a second turn during the slide.
    ready_ = false;
    censorArrowButtonStatus();
    // The target may have been hidden at the end of an earlier slide, or never loaded, so it is
    // loaded and shown before it starts to move into view.
    if (eng::Node* shownPage = getCaptainFromCode(static_cast<unsigned>(shown_))) shownPage->setVisible(true);
    pages_->stopAllActions();
    pages_->runAction(eng::Sequence::create({
        eng::EaseExponentialOut::create(eng::MoveBy::create(kPageSeconds, eng::Vec2(by, 0))),
        eng::CallFunc::create(this, &CaptainInfo::captainLayerAnimationEnd),
    }));
    arrowsMenu_->setEnabled(false);
    flushCaptainInfo();
    flushButtonStatus();
    playButtonSound();
}

void CaptainInfo::touchRightArrow() {
    if (!ready_ || shown_ >= kCaptains) return;
    ++shown_;
    // The next captain lies to the right, so the whole node moves left by one step.
    slidePages(-getCaptainLayerPosX(1));
}

void CaptainInfo::touchLeftArrow() {
    if (!ready_ || shown_ <= 1) return;
    --shown_;
    slidePages(getCaptainLayerPosX(1));
}

// Hides the loaded pages that have slid out of view. Placeholders are passed over, as they have no
// portrait to hide, and only now are further turns let through.
void CaptainInfo::captainLayerAnimationEnd() {
    for (int i = 1; i <= kCaptains; ++i)
        if (pageNodes_[i - 1]->tag() == kLoadedPageTag) pageNodes_[i - 1]->setVisible(i == shown_);
    arrowsMenu_->setEnabled(true);
    ready_ = true;
}

bool CaptainInfo::onTouchBegan(eng::Touch* touch) {
    // Refusing the touch here means that its end is not reported either, so touchStart_ is set for
    // every swipe that is measured.
    if (touch->location().y <= kTouchFloor) return false;
    touchStart_ = touch->location();
    return true;
}

void CaptainInfo::onTouchEnded(eng::Touch* touch) {
    // Start minus end, so a finger moving left gives a positive value: from 400 to 250 is 150. If
    // that exceeds kSwipeDistance it turns to the next captain, as the right arrow does.
    const float dx = touchStart_.x - touch->location().x;
    if (std::fabs(dx) <= kSwipeDistance) return;
    // The arrows' own enabled state, not the menu's, tells whether there is a captain on that
    // side.
    if (dx < 0 && leftArrow_->isEnabled()) touchLeftArrow();
    else if (dx > 0 && rightArrow_->isEnabled()) touchRightArrow();
}

// A touch taken away by the system can still count as a swipe, measured against a distance of its
// own.
void CaptainInfo::onTouchCancelled(eng::Touch* touch) {
    const float dx = touchStart_.x - touch->location().x;
    if (std::fabs(dx) <= kCancelledSwipeDistance) return;
    if (dx < 0 && leftArrow_->isEnabled()) touchLeftArrow();
    else if (dx > 0 && rightArrow_->isEnabled()) touchRightArrow();
}

// ---------------------------------------------------------------- buttons

void CaptainInfo::setDimonNumber(int n) {
    // Changes only the number shown; the amount itself lives in gData.
    if (diamondCounter_) diamondCounter_->setString(std::to_string(n));
}

// The one switch for the screen's swipes, its menus and the station's menus around it, used when a
// window opens above and when it closes.
void CaptainInfo::enableAllButton(bool enabled) {
    setTouchEnabled(enabled);
    // When turned on, the upgrade button is not simply enabled here; flushButtonStatus is left to
    // deal with the buttons by the captain's state.
    if (enabled) {
        flushButtonStatus();
    } else if (!holding_) {
        // The held button stays live: its release is what ends the hold.
        upgradeButton_->setEnabled(false);
    }
    // Still null if a window opens before the delayed buttons have been made.
    if (buyMenu_) buyMenu_->setEnabled(enabled);
    arrowsMenu_->setEnabled(enabled);
    skillsMenu_->setEnabled(enabled);
    stationCalls().enabledAllMenu(enabled);
}

void CaptainInfo::enableMyButton() { enableAllButton(true); }

// Opens the upgrade window for the shown captain and the tapped slot. The window is added to the
// running scene and not to this layer, so it can lie above the other layers as well.
void CaptainInfo::touchSkillButton(eng::Node* button) {
    const int slot = button->tag();
    eng::log("Touch Button %d", slot);
    eng::Scene* scene = eng::Director::instance().runningScene();
    if (CaptainSkillUpgradeTip* tip = CaptainSkillUpgradeTip::initLayer(shown_, slot)) {
        if (scene) scene->addChild(tip, kSkillWindowZ);
    }
    // The back key is a switch of its own, apart from the buttons handled by enableAllButton.
    setBackKeyEnabled(false);
    enableAllButton(false);
    // A press on the upgrade button may still be down when a second finger taps a skill; the hold
    // must not run on beneath the window.
    if (holding_) finishHold();
    playButtonSound();
}

// Puts the shown captain on duty. The manager's number, the captain's own flag and the head shown
// by the station are all changed before the event goes out, so listeners find them in agreement.
void CaptainInfo::touchReplaceCaptain() {
    eng::log("Replace Captain Code: %d", shown_);
    Captain* captain = shownCaptain();
    if (!captain) return;
    gMainInterfaceManager.captainOnDutyId = shown_;
    captain->setCaptainOnDuty(true);
    stationCalls().replaceCaptainHead(shown_);
    // Listeners get the captain's number and then the level index. The array is on the stack and
    // lives only during this call, so a listener that wants the values later has to copy them.
    const int data[2] = {shown_, captain->getCaptainCurrentLevelIndex()};
    gEventDispatcher.dispatchEvent(kEventCapUpgrade, data);
    flushButtonStatus();
}

// The value goes straight to the common save and nothing is kept here, so it does not depend on
// this screen being open.
void CaptainInfo::setCaptainSkillTip(int captainId, int skill, int value) {
    gCommonSave.setSkillTip(captainId, skill, value);
}

int CaptainInfo::getCaptainSkillTip(int captainId, int skill) { return gCommonSave.getSkillTip(captainId, skill); }

// The notification's object is ignored; the info is read afresh for whichever captain is shown.
void CaptainInfo::updateSkillLevel(eng::Object*) { flushCaptainInfo(); }

void CaptainInfo::onPayCodeListRead(void*, eng::HttpResponse*) {}

// ---------------------------------------------------------------- leaving

void CaptainInfo::onBackKey() {
    // Each press undoes one thing, the innermost first: the money question, which is a child of
    // this layer, then the gem question, which hangs in the scene, and only with neither open does
    // it leave the screen.
    if (eng::Node* confirm = getChildByTag(kMoneyConfirmTag)) {
        confirm->removeFromParent();
        return;
    }
    eng::Scene* scene = eng::Director::instance().runningScene();
    if (scene) {
        // Its cancel brings the buttons back.
        if (auto* confirm = dynamic_cast<NormalTip*>(scene->getChildByTag(kGemConfirmTag))) {
            confirm->touchClose();
            return;
        }
    }
    // A purchase waiting for the host ends only with its answer.
    if (IAPMaskLayer::getInstance()) return;
    stationCalls().touchBack();
}

void CaptainInfo::moveOutAnimation() {
    // A hold still running is closed before the parts start to leave.
    if (holding_) finishHold();
    const eng::Size win = eng::Director::instance().winSize();
    pages_->stopAllActions();
    // The page slide takes 0.6 s, longer than the 0.4 s of the arrows and top bar or the 0.28 s of
    // the info box, so removing the screen at its end cuts none of them short. Lengthening another
    // one past 0.6 s would.
    pages_->runAction(eng::Sequence::create({
        eng::EaseExponentialOut::create(
            eng::MoveBy::create(kOutSeconds, eng::Vec2(-0.8f * getCaptainLayerPosX(1), 0))),
        eng::CallFunc::create(eng::Callback<>([this] { removeFromParent(); }, this)),
    }));
    const float arrowWidth = leftArrow_->contentSize().width;
    // An entrance that has not finished would otherwise keep pulling the arrows back in.
    leftArrow_->stopAllActions();
    rightArrow_->stopAllActions();
    leftArrow_->runAction(getArrowAnimation(kArrowSeconds, eng::Vec2(-arrowWidth, arrowsY_), false));
    rightArrow_->runAction(getArrowAnimation(kArrowSeconds, eng::Vec2(win.width + arrowWidth, arrowsY_), false));
    topBar_->stopAllActions();
    // Moves up by 80, more than the bar's height of 54, so it clears the window.
    topBar_->runAction(eng::EaseSineOut::create(eng::MoveBy::create(kTopBarSeconds, eng::Vec2(0, 80))));
    infoBox_->stopAllActions();
    infoBox_->runAction(eng::EaseExponentialOut::create(
        eng::MoveTo::create(kInfoBoxSeconds, eng::Vec2(win.width + kInfoBoxSize.width, infoBox_->position().y))));
    // Both are hidden at once instead of sliding, and both are null if the screen is left within
    // its first 0.4 s.
    if (plate_) plate_->setVisible(false);
    if (buyMenu_) buyMenu_->setVisible(false);
}

void CaptainInfo::onExit() {
    if (holding_) finishHold();
    // Another screen may have become the live instance meanwhile; its pointer must not be wiped by
    // this one leaving.
    if (gCaptainInfo == this) gCaptainInfo = nullptr;
    eng::NotificationCenter::instance().removeObserver(this, "upgrade_captain_skill_level");
    setBackKeyEnabled(false);
    PendingPurchase::instance().removeObserver(this);
    // The request was never sent: nothing will end the wait.
    if (maskAwaitingPurchase_) {
        // Only a mask this screen is still waiting on is taken down; with the flag unset, a
        // purchase already under way keeps its mask.
        maskAwaitingPurchase_ = false;
        IAPMaskLayer::destroyInstance();
    }
    // The base class goes last, after the screen's own hold, observers and mask have been dealt
    // with.
    eng::Layer::onExit();
}
