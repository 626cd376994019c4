/*
 * Shows a list of reward rows one page at a time, with a sliding title bar, two arrows, claim
 * buttons and kinetic scrolling. A page turn runs through a fixed chain: turnPage,
 * startLoadingList, listLoading, listLoadingAnimation and listAnimationEnd, each of which starts
 * the next. Meanwhile list_ is still the old page and nextList_ the new one, and paging_ blocks
 * scrolling and claims until the two are swapped. Rows come from showList, whose returned count
 * sets how far the list may scroll. The list and its claim buttons see the same touches, so tap_
 * records whether the last touch was a tap or a drag.
 */
#include "UI/PagedRewardList.h"

#include <algorithm>

#include "Language/Language.h"
#include "UI/ButtonSound.h"
#include "UI/CreaterEx.h"
#include "UI/UtilEx.h"
#include "UI/WidgetCreator.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/ColorLayer.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

constexpr const char* kListSound = "Sounds/sound_stage_list.mp3";
const eng::Vec2 kPageAreaAt(0, -684);
const eng::Size kPageArea(624, 704);
constexpr uint8_t kBackgroundOpacity = 125;
constexpr float kSlideSeconds = 0.3f;
// Slightly shorter than the new list's slide, so the old list has reached its end position before
// listAnimationEnd removes it.
constexpr float kOldListSlideSeconds = 0.29f;
constexpr float kTitleSlideSeconds = 0.4f;
const eng::Size kTitleBar(600, 90);
const eng::Vec2 kTitleBarAt(312, -674);
const eng::Color3B kTitleColor(255, 235, 0);
const eng::Color3B kPageNameColor(0, 255, 255);
const eng::Color3B kTitleOutline(0, 40, 55);
constexpr float kTitleRaise = 22, kPageNameDrop = 18;
constexpr float kArrowLeftOfCentre = 104, kArrowRightOfBar = 60;
constexpr float kArrowIconX = 105;
constexpr uint8_t kArrowOn = 255, kArrowOff = 100;
// Paging: the overlay after 0.04 s, the new rows 0.05 s later, the slide 0.1 s after that.
constexpr float kOverlayDelay = 0.04f, kBuildDelay = 0.05f, kSlideDelay = 0.1f;
constexpr uint8_t kOverlayOpacity = 155, kOverlayStripOpacity = 180;
const eng::Size kOverlayStrip(624, 80);
constexpr float kOverlayStripRaise = 30;
constexpr float kTopTouchMargin = 140;       // below the window's top
constexpr float kClaimTouchAboveBottom = 810;  // a claim's touch began above (height - this)
const eng::Size kRow(518, 140);
constexpr float kFirstRowY = 73;
const eng::Size kRowTitle(511, 44);
constexpr float kRowTitleBelowTop = 10;
const eng::Size kClaimButton(158, 51);
constexpr float kClaimRight = 25, kClaimY = 22;
const eng::Color3B kClaimText(50, 50, 50), kDisabledClaimText(90, 90, 90);
constexpr float kOutlineWidth = 2.4f;
constexpr int kClaimCaptionZ = 10;

const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kPressedTint(155, 155, 155);

float winHeight() { return eng::Director::instance().winSize().height; }

} // namespace

bool PagedRewardList::chinese() { return gLanguage.getLanCode() == kLangZh; }

// The label comes back without a parent, so the caller must add it. Text set later needs
// createStroke again, as listLoadingAnimation does for the page name.
eng::Label* PagedRewardList::outlinedLabel(const std::string& text, float size, eng::Color3B color,
                                           eng::Color3B outline, eng::Size box, eng::TextHAlign hAlign) {
    eng::Label* label = eng::Label::create(text, gLanguage.getString("font_name"), size, box, hAlign,
                                           eng::TextVAlign::Center);
    label->setColor(color);
    UtilEx::createStroke(label, kOutlineWidth, outline);
    return label;
}

