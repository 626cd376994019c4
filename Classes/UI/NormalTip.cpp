/*
 * Shows a message box that covers what lies behind it and waits for one answer. init stores the
 * two actions and builds the backdrop, the frame and the buttons, with a cancel button only if a
 * cancel action was given. Every answer, by button or back key, ends in answer, which runs the
 * matching action at most once and then removes the box.
 */
#include "UI/NormalTip.h"

#include "Language/Language.h"
#include "UI/ButtonSound.h"
#include "UI/CreaterEx.h"
#include "UI/UtilEx.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/label/Label.h"
#include "engine/scene/ColorLayer.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/ui/Menu.h"

namespace {

constexpr uint8_t kBackdropOpacity = 150;
constexpr float kBackdropFadeSeconds = 0.16f;
const eng::Size kPageBackdrop(624, 734);
const eng::Vec2 kPageBackdropAt(0, -684);
const eng::Vec2 kPageWindowAt(314, -317);
constexpr float kWindowRaise = 25;
constexpr float kWindowWidth = 544;
constexpr float kWindowHeight = 380;
constexpr float kWindowHeightWithCancel = 420;
const eng::Size kButtonSize(255, 62);
constexpr float kOkY = 60;
// With a cancel button, OK moves up from 60 to 135 and cancel sits 80 below it at 55, while the
// window grows from 380 to 420.
constexpr float kOkRaiseWithCancel = 75;
constexpr float kCancelBelowOk = 80;
const eng::Color3B kCaptionColor(20, 20, 20);
constexpr float kFontSize = 28;
const eng::Size kTextBox(470, 100);
constexpr float kTextBelowTop = 60;
const eng::Color3B kTextColor(0, 215, 255);
constexpr float kStrokeWidth = 2.5f;
const eng::Color3B kStrokeColor(10, 30, 40);

} // namespace

// The caller has to add the returned box to a parent to keep it, since it is autoreleased; a
// failed init gives null.
NormalTip* NormalTip::initLayer(const char* text, bool inPage, Action ok, Action cancel) {
    auto* tip = new NormalTip();
    if (!tip->init(text, inPage, std::move(ok), std::move(cancel))) {
        tip->release();
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

bool NormalTip::init(const char* text, bool inPage, Action ok, Action cancel) {
    setBackKeyEnabled(true);
    ok_ = std::move(ok);
    cancel_ = std::move(cancel);
    // The member is tested because the parameter has just been moved from and can no longer tell
    // whether an action was given.
    const bool withCancel = static_cast<bool>(cancel_);
    const eng::Size win = eng::Director::instance().winSize();

    // The backdrop is a button that does nothing: it takes every touch on it.
    eng::ColorLayer* shade = inPage ? eng::ColorLayer::create(eng::Color4B(0, 0, 0, kBackdropOpacity),
                                                              kPageBackdrop.width, kPageBackdrop.height)
                                    : eng::ColorLayer::create(eng::Color4B(0, 0, 0, kBackdropOpacity));
    eng::MenuItemSprite* backdrop = eng::MenuItemSprite::create(shade);
    if (!backdrop) return false;
    backdrop->setAnchorPoint(eng::Vec2(0, 0));
    // In a page the box uses fixed offsets from its parent's origin in place of the screen size.
    // The shade, 734 high and placed by its bottom-left corner, then spans y from -684 to 50.
    backdrop->setPosition(inPage ? kPageBackdropAt : eng::Vec2(0, 0));
    shade->setOpacity(0);
    shade->runAction(eng::FadeTo::create(kBackdropFadeSeconds, kBackdropOpacity));
    eng::Menu* shadeMenu = eng::Menu::create({backdrop});
    shadeMenu->setPosition(0, 0);
    addChild(shadeMenu, kBackdropZ);

    const float w = kWindowWidth, h = withCancel ? kWindowHeightWithCancel : kWindowHeight;
    eng::Scale9Sprite* frame = eng::Scale9Sprite::create("img/window_box.png");
    frame->setPreferredSize(eng::Size(w, h));
    frame->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    frame->setPosition(inPage ? kPageWindowAt : eng::Vec2(win.width / 2, win.height / 2 + kWindowRaise));
    addChild(frame);
    window_ = frame;

    // Closing and cancelling share touchClose, so the close button also runs the cancel action if
    // there is one. The button's top-right corner stands 15 and 9 outside the frame.
    closeButton_ = CreaterEx::createItemSprite("img/buttons/close.png", eng::Vec2(w + 15, h + 9),
                                               eng::MenuItem::Handler([this](eng::MenuItem*) { touchClose(); }));
    closeButton_->setAnchorPoint(eng::Vec2(1, 1));
    const float okY = withCancel ? kOkY + kOkRaiseWithCancel : kOkY;
    okButton_ = CreaterEx::createS9ItemSprite("img/buttons/bt_common.png", kButtonSize, eng::Vec2(w / 2, okY),
                                              eng::MenuItem::Handler([this](eng::MenuItem*) { touchOK(); }),
                                              gLanguage.getString("ok"), kCaptionColor, kFontSize);
    buttons_ = eng::Menu::create({closeButton_, okButton_});
    if (withCancel) {
        cancelButton_ = CreaterEx::createS9ItemSprite(
            "img/buttons/bt_common_orange.png", kButtonSize, eng::Vec2(w / 2, okY - kCancelBelowOk),
            eng::MenuItem::Handler([this](eng::MenuItem*) { touchClose(); }), gLanguage.getString("cancel"),
            kCaptionColor, kFontSize);
        buttons_->addChild(cancelButton_);
    }
    buttons_->setPosition(0, 0);
    frame->addChild(buttons_);

    // A null text is shown as an empty one.
    eng::Label* label = eng::Label::create(text ? text : "", gLanguage.getString("font_name"), kFontSize, kTextBox,
                                           eng::TextHAlign::Center);
    label->setAnchorPoint(eng::Vec2(0.5f, 1));
    label->setPosition(w / 2, h - kTextBelowTop);
    label->setColor(kTextColor);
    frame->addChild(label, kTextZ);
    UtilEx::createStroke(label, kStrokeWidth, kStrokeColor);
    return true;
}

void NormalTip::touchOK() { answer(ok_); }

void NormalTip::touchClose() { answer(cancel_); }

void NormalTip::onBackKey() {
    // The back key counts as closing, so it runs cancel_ and not ok_.
    setBackKeyEnabled(false);
    touchClose();
}

void NormalTip::answer(const Action& action) {
    // A second tap in the same frame, or the back key plus a tap, must not answer twice.
    if (answered_) return;
    answered_ = true;
    if (buttons_) buttons_->setEnabled(false);
    setBackKeyEnabled(false);
    // The action may remove this box (or the page holding it) before we do.
    eng::Retained<NormalTip> keep(this);
    // A copy is run, so the call does not depend on the member the reference points to. It is
    // declared after keep and so destroyed first, while the box still exists.
    const Action run = action;
    if (run) run();
    playButtonSound(kButtonTapSound);
    removeFromParent();
}

void NormalTip::onEnter() {
    Layer::onEnter();
    // The targets are taken when the box enters the stage and reset in onExit, so a box that was
    // created but not added has not taken them.
    okTarget_ = ok_.target();
    cancelTarget_ = cancel_.target();
}

void NormalTip::onExit() {
    okTarget_.reset();
    cancelTarget_.reset();
    Layer::onExit();
}
