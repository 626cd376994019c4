/*
 * Builds a seven-item carousel and turns its touches and resting places into panel changes. Panel
 * p's button is item p + 1, because item 1 is an arrow, while resting place p is the one that puts
 * that button in the middle of the window. Taps on buttons and arrows ask the carousel to move;
 * when it settles, listMoveFinishedCallBack tints the row and tells the status bar which panel to
 * load. Sliding the whole list in or out goes through setListEnabled, which takes the carousel's
 * touch registration as the record of whether input is on.
 */
#include "UI/MainButtonList.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Language/Language.h"
#include "UI/ButtonSound.h"
#include "UI/ListLayer.h"
#include "UI/StationBadges.h"
#include "UI/StationPanel.h"
#include "UI/Statusbar.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/ControlButton.h"

namespace {

// Set by initLayer and cleared by onExit or the destructor, whichever comes first, and then only
// if it still names that same object.
MainButtonList* gInstance = nullptr;

struct PanelPictures {
    const char* button;
    const char* name;   // %d: the language code
};
// The order is the panel order: init adds the buttons in this sequence and namePicture reads entry
// panel - 1.
const PanelPictures kPictures[] = {
    {"img/icons/main_icon_plain.png", "img/image_text/main_button_plain_info_%d.png"},
    {"img/icons/main_icon_map.png", "img/image_text/main_button_map_%d.png"},
    {"img/icons/main_icon_collection.png", "img/image_text/main_button_collection_%d.png"},
    {"img/icons/main_icon_achievement.png", "img/image_text/main_button_achievement_%d.png"},
    {"img/icons/main_icon_option.png", "img/image_text/main_button_option_%d.png"},
};

const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kUnselected(30, 180, 210);
const eng::Color3B kPressed(50, 100, 150);
constexpr float kTintSeconds = 0.14f;
constexpr float kMoveSeconds = 0.5f;
// Doubles as the serial of the right arrow in arrowButton, so it must match the number of items
// that init pushes.
constexpr int kItemCount = 7;   // arrow, five panels, arrow

// The panel must be 1 to 5, since it indexes kPictures directly.
std::string namePicture(int panel, int languageCode) {
    char path[96];
    std::snprintf(path, sizeof path, kPictures[panel - 1].name, languageCode);
    return path;
}

eng::ControlButton* makeButton(const char* picture, eng::Size size) {
    eng::Scale9Sprite* background = eng::Scale9Sprite::create(picture);
    eng::ControlButton* button = eng::ControlButton::create(background);
    button->setPreferredSize(size);
    button->setZoomOnTouchDown(false);
    return button;
}

// The panel of a carousel button: item p + 1 is panel p's button.
int panelOf(const eng::Node* button) { return button ? button->tag() - 1 : 0; }

void tint(eng::ControlButton* button, eng::Color3B to) {
    if (eng::Scale9Sprite* background = button ? button->backgroundForState(eng::ControlState::Normal) : nullptr)
        background->runAction(eng::TintTo::create(kTintSeconds, to));
}

} // namespace

MainButtonList* MainButtonList::initLayer() {
    auto* list = new MainButtonList();
    if (!list->init()) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    // Assigned only after init succeeds, so a failed build leaves the earlier pointer as it was.
    gInstance = list;
    return list;
}

MainButtonList* MainButtonList::getInstance() { return gInstance; }

MainButtonList::~MainButtonList() {
    // A newer list may have taken over the pointer already, and the old one must not wipe it on
    // its way out.
    if (gInstance == this) gInstance = nullptr;
}