// Builds the first page and the title bar, then starts listening for touches. Returns false only
// when the base class fails; an empty list is still a valid one.
bool PagedRewardList::initList(const char* titleKey, int pageCount, int firstPage) {
    if (!CropLayer::init()) return false;
    lowerTouchBound_ = doubleFrame ? layoutShift / 2 : layoutShift;
    touchEnabled_ = true;
    tap_ = true;
    scroll_.stop();
    pageCount_ = std::max(0, pageCount);
    // Pages count from 1. With 5 pages, a first page of 9 becomes 5 and 0 becomes 1. With no pages
    // the result is still 1, and both arrows end up disabled.
    page_ = std::max(1, std::min(firstPage, pageCount_));

    background_ = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 0), kPageArea.width, kPageArea.height);
    background_->setPosition(kPageAreaAt);
    addChild(background_, -1);
    background_->runAction(eng::FadeTo::create(kSlideSeconds, kBackgroundOpacity));

    list_ = eng::Layer::create();
    list_->setPosition(kPageWidth, 0);
    getPageContainer()->addChild(list_, kListZ);
    list_->runAction(eng::EaseExponentialOut::create(eng::MoveTo::create(kSlideSeconds, eng::Vec2(0, 0))));
    listPage_ = page_;
    // The row count has to be known before maxPosY is asked for the scroll limit below.
    rowCount_ = showList(list_, page_);
    scroll_.setList(list_);
    scroll_.setMaxY(maxPosY());

    eng::Scale9Sprite* bar = eng::Scale9Sprite::create("img/blue_stroke.png");
    bar->setPreferredSize(kTitleBar);
    bar->setAnchorPoint(eng::Vec2(0.5f, 0));
    // Starts one bar height below its place, at y -764, and rises to -674.
    bar->setPosition(kTitleBarAt.x, kTitleBarAt.y - kTitleBar.height);
    addChild(bar, kTitleBarZ);
    bar->runAction(eng::EaseExponentialOut::create(eng::MoveTo::create(kTitleSlideSeconds, kTitleBarAt)));
    titleBar_ = bar;
    eng::Label* title = outlinedLabel(gLanguage.getString(titleKey), 30, kTitleColor, kTitleOutline,
                                      eng::Size(320, 50));
    title->setPosition(kTitleBar.width / 2, kTitleBar.height / 2 + kTitleRaise);
    bar->addChild(title);
    pageName_ = outlinedLabel(gLanguage.getString(pageNameKey(page_).c_str()), 26, kPageNameColor, kTitleOutline);
    pageName_->setPosition(kTitleBar.width / 2, kTitleBar.height / 2 - kPageNameDrop);
    bar->addChild(pageName_);

    leftArrow_ = CreaterEx::createItemSprite("img/buttons/bt_below.png",
                                             eng::Vec2(kTitleBar.width / 2 - kArrowLeftOfCentre, kTitleBar.height),
                                             this, &PagedRewardList::onLeftArrow);
    leftArrow_->setAnchorPoint(eng::Vec2(0, 1));
    // The same picture serves both arrows, flipped for the left one. Its icon is a child, so it
    // flips along with it and needs no position of its own.
    leftArrow_->setScaleX(-1);
    rightArrow_ = CreaterEx::createItemSprite("img/buttons/bt_below.png",
                                              eng::Vec2(kTitleBar.width + kArrowRightOfBar, kTitleBar.height), this,
                                              &PagedRewardList::onRightArrow);
    rightArrow_->setAnchorPoint(eng::Vec2(1, 1));
    for (eng::MenuItemSprite* arrow : {leftArrow_, rightArrow_}) {
        eng::Sprite* icon = eng::Sprite::create("img/arrow_captain.png");
        icon->setPosition(kArrowIconX, arrow->contentSize().height / 2 + 1);
        icon->setScale(0.8f, 0.5f);
        arrow->addChild(icon, 1, kArrowIconTag);
    }
    eng::Menu* arrows = eng::Menu::create({leftArrow_, rightArrow_});
    arrows->setPosition(0, 0);
    bar->addChild(arrows);

    scheduleUpdate();
    // The update runs only while the list moves by itself. releaseList resumes it, and update
    // pauses it again when the motion ends.
    setUpdatePaused(true);
    setTouchPriority(0);
    // The touch must also get through to the claim button under the finger, so the list does not
    // keep it. This is why claims have to be checked with claimAllowed.
    setSwallowsTouches(false);
    setTouchEnabled(true);
    censorArrowButtonState();
    return true;
}

void PagedRewardList::onExit() {
    unscheduleUpdate();
    setTouchEnabled(false);
    CropLayer::onExit();
}

