/*
 * Implements a push button from an optional title label and one optional background per state,
 * with Normal as the fallback. Setters store their value and call needsLayout(), which picks the
 * text, colour and background for the current state, then sizes and centres everything. The touch
 * callbacks follow one touch from press to release: they update the highlight, which starts the
 * zoom and a new layout, and then send the matching event. Handlers may disable or remove the
 * button, so state is settled before each send.
 */
#include "engine/ui/ControlButton.h"

#include <algorithm>

#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"

namespace eng {

namespace {

constexpr int kZoomActionTag = 0x6b31;
constexpr float kZoomSeconds = 0.05f;
constexpr int kBackgroundZ = -1;
constexpr int kTitleZ = 1;
const char* const kDefaultFont = "Helvetica";
constexpr float kDefaultFontSize = 24;

} // namespace

ControlButton::ControlButton() = default;
ControlButton::~ControlButton() = default;

ControlButton* ControlButton::create(Scale9Sprite* background) {
    if (!background) {
        ENG_ASSERT(false, "ControlButton: the background must not be null");
        return nullptr;
    }
    return create(nullptr, background);
}

ControlButton* ControlButton::create(Label* title, Scale9Sprite* background) {
    auto* b = makeAutoreleased<ControlButton>();
    if (background) b->setBackgroundForState(background, ControlState::Normal);
    if (title) b->setTitleLabel(title);
    // With neither a title nor a background, no setter has laid the button out yet.
    b->needsLayout();
    return b;
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize) {
    return create(Label::create(title, fontName, fontSize), nullptr);
}

void ControlButton::setBackgroundForState(Scale9Sprite* background, ControlState state) {
    auto it = backgrounds_.find(state);
    if (it != backgrounds_.end()) {
        // Setting the same sprite again changes nothing. Passing null for a state removes its
        // background, and that state then falls back to the Normal one.
        if (it->second.get() == background) return;
        if (it->second->parent() == this) removeChild(it->second.get(), true);
        // Cleared before the erase below, which drops the map's hold on the sprite and may free
        // it.
        if (shownBackground_ == it->second.get()) shownBackground_ = nullptr;
        backgrounds_.erase(it);
    }
    if (background) {
        // A sprite can serve one state only: the first call makes it a child of the button, so a
        // second call with it ends up here.
        if (background->parent()) {
            ENG_ASSERT(false, "ControlButton: the background already has a parent");
            return;
        }
        backgrounds_[state] = background;
        // Hidden until needsLayout() decides which background is shown.
        background->setVisible(false);
        addChild(background, kBackgroundZ);
    }
    needsLayout();
}

Scale9Sprite* ControlButton::backgroundForState(ControlState state) const {
    auto it = backgrounds_.find(state);
    return it == backgrounds_.end() ? nullptr : it->second.get();
}

void ControlButton::setTitleLabel(Label* label) {
    if (label == title_) return;
    if (label && label->parent()) {
        ENG_ASSERT(false, "ControlButton: the title label already has a parent");
        return;
    }
    // Stored titles and colours survive the swap, so the new label takes them on at the next
    // layout.
    if (title_) removeChild(title_, true);
    title_ = label;
    if (label) {
        // What the label shows now is the normal title unless one was set before.
        if (!titles_.count(ControlState::Normal)) titles_[ControlState::Normal] = label->string();
        if (!titleColors_.count(ControlState::Normal)) titleColors_[ControlState::Normal] = label->color();
        addChild(label, kTitleZ);
    }
    needsLayout();
}

void ControlButton::setTitleForState(const std::string& title, ControlState state) {
    // Stored before the label exists. If the first title is for Highlighted, setTitleLabel()
    // copies the new label's text to Normal as well, and it also does the layout, hence the early
    // return.
    titles_[state] = title;
    if (!title_) {
        setTitleLabel(Label::create(title, kDefaultFont, kDefaultFontSize));
        return;
    }
    needsLayout();
}

std::string ControlButton::titleForState(ControlState state) const {
    auto it = titles_.find(state);
    if (it != titles_.end()) return it->second;
    it = titles_.find(ControlState::Normal);
    return it == titles_.end() ? std::string() : it->second;
}

void ControlButton::setTitleColorForState(Color3B color, ControlState state) {
    titleColors_[state] = color;
    needsLayout();
}

Color3B ControlButton::titleColorForState(ControlState state) const {
    auto it = titleColors_.find(state);
    // A state without its own colour uses the Normal one, or a default Color3B when that is
    // missing too.
    if (it != titleColors_.end()) return it->second;
    it = titleColors_.find(ControlState::Normal);
    return it == titleColors_.end() ? Color3B() : it->second;
}

void ControlButton::setPreferredSize(Size size) {
    preferred_ = size;
    needsLayout();
}

void ControlButton::setMargins(float horizontal, float vertical) {
    marginH_ = horizontal;
    marginV_ = vertical;
    needsLayout();
}

void ControlButton::needsLayout() {
    // Calls that come back here while a layout is running return at once instead of recursing.
    if (layingOut_) return;
    layingOut_ = true;
    ControlState s = state();

    if (title_) {
        // The text goes in before the size is worked out, because the label's content size depends
        // on it.
        std::string text = titleForState(s);
        if (title_->string() != text) title_->setString(text);
        title_->setColor(titleColorForState(s));
    }

    Scale9Sprite* shown = backgroundForState(s);
    if (!shown) shown = backgroundForState(ControlState::Normal);

    Size size = preferred_;
    // Each axis that is zero or less is fitted on its own. With preferred 200x0, an 80x30 title,
    // margins 10 and 5 and a 60x50 background, the title needs 100x40, the fit becomes 100x50 and
    // the button 200x50.
    if (size.width <= 0 || size.height <= 0) {
        Size fit;
        if (title_) {
            Size t = title_->contentSize();
            fit = Size(t.width + 2 * marginH_, t.height + 2 * marginV_);
        }
        if (shown) {
            Size o = shown->originalSize();
            fit = Size(std::max(fit.width, o.width), std::max(fit.height, o.height));
        }
        if (size.width <= 0) size.width = fit.width;
        if (size.height <= 0) size.height = fit.height;
    }
    setContentSize(size);

    Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    // Every background gets the new size and position, but only the one picked above stays
    // visible.
    for (auto& [state, bg] : backgrounds_) {
        bg->setPreferredSize(size);
        bg->setAnchorPoint(Vec2(0.5f, 0.5f));
        bg->setPosition(centre);
        bg->setVisible(bg.get() == shown);
    }
    shownBackground_ = shown;
    if (title_) {
        title_->setAnchorPoint(Vec2(0.5f, 0.5f));
        title_->setPosition(centre);
    }
    layingOut_ = false;
}

void ControlButton::zoom(bool in) {
    if (!zoomOnTouchDown_) return;
    // The resting scale is taken only when no zoom is running. A press during the zoom back would
    // otherwise record a half-way scale as the resting one, and the button would drift in size
    // with repeated presses.
    if (in && !getActionByTag(kZoomActionTag)) {
        restScaleX_ = scaleX();
        restScaleY_ = scaleY();
    }
    stopActionByTag(kZoomActionTag);
    float f = in ? kZoomFactor : 1.0f;
    // Targets are computed from the resting scale, not the current one, so an interrupted zoom
    // still ends at the right size.
    auto* a = ScaleTo::create(kZoomSeconds, restScaleX_ * f, restScaleY_ * f);
    a->setTag(kZoomActionTag);
    runAction(a);
}

void ControlButton::setHighlighted(bool on) {
    // The base class makes the same check, but it is needed here too so that zoom() runs only on a
    // real change.
    if (on == isHighlighted()) return;
    Control::setHighlighted(on);
    zoom(on);
}

bool ControlButton::onTouchBegan(Touch* touch) {
    // One touch at a time: a second finger is refused while the first is held.
    if (pushed_ || !acceptsTouches() || !isTouchInside(touch)) return false;
    pushed_ = true;
    touchId_ = touch->id();
    setHighlighted(true);
    // No member is used after this call, because a handler may have removed and freed the button.
    sendActions(ControlEvent::TouchDown);
    return true;
}

void ControlButton::onTouchMoved(Touch* touch) {
    if (!pushed_ || touch->id() != touchId_) return;
    // The highlight doubles as the record of whether the touch was inside at the last move.
    // Dragging out, moving on outside and coming back sends DragExit, DragOutside, DragEnter.
    bool inside = isTouchInside(touch);
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActions(ControlEvent::DragEnter);
    } else if (inside) {
        sendActions(ControlEvent::DragInside);
    } else if (isHighlighted()) {
        setHighlighted(false);
        sendActions(ControlEvent::DragExit);
    } else {
        sendActions(ControlEvent::DragOutside);
    }
}

void ControlButton::onTouchEnded(Touch* touch) {
    if (!pushed_ || touch->id() != touchId_) return;
    // The press is closed before handlers run, so one that disables the button leaves abortTouch()
    // no press to end.
    pushed_ = false;
    touchId_ = -1;
    setHighlighted(false);
    sendActions(isTouchInside(touch) ? ControlEvent::UpInside : ControlEvent::UpOutside);
}

void ControlButton::onTouchCancelled(Touch* touch) {
    if (!pushed_ || touch->id() != touchId_) return;
    pushed_ = false;
    touchId_ = -1;
    setHighlighted(false);
    // Sent wherever the touch was; unlike onTouchEnded(), the position is not tested.
    sendActions(ControlEvent::Cancel);
}

void ControlButton::abortTouch() {
    // Disabled or taken off stage mid-press: the press ends without an event, and the
    // zoom snaps back rather than running on a node that may not be updated.
    pushed_ = false;
    touchId_ = -1;
    if (!isHighlighted()) return;
    // Calls the base version directly, since the override would start a zoom action.
    Control::setHighlighted(false);
    if (zoomOnTouchDown_) {
        stopActionByTag(kZoomActionTag);
        setScale(restScaleX_, restScaleY_);
    }
}

} // namespace eng