bool MainButtonList::init() {
    const eng::Size win = eng::Director::instance().winSize();
    smallWindow_ = win.height == 960;

    std::vector<eng::Node*> items;
    eng::ControlButton* left = makeButton("img/arrow_captain.png", eng::Size(100, 100));
    // One picture serves both arrows; the negative x scale mirrors it for this side.
    left->backgroundForState(eng::ControlState::Normal)->setScale(-1.2f, 1.2f);
    left->addTarget(this, &MainButtonList::touchLeftButton, eng::ControlEvent::UpInside);
    items.push_back(left);
    for (const PanelPictures& p : kPictures) {
        eng::ControlButton* button = makeButton(p.button, eng::Size(200, 200));
        // Touch down darkens the button; release, drag exit and cancel each retint the row, so a
        // press that slides off does not leave the button dark.
        button->addTarget(this, &MainButtonList::mainButtonTouchDown, eng::ControlEvent::TouchDown);
        button->addTarget(this, &MainButtonList::mainButtonTouchEnd, eng::ControlEvent::UpInside);
        button->addTarget(this, &MainButtonList::mainButtonTouchCancle, eng::ControlEvent::DragExit);
        button->addTarget(this, &MainButtonList::mainButtonTouchUpOutSide, eng::ControlEvent::Cancel);
        button->addTarget(this, &MainButtonList::mainButtonTouchCancleOther, eng::ControlEvent::Cancel);
        items.push_back(button);
    }
    eng::ControlButton* right = makeButton("img/arrow_captain.png", eng::Size(100, 100));
    right->backgroundForState(eng::ControlState::Normal)->setScale(1.2f);
    right->addTarget(this, &MainButtonList::touchRightButton, eng::ControlEvent::UpInside);
    items.push_back(right);

    const float spacing = smallWindow_ ? 230 : 200;
    const float touchHeight = smallWindow_ ? 150 : 270;
    // The first item starts one spacing left of the window's centre, so at resting place 1 it is
    // item 2, panel 1's button, that stands in the middle. At place 5 it is item 6, the last panel
    // button.
    carousel_ = ListLayer::initLayer(items, eng::Vec2(win.width * 0.5f - spacing, 90), spacing, 0, touchHeight, 768, 0,
                                     this, &MainButtonList::listMoveFinishedCallBack);
    if (!carousel_) return false;
    addChild(carousel_);
    // Only the five panel buttons are resting places.
    carousel_->setSnappingLimit(carousel_->getSnappingLimit() - 2);
    // The list starts with touches registered, which is the enabled state setListEnabled compares
    // against.
    carousel_->registerTargetDelegate(0);
    carousel_->setVisibleRange(-300, 900);
    // A panel number can be passed as the serial here because resting place p centres panel p.
    carousel_->moveToItem(kPanelMap, false);
    // Scaled about the window's centre, so that the row stays at the bottom of the screen.
    carousel_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // Together with the scale, neighbouring buttons end up 230 x 0.8 = 184 units apart in the
    // small window and 200 x 1.1 = 220 in the others.
    if (smallWindow_) {
        carousel_->setPositionY(carousel_->position().y - 105);
        carousel_->setScale(0.8f);
    } else {
        carousel_->setPositionY(carousel_->position().y + 80);
        carousel_->setScale(1.1f);
    }

    // These three calls find their buttons through carousel_, so they have to follow its creation.
    // The name sprites that flushButtonName adds are the ones changeLanguage later updates.
    censorNewCollection();
    censorNewAchievement();
    flushButtonName(gLanguage.getLanCode() == kLangZh ? 1 : 0);
    return true;
}

// Only initLayer sets the instance pointer, so a list that is put back on stage after this does
// not become the live instance again.
void MainButtonList::onExit() {
    if (gInstance == this) gInstance = nullptr;
    Layer::onExit();
}

eng::ControlButton* MainButtonList::panelButton(int panel) const {
    // Without the range check, panel 0 would return the left arrow and panel 6 the right one.
    if (!carousel_ || panel < kFirstStationPanel || panel > kLastStationPanel) return nullptr;
    return dynamic_cast<eng::ControlButton*>(carousel_->getItemFromSerial(static_cast<unsigned>(panel + 1)));
}

eng::ControlButton* MainButtonList::arrowButton(bool mirrored) const {
    if (!carousel_) return nullptr;
    return dynamic_cast<eng::ControlButton*>(carousel_->getItemFromSerial(mirrored ? 1 : kItemCount));
}

// Clamping makes the arrows stop at the ends: from place 5 a step up asks for 6 and gets 5, and
// from place 1 a step down asks for 0 and gets 1.
unsigned MainButtonList::restingPlace(int serial) {
    return static_cast<unsigned>(std::clamp(serial, kFirstStationPanel, kLastStationPanel));
}