// kVisibleRows is subtracted as a length, not as a number of rows. A list shorter than that, or an
// empty one, gives 0 and so has nothing to scroll.
float PagedRewardList::maxPosY() const { return std::max(0.0f, kRowPitch * static_cast<float>(rowCount_) - kVisibleRows); }

// touchEnabled_ gates list touches, the pressed tint and claims alike, so this call makes the rows
// respond again if it had been cleared.
void PagedRewardList::finishRows() {
    removeChildByTag(kStaleTag);
    touchEnabled_ = true;
    playButtonSound(kListSound);
}

// --- Rows ---

eng::Scale9Sprite* PagedRewardList::addRowBackground(eng::Node* layer, int row, int tag) {
    eng::Scale9Sprite* background = eng::Scale9Sprite::create("img/buttons/bt_list.png");
    background->setPreferredSize(kRow);
    // Row 0 is centred at y 73 and each further row lies one pitch lower, so a list grows
    // downwards from the layer's origin.
    background->setPosition(kPageWidth / 2 + 2, kFirstRowY - kRowPitch * static_cast<float>(row));
    layer->addChild(background, 0, tag);
    return background;
}

eng::Scale9Sprite* PagedRewardList::addRowTitleBar(eng::Node* rowBackground, int tag) {
    eng::Scale9Sprite* title = eng::Scale9Sprite::create("img/blue_fillet.png");
    title->setPreferredSize(kRowTitle);
    title->setAnchorPoint(eng::Vec2(0.5f, 1));
    const eng::Size row = rowBackground->contentSize();
    // The anchor is the bar's top edge: on a row 140 high it lies at y 130, and the bar reaches
    // down to 86.
    title->setPosition(row.width / 2, row.height - kRowTitleBelowTop);
    rowBackground->addChild(title, 0, tag);
    return title;
}

// Returns null, with nothing added to the row, when the button cannot be made. On a standard row
// the button spans x 335 to 493 and y 22 to 73, just under the title bar.
eng::ControlButton* PagedRewardList::addClaimButton(eng::Node* rowBackground, int tag, const char* captionKey,
                                                    int captionTag, bool enabled) {
    eng::Scale9Sprite* look = eng::Scale9Sprite::create("img/buttons/bt_common.png");
    look->setPreferredSize(kClaimButton);
    eng::ControlButton* button = WidgetCreator::createButton(look, nullptr, nullptr);
    if (!button) return nullptr;
    button->setPreferredSize(kClaimButton);
    button->setAnchorPoint(eng::Vec2(1, 0));
    button->setPosition(rowBackground->contentSize().width - kClaimRight, kClaimY);
    // Lets the pressed tint darken the caption together with the plate.
    button->setCascadeColor(true);
    eng::Label* caption = eng::Label::create(gLanguage.getString(captionKey), gLanguage.getString("font_name"),
                                             chinese() ? 28 : 26);
    caption->setPosition(kClaimButton.width / 2, kClaimButton.height / 2);
    button->addChild(caption, kClaimCaptionZ, captionTag);
    button->addTarget(this, &PagedRewardList::touchGetBonusDown, eng::ControlEvent::TouchDown);
    button->addTarget(this, &PagedRewardList::touchGetBonusEnd, eng::ControlEvent::UpInside);
    // A release on the button is not in this set, so it does not get its colour back through
    // touchGetBonusCancle.
    button->addTarget(this, &PagedRewardList::touchGetBonusCancle,
                      eng::ControlEvent::DragExit | eng::ControlEvent::UpOutside | eng::ControlEvent::Cancel);
    // Has to follow the caption's addChild, because the caption is looked up by its tag to be
    // coloured.
    setClaimButtonLook(button, captionTag, enabled);
    rowBackground->addChild(button, 1, tag);
    return button;
}

// Also usable on a button already shown, for example to grey it out. The picture is set for the
// normal state in both cases, and a null button or a missing caption is tolerated.
void PagedRewardList::setClaimButtonLook(eng::ControlButton* button, int captionTag, bool enabled) {
    if (!button) return;
    eng::Scale9Sprite* look =
        eng::Scale9Sprite::create(enabled ? "img/buttons/bt_common.png" : "img/buttons/bt_common_disabled.png");
    look->setPreferredSize(kClaimButton);
    button->setBackgroundForState(look, eng::ControlState::Normal);
    // Set again after the swap, so that the button keeps its 158 by 51 size with the new
    // background.
    button->setPreferredSize(kClaimButton);
    if (auto* caption = button->getChildByTagAs<eng::Label>(captionTag))
        caption->setColor(enabled ? kClaimText : kDisabledClaimText);
    button->setEnabled(enabled);
}

