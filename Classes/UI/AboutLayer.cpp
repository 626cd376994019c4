/*
 * Builds the credits panel, slides it in from the right and slides it out to the left. initLayer
 * makes the panel and init fills it with a backdrop, a content layer and a title bar, whose
 * handler calls touchClose. touchClose starts the slides and leaves removal to the title bar's
 * callback. gInstance follows the panel through creation, entering, leaving and destruction
 * without owning it.
 */
#include "UI/AboutLayer.h"

#include <string>

#include "Language/Language.h"
#include "UI/ButtonSound.h"
#include "UI/RateGameTip.h"
#include "Utils/HostCalls.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/label/Label.h"
#include "engine/scene/ColorLayer.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

AboutLayer* gInstance = nullptr;

constexpr const char* kStudioMail = "mailto:support@tervane.example";
const eng::Size kBackdrop(624, 734);
const eng::Vec2 kBackdropAt(0, -684);
const eng::Color4B kBackdropColor(0, 80, 100, 230);
constexpr float kBackdropFadeSeconds = 0.16f;
constexpr float kPageWidth = 624;
constexpr float kSlideSeconds = 0.3f;
const eng::Vec2 kLogoAt(308, -112);
constexpr float kLogoScale = 0.75f;
const eng::Vec2 kStudioBelowLogo(12, -104);
const eng::Size kStudioBox(320, 50);
const eng::Color3B kStudioColor(200, 200, 200);
constexpr float kCreditsX = 172, kCreditsBelowStudio = 40;
const eng::Size kCreditsBox(400, 300);
constexpr float kRateFinishSeconds = 1;

} // namespace

AboutLayer* AboutLayer::initLayer() {
    auto* layer = new AboutLayer();
    if (!layer->init()) {
        // A failed init gives back the reference that new created, and gInstance keeps its former
        // value.
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    gInstance = layer;
    return layer;
}

AboutLayer* AboutLayer::getInstance() { return gInstance; }

AboutLayer::~AboutLayer() {
    // A newer panel may have taken the pointer by now, so only the panel it names clears it.
    if (gInstance == this) gInstance = nullptr;
}

bool AboutLayer::init() {
    const bool zh = gLanguage.getLanCode() == kLangZh;
    const char* font = gLanguage.getString("font_name");

    eng::ColorLayer* shade = eng::ColorLayer::create(kBackdropColor, kBackdrop.width, kBackdrop.height);
    eng::MenuItemSprite* backdrop = eng::MenuItemSprite::create(shade);
    if (!backdrop) return false;
    backdrop->setAnchorPoint(eng::Vec2(0, 0));
    // With its anchor at the bottom left the backdrop spans y from -684 to 50, as -684 + 734 = 50.
    backdrop->setPosition(kBackdropAt);
    // Starts fully clear and fades to the colour's own alpha of 230, so the page below still shows
    // through a little.
    shade->setOpacity(0);
    shade->runAction(eng::FadeTo::create(kBackdropFadeSeconds, kBackdropColor.a));
    eng::Menu* backdropMenu = eng::Menu::create({backdrop});
    backdropMenu->setPosition(0, 0);
    addChild(backdropMenu, kBackdropZ);
    backdrop_ = backdrop;

    content_ = eng::Layer::create();
    // The content starts one page width to the right, at x = 624, and the slide brings it to 0.
    content_->setPosition(kPageWidth, 0);
    addChild(content_, kContentZ);
    content_->runAction(eng::EaseExponentialOut::create(eng::MoveTo::create(kSlideSeconds, eng::Vec2(0, 0))));

    eng::Sprite* logo = eng::Sprite::create("img/logo_tervane.png");
    logo->setPosition(kLogoAt);
    logo->setScale(kLogoScale);
    content_->addChild(logo);
    eng::Label* studio = eng::Label::create(gLanguage.getString("zq_match_tervane"), font, zh ? 28 : 22, kStudioBox,
                                            eng::TextHAlign::Center, eng::TextVAlign::Center);
    studio->setColor(kStudioColor);
    // Works out to (320, -216), the logo's position plus the offset.
    studio->setPosition(kLogoAt + kStudioBelowLogo);
    content_->addChild(studio);

    const std::string credits = std::string(gLanguage.getString("designer")) + "\n" +
                                gLanguage.getString("programmer") + "\n" + gLanguage.getString("artist") + "\n" +
                                gLanguage.getString("effects_artist");
    eng::Label* lines = eng::Label::create(credits, font, zh ? 28 : 22, kCreditsBox, eng::TextHAlign::Left,
                                           eng::TextVAlign::Top);
    lines->setAnchorPoint(eng::Vec2(0, 1));
    // Anchored at its top left, the box starts at y = -216 - 40 = -256 and reaches down 300 to
    // -556, still above the backdrop's lower edge at -684.
    lines->setPosition(kCreditsX, studio->position().y - kCreditsBelowStudio);
    content_->addChild(lines);

    titleBar_ = PanelTitleBar::create(this, "about_ous", zh ? 28 : 26,
                                      eng::MenuItem::Handler([this](eng::MenuItem*) { touchClose(); }, this));
    return true;
}

void AboutLayer::onEnter() {
    eng::Layer::onEnter();
    // Set again here because onExit cleared it: a panel put back on stage has to be found once
    // more.
    gInstance = this;
}

void AboutLayer::onExit() {
    if (gInstance == this) gInstance = nullptr;
    eng::Layer::onExit();
}

void AboutLayer::touchEmail() { openURL(kStudioMail); }

void AboutLayer::touchRateGame() {
    rateGame(RateGameTip::kStoreAppId);
    scheduleOnce(&AboutLayer::rateGameFinishedLater, kRateFinishSeconds);
}

// Exists to take the float that the scheduled call passes.
void AboutLayer::rateGameFinishedLater(float) { rateGameFinished(); }

void AboutLayer::touchClose() {
    // A second tap during the slide would start another move and ask for removal again. The flag
    // is never reset, as a closed panel is not reused.
    if (closing_) return;
    closing_ = true;
    if (backdrop_) backdrop_->setVisible(false);
    if (content_) {
        // The slide-in may still be running and would pull the content back towards 0 while the
        // new move pushes it left.
        content_->stopAllActions();
        content_->runAction(
            eng::EaseExponentialOut::create(eng::MoveBy::create(kSlideSeconds, eng::Vec2(-kPageWidth, 0))));
    }
    // Removal can destroy the panel, so it waits in the callback, and the line after this one uses
    // no members.
    titleBar_.slideOut(eng::Callback<>([this] { removeFromParent(); }, this));
    playButtonSound(kButtonCloseSound);
}
