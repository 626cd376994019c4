/*
 * Builds the reward dialog in one pass. initLayer() allocates it and hands it over autoreleased;
 * init() stacks a shade that fades in, the box with its two buttons, the text, and then the reward
 * lines from the top down. A running y places the lines, so a reward that is absent leaves no gap.
 * Both buttons end in touchClose(), which takes the dialog off its parent.
 */
#include "UI/GetBounsTip.h"

#include <string>

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "Language/Language.h"
#include "Model/FragmentManager.h"
#include "UI/ButtonSound.h"
#include "UI/CreaterEx.h"
#include "UI/UtilEx.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/scene/ColorLayer.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

constexpr uint8_t kShadeOpacity = 150;
constexpr float kShadeFadeSeconds = 0.16f;
const eng::Size kPageShade(624, 734);
const eng::Vec2 kPageShadeAt(0, -684);
// The y is the middle of the page shade: -684 + 734 / 2 = -317.
const eng::Vec2 kPageBoxAt(314, -317);
constexpr float kWindowBoxRaise = 25;
const eng::Size kOkSize(255, 62);
constexpr float kOkY = 60;
constexpr float kFontSize = 28;
const eng::Color3B kCaptionOutline(20, 20, 20);
constexpr float kOutlineWidth = 2.4f;
const eng::Size kTextBox(470, 100);
constexpr float kTextBelowTop = 90;
const eng::Color3B kTextColor(0, 205, 255);
const eng::Color3B kTextOutline(10, 30, 40);
constexpr float kTextOutlineWidth = 2.5f;
constexpr float kIconX = 200;
constexpr float kDigitsX = 225;
constexpr float kDigitsScale = 0.73f;
constexpr float kFragNameX = 181;
// An offset from kFragNameX, not a right edge: the count label starts at x 181 + 165 = 346.
constexpr float kFragCountRight = 165;
const eng::Color3B kGemDigits(255, 255, 0);
const eng::Color3B kEnergyDigits(0, 255, 255);
const eng::Color3B kDiamondDigits(0, 255, 0);

} // namespace