// --- Claim buttons ---

void PagedRewardList::touchGetBonusDown(eng::Control* button) {
    if (touchEnabled_ && button) button->setColor(kPressedTint);
}

void PagedRewardList::touchGetBonusCancle(eng::Control* button) {
    // Unlike the press, this does not look at touchEnabled_: a tint given before touches were
    // switched off must still come off.
    if (button) button->setColor(kWhite);
}

// tap_ describes the last touch the list has finished with, so the answer holds for the current
// touch only once releaseList has run for it. The start height matters too: on a window 960 high,
// the touch must have begun above y 150.
bool PagedRewardList::claimAllowed() const {
    return touchEnabled_ && tap_ && !paging_ && scroll_.startPoint().y > winHeight() - kClaimTouchAboveBottom;
}

// --- Paging ---

void PagedRewardList::touchLeftButton(eng::MenuItem*) {
    // The guard keeps page_ at 1 or more; touchRightButton keeps it from passing pageCount_ in the
    // same way.
    if (page_ > 1) turnPage(page_ - 1, true);
    censorArrowButtonState();
}

void PagedRewardList::touchRightButton(eng::MenuItem*) {
    if (page_ < pageCount_) turnPage(page_ + 1, false);
    censorArrowButtonState();
}

// page_ names the wanted page from here on, while listPage_ still names the one on screen. Going
// left means the new page enters from the left and the old one leaves to the right.
void PagedRewardList::turnPage(int page, bool left) {
    page_ = page;
    pagingLeft_ = left;
    // From here until the new rows are in place, no row may claim: the shown ones belong
    // to the page being left.
    paging_ = true;
    scheduleOnce(&PagedRewardList::startLoadingList, kOverlayDelay);
}

void PagedRewardList::setArrowEnabled(eng::MenuItemSprite* arrow, bool enabled) {
    if (!arrow) return;
    arrow->setEnabled(enabled);
    // The icon is a separate child, so it is dimmed by hand.
    if (eng::Node* icon = arrow->getChildByTag(kArrowIconTag)) icon->setOpacity(enabled ? kArrowOn : kArrowOff);
}

void PagedRewardList::censorArrowButtonState() {
    setArrowEnabled(leftArrow_, page_ > 1);
    setArrowEnabled(rightArrow_, page_ < pageCount_);
}

// Freezes the old page and covers it. The list may still be sliding in or flinging, and either
// motion would compete with the slide to come.
void PagedRewardList::startLoadingList(float) {
    if (list_) list_->stopAllActions();
    scroll_.stop();
    setUpdatePaused(true);
    // Both arrows stay off until listAnimationEnd, so no further page turn can start from them
    // during the change.
    setArrowEnabled(leftArrow_, false);
    setArrowEnabled(rightArrow_, false);

    // Clears an overlay left from an earlier turn, so that two never lie on top of each other.
    removeChildByTag(kLoadingOverlayTag);
    eng::ColorLayer* overlay =
        eng::ColorLayer::create(eng::Color4B(0, 0, 0, kOverlayOpacity), kPageArea.width, kPageArea.height);
    overlay->setPosition(kPageAreaAt);
    eng::Scale9Sprite* strip = eng::Scale9Sprite::create("img/black.png");
    strip->setPreferredSize(kOverlayStrip);
    strip->setOpacity(kOverlayStripOpacity);
    strip->setPosition(kPageArea.width / 2, kPageArea.height / 2 + kOverlayStripRaise);
    overlay->addChild(strip);
    eng::Label* loading = eng::Label::create("Loading...", gLanguage.getString("font_name"), 24);
    loading->setPosition(kOverlayStrip.width / 2, kOverlayStrip.height / 2);
    strip->addChild(loading);
    addChild(overlay, kLoadingOverlayZ, kLoadingOverlayTag);
    // The pause gives the overlay a chance to appear before the rows are built.
    scheduleOnce(&PagedRewardList::listLoading, kBuildDelay);
}