// Input goes off before the slide and stays off while the list is down. Stopping the running
// actions also drops an unfinished moveToUp together with its pending onMoveFinished, which would
// otherwise switch input back on for a lowered list.
void MainButtonList::moveToDown() {
    setListEnabled(false);
    stopAllActions();
    runAction(eng::EaseExponentialOut::create(eng::MoveTo::create(kMoveSeconds, eng::Vec2(position().x, kDownY))));
}

void MainButtonList::moveToUp() {
    setListEnabled(false);
    stopAllActions();
    // Input returns only when the slide has ended, through the call at the end of the sequence.
    runAction(eng::Sequence::create({
        eng::EaseExponentialOut::create(eng::MoveTo::create(kMoveSeconds, eng::Vec2(position().x, 0))),
        eng::CallFunc::create(this, &MainButtonList::onMoveFinished),
    }));
}

void MainButtonList::onMoveFinished() { setListEnabled(true); }

void MainButtonList::setListEnabled(bool enabled) {
    // A call that matches the current registration returns before the buttons are touched, so it
    // does not undo a separate setAllButtonEnabled. The arrows are not covered here;
    // setArrowButtonEnabled handles them.
    if (!carousel_ || carousel_->getHasTargetDelegate() == enabled) return;
    if (enabled) carousel_->registerTargetDelegate(0);
    else carousel_->removeTargetDelegate();
    setAllButtonEnabled(enabled);
}

void MainButtonList::setAllButtonEnabled(bool enabled) {
    for (int p = kFirstStationPanel; p <= kLastStationPanel; ++p)
        if (eng::ControlButton* button = panelButton(p)) button->setEnabled(enabled);
}

void MainButtonList::setArrowButtonEnabled(bool enabled) {
    for (bool mirrored : {true, false})
        if (eng::ControlButton* arrow = arrowButton(mirrored)) arrow->setEnabled(enabled);
}

// A number outside 1 to 5, such as the 0 that panelOf gives for a null sender, turns all five
// buttons to the unselected colour.
void MainButtonList::tintButtonToWhite(int panel) {
    for (int p = kFirstStationPanel; p <= kLastStationPanel; ++p) {
        eng::ControlButton* button = panelButton(p);
        eng::Scale9Sprite* background = button ? button->backgroundForState(eng::ControlState::Normal) : nullptr;
        if (!background) continue;
        const eng::Color3B to = p == panel ? kWhite : kUnselected;
        // Red alone tells the three tints apart (255 white, 30 unselected, 50 pressed), so a
        // button already in its colour gets no new action.
        if (background->color().r != to.r) background->runAction(eng::TintTo::create(kTintSeconds, to));
    }
}

void MainButtonList::listMoveFinishedCallBack(eng::Node*, void* item) {
    // The carousel names the resting place by the item at the first item's place; its
    // number is the resting place, which is the number of the panel now in the middle.
    const auto* resting = static_cast<eng::Node*>(item);
    const int panel = resting ? resting->tag() : 0;
    tintButtonToWhite(panel);
    eng::log("LoadUI-%d", panel);
    // Without a status bar the row is still tinted, but no panel is loaded.
    if (Statusbar* statusbar = Statusbar::getInstance()) statusbar->loadingUI(panel);
}

void MainButtonList::mainButtonTouchDown(eng::Control* sender, eng::ControlEvent) {
    tint(dynamic_cast<eng::ControlButton*>(sender), kPressed);
}

void MainButtonList::mainButtonTouchEnd(eng::Control* sender, eng::ControlEvent) {
    const int panel = panelOf(sender);
    // The button only starts the glide; loading the panel is left to listMoveFinishedCallBack, so
    // a tap and a fling end in the same place.
    if (carousel_ && carousel_->getLastSwipeLength() < kSwipeTapLimit) {
        playButtonSound();
        carousel_->moveToItem(restingPlace(panel), true);
    }
    // Runs after a swipe too, to take off the pressed tint; the tints are set again for whichever
    // panel the carousel comes to rest on.
    tintButtonToWhite(panel);
}

void MainButtonList::mainButtonTouchCancle(eng::Control* sender, eng::ControlEvent) { tintButtonToWhite(panelOf(sender)); }

void MainButtonList::mainButtonTouchUpOutSide(eng::Control* sender, eng::ControlEvent) {
    tintButtonToWhite(panelOf(sender));
}