GetBonusTip* GetBonusTip::initLayer(const char* text, bool inStation, int gems, int energy, int diamonds,
                                    int fragmentCount, int fragmentId) {
    auto* tip = new GetBonusTip();
    if (!tip->init(text, inStation, gems, energy, diamonds, fragmentCount, fragmentId)) {
        // Drops the reference that new gave, which frees the half-built dialog.
        tip->release();
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

bool GetBonusTip::init(const char* text, bool inStation, int gems, int energy, int diamonds, int fragmentCount,
                       int fragmentId) {
    const eng::Size win = eng::Director::instance().winSize();

    // The shade is an item without action: it takes every tap beneath the dialog.
    eng::ColorLayer* shade = inStation ? eng::ColorLayer::create(eng::Color4B(0, 0, 0, kShadeOpacity),
                                                                 kPageShade.width, kPageShade.height)
                                       : eng::ColorLayer::create(eng::Color4B(0, 0, 0, kShadeOpacity));
    eng::MenuItemSprite* shadeItem = eng::MenuItemSprite::create(shade);
    if (!shadeItem) return false;
    shadeItem->setAnchorPoint(eng::Vec2(0, 0));
    shadeItem->setPosition(inStation ? kPageShadeAt : eng::Vec2(0, 0));
    // The layer was created at opacity 150 already, so it has to go to 0 first or the fade would
    // show nothing.
    shade->setOpacity(0);
    shade->runAction(eng::FadeTo::create(kShadeFadeSeconds, kShadeOpacity));
    eng::Menu* shadeMenu = eng::Menu::create({shadeItem});
    shadeMenu->setPosition(0, 0);
    addChild(shadeMenu, kShadeZ);

    eng::Scale9Sprite* box = eng::Scale9Sprite::create("img/window_box.png");
    box->setPreferredSize(eng::Size(kBoxWidth, kBoxHeight));
    box->setPosition(inStation ? kPageBoxAt : eng::Vec2(win.width / 2, win.height / 2 + kWindowBoxRaise));
    addChild(box, kBoxZ);
    box_ = box;

    // With the anchor at its top right corner, the button sticks out of the box by 15 to the right
    // and 9 at the top.
    closeButton_ = CreaterEx::createItemSprite("img/buttons/close.png", eng::Vec2(kBoxWidth + 15, kBoxHeight + 9),
                                               this, &GetBonusTip::onButton);
    closeButton_->setAnchorPoint(eng::Vec2(1, 1));
    // Stays null if the call hands back no caption, hence the test before the outline.
    eng::Label* okCaption = nullptr;
    okButton_ = CreaterEx::createS9ItemSprite("img/buttons/bt_common.png", kOkSize, eng::Vec2(kBoxWidth / 2, kOkY),
                                              this, &GetBonusTip::onButton, gLanguage.getString("ok"),
                                              eng::Color3B(255, 255, 255), kFontSize, &okCaption);
    if (okCaption) UtilEx::createStroke(okCaption, kOutlineWidth, kCaptionOutline);
    eng::Menu* buttons = eng::Menu::create({closeButton_, okButton_});
    buttons->setPosition(0, 0);
    box->addChild(buttons);

    eng::Label* title = eng::Label::create(text ? text : "", gLanguage.getString("font_name"), kFontSize, kTextBox,
                                           eng::TextHAlign::Center, eng::TextVAlign::Center);
    title->setPosition(kBoxWidth / 2, kBoxHeight - kTextBelowTop);
    title->setColor(kTextColor);
    box->addChild(title);
    UtilEx::createStroke(title, kTextOutlineWidth, kTextOutline);

    // The first line is at 430 - 140 = 290 and each number line shown moves y down by 50. With
    // gems 0, energy 5 and diamonds 2, energy takes 290 and diamonds 240; with all four lines the
    // last one is at 140.
    float y = kBoxHeight - kFirstLineBelowTop;
    // y is captured by reference. The icon is made while the arguments are evaluated, so it uses
    // the y of this line; the body then puts the digits at the same height and moves y on for the
    // next one.
    auto numberLine = [&](eng::Sprite* icon, int amount, eng::Color3B digits, const char* logFormat) {
        const std::string number = std::to_string(amount);
        eng::log(logFormat, number.c_str());
        CreaterEx::createAtlasText(box, number.c_str(), eng::Vec2(0, 0.5f), eng::Vec2(kDigitsX, y), kDigitsScale, 255,
                                   digits, true);
        lines_.push_back(icon);
        y -= kLineSpacing;
    };
    if (gems > 0) numberLine(CreaterEx::createGemIcon(box, eng::Vec2(kIconX, y), false, false), gems, kGemDigits,
                             "Bonus Gem: %s");
    if (energy > 0)
        numberLine(CreaterEx::createEnergyIcon(box, eng::Vec2(kIconX, y), false, false), energy, kEnergyDigits,
                   "Bonus Energy: %s");
    if (diamonds > 0)
        numberLine(CreaterEx::createDiamonIcon(box, eng::Vec2(kIconX, y), false, false), diamonds, kDiamondDigits,
                   "Bonus diamonNum: %s");
    // Has to stay the last line: it does not move y on, so a line added after it would land on top
    // of it.
    if (fragmentCount > 0) {
        const std::string name = FragmentManager::getFragName(fragmentId);
        eng::log("FragName: %s", name.c_str());
        const float size = gLanguage.getLanCode() == kLangZh ? 28 : 22;
        const char* font = gLanguage.getString("font_name");
        eng::Label* nameLabel = eng::Label::create(name, font, size);
        nameLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
        nameLabel->setPosition(kFragNameX, y);
        nameLabel->setColor(UtilEx::getFragColor(fragmentId));
        box->addChild(nameLabel);
        UtilEx::createStroke(nameLabel, kOutlineWidth, kCaptionOutline);
        eng::Label* count = eng::Label::create("x" + std::to_string(fragmentCount), font, size);
        count->setAnchorPoint(eng::Vec2(0, 0.5f));
        count->setPosition(kFragNameX + kFragCountRight, y);
        box->addChild(count);
        UtilEx::createStroke(count, kOutlineWidth, kCaptionOutline);
        lines_.push_back(nameLabel);
    }

    // Reached only when the dialog was built; the early return for a null shade item skips the
    // event.
    gEventDispatcher.dispatchEvent(kEventSaveProgress, nullptr);
    return true;
}

void GetBonusTip::onButton(eng::MenuItem*) { touchClose(); }

// The removal comes last because it may drop the last reference to the dialog; nothing after it
// may use a member.
void GetBonusTip::touchClose() {
    playButtonSound(kButtonTapSound);
    removeFromParent();
}
