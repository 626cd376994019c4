/*
 * Builds the rating dialog and sees that it takes one answer. init lays out a fading shade, the
 * window, three buttons and the message; the buttons lead to touchRateGame or touchClose. Both
 * pass through answer(), which lets the first tap through and turns later ones away. A refusal
 * removes the dialog at once, while a rating calls rateGame, waits kFinishSeconds and then has
 * rateFinished report the end and remove it.
 */
#include "UI/RateGameTip.h"

#include <string>

#include "Language/Language.h"
#include "UI/ButtonSound.h"
#include "UI/CreaterEx.h"
#include "UI/UtilEx.h"
#include "Utils/ConvertEscape.h"
#include "Utils/FormatInts.h"
#include "Utils/HostCalls.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/label/Label.h"
#include "engine/scene/ColorLayer.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

constexpr uint8_t kShadeOpacity = 150;
constexpr float kShadeFadeSeconds = 0.16f;
const eng::Size kPageShade(624, 734);
// On a page the shade spans y from -684 to 50 in the dialog's own coordinates; its middle, -317,
// is the window's y, so change these values together.
const eng::Vec2 kPageShadeAt(0, -684);
const eng::Vec2 kPageWindowAt(314, -317);
constexpr float kWindowRaise = 25;
const eng::Size kWindow(544, 380);
const eng::Size kButton(255, 62);
// The refusal button sits at 140 - 80 = 60; with buttons 62 high that leaves a gap of 18 between
// the two.
constexpr float kRateY = 140, kRefuseBelowRate = 80;
const eng::Color3B kCaptionColor(20, 20, 20);
constexpr float kCaptionSize = 28;
const eng::Size kMessageBox(380, 130);
constexpr float kMessageX = 85, kMessageBelowTop = 60;
constexpr float kMessageOutlineWidth = 2.5f;
const eng::Color3B kMessageOutline(10, 30, 40);

} // namespace

// The result is autoreleased, so the caller must add it to a parent to keep it.
RateGameTip* RateGameTip::initLayer(bool onPage, bool secondText) {
    auto* tip = new RateGameTip();
    if (!tip->init(onPage, secondText)) {
        tip->release();
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

bool RateGameTip::init(bool onPage, bool secondText) {
    const eng::Size win = eng::Director::instance().winSize();
    eng::ColorLayer* shade = onPage ? eng::ColorLayer::create(eng::Color4B(0, 0, 0, kShadeOpacity), kPageShade.width,
                                                              kPageShade.height)
                                    : eng::ColorLayer::create(eng::Color4B(0, 0, 0, kShadeOpacity));
    eng::MenuItemSprite* backdrop = eng::MenuItemSprite::create(shade);
    if (!backdrop) return false;
    backdrop->setAnchorPoint(eng::Vec2(0, 0));
    backdrop->setPosition(onPage ? kPageShadeAt : eng::Vec2(0, 0));
    // The layer is created at its final opacity, so it is cleared first to give the fade something
    // to climb from.
    shade->setOpacity(0);
    shade->runAction(eng::FadeTo::create(kShadeFadeSeconds, kShadeOpacity));
    eng::Menu* shadeMenu = eng::Menu::create({backdrop});
    shadeMenu->setPosition(0, 0);
    // The shade has its own menu, which answer() leaves enabled, and the negative order keeps it
    // behind the window.
    addChild(shadeMenu, -10);

    eng::Scale9Sprite* window = eng::Scale9Sprite::create("img/window_box.png");
    window->setPreferredSize(kWindow);
    window->setPosition(onPage ? kPageWindowAt : eng::Vec2(win.width / 2, win.height / 2 + kWindowRaise));
    addChild(window);
    window_ = window;

    // The calls go through member pointers to virtual methods, so a subclass's override is the one
    // that runs.
    auto on = [this](void (RateGameTip::*member)()) {
        return eng::MenuItem::Handler([this, member](eng::MenuItem*) { (this->*member)(); }, this);
    };
    // With its top right corner as anchor, the button overhangs the window by 15 to the right and
    // 9 at the top.
    closeButton_ = CreaterEx::createItemSprite("img/buttons/close.png", eng::Vec2(kWindow.width + 15, kWindow.height + 9),
                                               on(&RateGameTip::touchClose));
    closeButton_->setAnchorPoint(eng::Vec2(1, 1));
    rateButton_ = CreaterEx::createS9ItemSprite("img/buttons/bt_common.png", kButton, eng::Vec2(kWindow.width / 2, kRateY),
                                                on(&RateGameTip::touchRateGame),
                                                gLanguage.getString("rate_five_star_get_bonus"), kCaptionColor,
                                                kCaptionSize);
    refuseButton_ = CreaterEx::createS9ItemSprite(
        "img/buttons/bt_common_orange.png", kButton, eng::Vec2(kWindow.width / 2, kRateY - kRefuseBelowRate),
        on(&RateGameTip::touchClose), gLanguage.getString("cruel_denial"), kCaptionColor, kCaptionSize);
    // These three share one menu so that answer() can switch them off in a single call.
    buttons_ = eng::Menu::create({closeButton_, rateButton_, refuseButton_});
    buttons_->setPosition(0, 0);
    window->addChild(buttons_);

    const char* key = secondText ? "tip_to_rate_game_2" : "tip_to_rate_game_1";
    std::string text;
    const char* raw = gLanguage.getString(key);
    // Escapes are resolved before the bonus is put in, so formatInts works on the final text.
    convertEscape(raw, static_cast<unsigned>(std::char_traits<char>::length(raw)), text);
    message_ = eng::Label::create(formatInts(text, {kBonusGems}), gLanguage.getString("font_name"),
                                  gLanguage.getLanCode() == kLangZh ? 28 : 24, kMessageBox, eng::TextHAlign::Left,
                                  eng::TextVAlign::Top);
    // Anchored at its top left, the box hangs from y 380 - 60 = 320 and, being 130 high, ends at
    // 190.
    message_->setAnchorPoint(eng::Vec2(0, 1));
    message_->setPosition(kMessageX, kWindow.height - kMessageBelowTop);
    window->addChild(message_, 9);
    UtilEx::createStroke(message_, kMessageOutlineWidth, kMessageOutline);
    return true;
}

bool RateGameTip::answer() {
    // One answer per dialog: a second tap during the rating's second must not rate twice.
    if (answered_) return false;
    answered_ = true;
    if (buttons_) buttons_->setEnabled(false);
    playButtonSound(kButtonTapSound);
    return true;
}

void RateGameTip::touchRateGame() {
    if (!answer()) return;
    rateGame(kStoreAppId);
    scheduleOnce(&RateGameTip::rateFinished, kFinishSeconds);
}

void RateGameTip::rateFinished(float) {
    // Removal comes last because the parent may hold the last reference, and the dialog must not
    // be used after that.
    rateGameFinished();
    removeFromParent();
}

void RateGameTip::touchClose() {
    if (!answer()) return;
    removeFromParent();
}