void MainButtonList::mainButtonTouchCancleOther(eng::Control* sender, eng::ControlEvent) {
    tintButtonToWhite(panelOf(sender));
}

void MainButtonList::touchLeftButton(eng::Control*, eng::ControlEvent) {
    if (!carousel_ || carousel_->getLastSwipeLength() >= kSwipeTapLimit) return;
    playButtonSound();
    // The serial goes up, which shifts the row to the left. This arrow stands beside panel 1's
    // button, where there is no lower place to go to.
    carousel_->moveToItem(restingPlace(static_cast<int>(carousel_->getCurrentSerial()) + 1), true);
}

void MainButtonList::touchRightButton(eng::Control*, eng::ControlEvent) {
    if (!carousel_ || carousel_->getLastSwipeLength() >= kSwipeTapLimit) return;
    playButtonSound();
    // The opposite case: this arrow stands past the last panel button, so it steps down, for
    // example from place 5 to 4.
    carousel_->moveToItem(restingPlace(static_cast<int>(carousel_->getCurrentSerial()) - 1), true);
}

void MainButtonList::flushButtonName(int languageCode) {
    for (int p = kFirstStationPanel; p <= kLastStationPanel; ++p) {
        eng::ControlButton* button = panelButton(p);
        if (!button) continue;
        // Removing the old name first keeps repeated calls from stacking several names on one
        // button.
        button->removeChildByTag(kNameTag);
        eng::Sprite* name = eng::Sprite::create(namePicture(p, languageCode));
        const eng::Size s = button->contentSize();
        eng::Vec2 at(s.width * 0.5f, s.height + 15);
        // The name's centre ends up 20 units below the button's top edge in the small window (15 -
        // 35) and 25 above it otherwise (15 + 10).
        if (smallWindow_) {
            at.y -= 35;
        } else {
            name->setScale(1.18f);
            at.y += 10;
        }
        name->setPosition(at);
        button->addChild(name, 99, kNameTag);
    }
}

void MainButtonList::changeLanguage() {
    const int code = gLanguage.getLanCode() == kLangZh ? 1 : 0;
    for (int p = kFirstStationPanel; p <= kLastStationPanel; ++p) {
        eng::ControlButton* button = panelButton(p);
        auto* name = button ? button->getChildByTagAs<eng::Sprite>(kNameTag) : nullptr;
        if (!name) continue;
        eng::Sprite* fresh = eng::Sprite::create(namePicture(p, code));
        // The existing sprite keeps its position and scale and only borrows the picture of a
        // temporary one. Texture and rectangle change together because the rectangle describes the
        // area used within that texture.
        name->setTexture(fresh->texture());
        name->setTextureRect(fresh->textureRect());
    }
}

void MainButtonList::censorNewCollection() {
    eng::ControlButton* button = panelButton(kPanelCollection);
    if (!button) return;
    if (StationBadges::hasCompleteCollectionSet()) {
        // The tag lookup makes repeated calls harmless: a badge already there is left alone
        // instead of being covered by a second one.
        if (button->getChildByTag(kCollectionBadgeTag)) return;
        eng::Sprite* badge = eng::Sprite::create("img/icons/icon_new.png");
        const eng::Size s = button->contentSize();
        badge->setPosition(s.width / 2, s.height / 2);
        button->addChild(badge, 0, kCollectionBadgeTag);
    } else {
        button->removeChildByTag(kCollectionBadgeTag);
    }
}

void MainButtonList::censorNewAchievement() {
    eng::ControlButton* button = panelButton(kPanelAchievement);
    if (!button) return;
    // Keep leaves the badge as it stands, shown or not, unlike the collection check, which always
    // settles it one way or the other.
    switch (StationBadges::checkAchievements()) {
    case StationBadges::Achievements::Remove: button->removeChildByTag(kAchievementBadgeTag); break;
    case StationBadges::Achievements::Show:
        if (!button->getChildByTag(kAchievementBadgeTag)) {
            eng::Sprite* badge = eng::Sprite::create("img/icons/icon_new.png");
            const eng::Size s = button->contentSize();
            badge->setPosition(s.width / 2, s.height / 2);
            button->addChild(badge, 0, kAchievementBadgeTag);
        }
        break;
    case StationBadges::Achievements::Keep: break;
    }
}