void PagedRewardList::listLoading(float) {
    // A next list that was never swapped in is dropped, together with its pending slide and
    // callback.
    if (nextList_) nextList_->removeFromParent();
    nextList_ = eng::Layer::create();
    nextList_->setPosition(pagingLeft_ ? -kPageWidth : kPageWidth, 0);
    getPageContainer()->addChild(nextList_, kListZ);
    nextListPage_ = page_;
    // Kept apart from rowCount_, which must go on describing the old list until the swap.
    nextRowCount_ = showList(nextList_, page_);
    scheduleOnce(&PagedRewardList::listLoadingAnimation, kSlideDelay);
}

// Slides both lists in the same direction. On a step to the right, the new one moves from
// kPageWidth to 0 while the old one goes to -kPageWidth.
void PagedRewardList::listLoadingAnimation(float) {
    if (!nextList_) return;
    nextList_->runAction(eng::Sequence::create({
        eng::EaseExponentialOut::create(eng::MoveTo::create(kSlideSeconds, eng::Vec2(0, 0))),
        eng::CallFunc::create(this, &PagedRewardList::listAnimationEnd),
    }));
    if (list_) {
        const float out = pagingLeft_ ? kPageWidth : -kPageWidth;
        list_->runAction(eng::EaseExponentialOut::create(
            eng::MoveTo::create(kOldListSlideSeconds, eng::Vec2(out, list_->position().y))));
    }
    if (pageName_) {
        pageName_->setString(gLanguage.getString(pageNameKey(nextListPage_).c_str()));
        UtilEx::createStroke(pageName_, kOutlineWidth, kTitleOutline);
    }
    removeChildByTag(kLoadingOverlayTag);
}

// Makes the new list the current one. The old layer must be removed before list_ is overwritten,
// and rowCount_ must be taken over before maxPosY is used for the new limit.
void PagedRewardList::listAnimationEnd() {
    if (!nextList_) return;
    if (list_) list_->removeFromParent();
    list_ = nextList_;
    listPage_ = nextListPage_;
    rowCount_ = nextRowCount_;
    nextList_ = nullptr;
    nextListPage_ = 0;
    scroll_.setList(list_);
    scroll_.setMaxY(maxPosY());
    // Only now do the visible rows belong to page_, so touches and claims may be accepted again.
    paging_ = false;
    censorArrowButtonState();
}

// --- Scrolling ---

bool PagedRewardList::onTouchBegan(eng::Touch* touch) {
    const eng::Vec2 p = touch->location();
    // The touch must lie between the lower bound and 140 below the window's top; on a window 960
    // high, that is below y 820.
    const bool takes = touchEnabled_ && !paging_ && p.y > lowerTouchBound_ && p.y < winHeight() - kTopTouchMargin &&
                       scroll_.listAboveScreenBottom();
    // A touch the list does not take is no tap either: a button it lands on must not
    // pay on the strength of an earlier touch.
    if (!takes) {
        tap_ = false;
        return false;
    }
    scroll_.begin(p);
    // A finger put on a flinging list stops it, and the list stays still until the release.
    setUpdatePaused(true);
    return true;
}

void PagedRewardList::onTouchMoved(eng::Touch* touch) { scroll_.move(touch->location()); }

void PagedRewardList::onTouchEnded(eng::Touch* touch) { releaseList(scroll_.end(touch->location()), false); }

// A cancelled touch is still ended properly, so a moving or stretched list can settle, but it
// cannot count as a tap.
void PagedRewardList::onTouchCancelled(eng::Touch* touch) { releaseList(scroll_.end(touch->location()), true); }

// Settles two things: whether this touch may claim, and whether the list goes on moving by itself.
// Tap and Still leave the update paused as onTouchBegan set it.
void PagedRewardList::releaseList(KineticScroll::Release release, bool cancelled) {
    switch (release) {
    case KineticScroll::Release::Tap:
        tap_ = !cancelled;
        break;
    case KineticScroll::Release::Fling:
        tap_ = false;
        setUpdatePaused(false);
        break;
    case KineticScroll::Release::Still:
        tap_ = false;
        break;
    case KineticScroll::Release::Outside:
        // A release while the list is stretched past an end is a drag, not a tap.
        tap_ = false;
        setUpdatePaused(false);
        break;
    }
}

void PagedRewardList::update(float) {
    // step returns false once the motion is over, and the update then rests until the next release
    // that needs it.
    if (!scroll_.step()) setUpdatePaused(true);
}
