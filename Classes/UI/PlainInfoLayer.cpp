/*
 * Builds and runs the page that shows one fighter at a time: name, level pips, stats with the
 * captain's bonus, description and a row of fighter buttons. A tap on an unlocked button goes
 * through displayPlainAnimation, which sets selected_ and calls showPlain; that refills the texts
 * from the saved level and picks the upgrade, reform or maximum state of the button. The upgrade
 * and reform windows are opened for selected_, and the two notifications come back through
 * updateLevelProgress, which shows the same fighter again. The builders run in a fixed order
 * because later parts are placed from earlier ones.
 */
#include "UI/PlainInfoLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "GameObject/Captain.h"
#include "GameObject/FighterType.h"
#include "Language/Language.h"
#include "Model/CommonSave.h"
#include "Model/Data.h"
#include "Model/FighterManager.h"
#include "Model/GalaxyManager.h"
#include "Model/MainInterfaceManager.h"
#include "UI/ButtonSound.h"
#include "UI/CreaterEx.h"
#include "UI/PlainReformTip.h"
#include "UI/PlainUpgradeTip.h"
#include "UI/TatterCollectionList.h"
#include "UI/UtilEx.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Menu.h"

namespace {

// Points to the page made last. onExit and the destructor clear it only if it still names the page
// that is leaving, so an older page cannot erase a newer one.
PlainInfoLayer* sInstance = nullptr;

constexpr float kStrokeWidth = 2.4f;
const eng::Color3B kDarkStroke(20, 20, 20);
const eng::Color3B kCollectionStroke(0, 40, 50);
const eng::Color3B kPressedTint(150, 150, 150);
const eng::Color3B kMaxPressedTint(255, 0, 0);
constexpr uint8_t kMaxOpacity = 155;

constexpr int kContentZ = 200;
constexpr int kTextZ = 9;
constexpr int kLitPipZ = 99;
constexpr int kRowZ = 5;
constexpr int kRowMenuZ = 10;
constexpr int kArrowZ = 999;
constexpr int kCollectionMenuZ = 9999;
constexpr int kLockedTipZ = 9999;
constexpr int kLockedNameTag = 100;
constexpr int kLockedTextTag = 101;
constexpr int kLockedTextZ = 200;
constexpr size_t kLockedTextMax = 255;

const eng::Vec2 kTitleAt(312, -5);
const eng::Size kUpgradeBarSize(490, 53);
constexpr float kUpgradeBarBelowTitle = 58;
// The pip at index k stands at 156 + 13 * k along the bar: index 0 at 156, index 1 at 169, index 4
// at 208.
constexpr float kFirstPipX = 156;
constexpr float kPipStep = 13;
constexpr float kLifeLabelX = 88;
constexpr float kLifeBelowBar = 72;
constexpr float kStatRowStep = 37;
const eng::Vec2 kValueOffset(80, -7);
constexpr float kBonusOffsetX = 125;
const eng::Size kInfoPanelSize(490, 410);
constexpr float kInfoPanelBelowBar = 46;
constexpr float kDescriptionBelowBonus = 50;
constexpr float kRowBelowDescription = 255;
constexpr float kFirstButtonX = 115;
constexpr float kButtonStep = 99;
constexpr float kIconFromRight = 46;
constexpr float kIconY = 24;
const eng::Vec2 kArrowAt(75, 15);
const eng::Vec2 kCollectionButtonAt(314, -614);
const eng::Size kCollectionButtonSize(530, 60);
constexpr float kCollectionArrowFromRight = 40;
constexpr float kRowRaiseWithCollection = 55;
const eng::Vec2 kParticlesAt(312, -180);
const eng::Vec2 kLockedTipOffset(-4, 60);

constexpr float kSlideInSeconds = 0.4f;
constexpr float kTatterSlideSeconds = 0.3f;
constexpr float kDoubleTapSeconds = 0.3f;

const char kFighterLevelKey[] = "fighter_level";
const char* const kStatKeys[5] = {"life", "attack", "defense", "speed", "build"};
const char kUpgradeImage[] = "img/buttons/bt_upgrade.png";
const char kReformImage[] = "img/buttons/bt_reform.png";
const char kTapSound[] = "Sounds/sound_show_medal_tip.mp3";
const char kSlideSound[] = "Sounds/sound_stage_list.mp3";
const char kLevelUpEffect[] = "effects/pa_captainupdatelight.plist";

bool chineseSizes() { return gLanguage.getLanCode() == kLangZh; }
float langSize(float chinese, float other) { return chineseSizes() ? chinese : other; }

// A null text is turned into an empty string before it reaches the label.
eng::Label* makeLabel(const char* text, float size, eng::Size box, eng::TextHAlign h, eng::TextVAlign v) {
    return eng::Label::create(text ? text : "", gLanguage.getString("font_name"), size, box, h, v);
}

// The text is set before the stroke, so the outline is made for the words now shown. Changing such
// a label with setString alone would skip that step.
void setOutlined(eng::Label* label, const std::string& text, eng::Color3B stroke) {
    if (!label) return;
    label->setString(text);
    UtilEx::createStroke(label, kStrokeWidth, stroke);
}

// The pattern must hold exactly one int conversion. 32 bytes are ample for "+%d", and snprintf
// would cut a longer result instead of overrunning the buffer.
std::string format(const char* pattern, int value) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// The saved level; absent or unreadable gives the fallback.
int savedLevel(int fighterId, int fallback) {
    int level = fallback;
    gData.getFighterLevel(fighterId, level);
    return level;
}

// Takes a place in the fighter list, counted from 1, and not a fighter id; the id is looked up
// from the entry. Null comes back if either the entry or its type is not found, so callers check
// it.
FighterType* typeAt(int position) {
    const FighterInfo* info = gData.getFighterInfo(position);
    return info ? gFighterManager.findFighterType(info->fighterId) : nullptr;
}

eng::Sprite* plainSprite(const char* image, eng::Color3B tint, uint8_t opacity) {
    eng::Sprite* sprite = eng::Sprite::create(image);
    sprite->setColor(tint);
    sprite->setOpacity(opacity);
    return sprite;
}

} // namespace

PlainInfoLayer* PlainInfoLayer::initLayer() {
    auto* page = new PlainInfoLayer();
    // sInstance is set only after init succeeds, so getInstance does not return this page while it
    // is still being built. On failure the release gives up the only reference held here.
    if (!page->init()) {
        page->release();
        return nullptr;
    }
    page->autorelease();
    sInstance = page;
    return page;
}

PlainInfoLayer* PlainInfoLayer::getInstance() { return sInstance; }

PlainInfoLayer::~PlainInfoLayer() {
    // A page made but never shown still observes.
    eng::NotificationCenter::instance().removeAllObservers(this);
    if (sInstance == this) sInstance = nullptr;
}

bool PlainInfoLayer::init() {
    if (!CropLayer::init()) return false;
    doubleTap_ = false;
    content_ = eng::Layer::create();
    getPageContainer()->addChild(content_, kContentZ);

    // Keep this order: buildFighterRow places the row from descriptionLabel_, which buildStats
    // makes, and showing the first fighter needs the title, texts, pips and row all in place.
    buildTitle();
    buildUpgradeBar();
    buildStats();
    buildFighterRow();

    censorUpgradeTipArrow();
    // A list entry without a type gets no button, so the first position may be empty. If position
    // 1 has none, position 2 is shown; a locked fighter's button counts too. With no button at all
    // the texts stay blank.
    for (int i = 1; i <= kMaxShownFighters; ++i) {
        if (eng::MenuItemSprite* first = fighterButton(i)) {
            displayPlainAnimation(first);
            break;
        }
    }

    // Only content_ is moved, from kSlideHeight below up to its resting place at (0, 0). Parts
    // added to it later, such as the collection button, ride along with the slide.
    content_->setPosition(0, -kSlideHeight);
    content_->runAction(eng::EaseExponentialOut::create(eng::MoveTo::create(kSlideInSeconds, eng::Vec2(0, 0))));
    playButtonSound(kSlideSound);

    // This has to follow buildFighterRow, because the button makes room for itself by raising
    // rowLayer_.
    if (gCommonSave.getInt(kSettingHaveTatter) != 0) buildCollectionButton();

    // A target observes a name once, so a page left on stage by mistake cannot keep this
    // one from hearing the windows.
    eng::NotificationCenter& centre = eng::NotificationCenter::instance();
    // Both names lead to one handler, and onExit has to take off the same two.
    centre.addObserver(this, &PlainInfoLayer::updateLevelProgress, kUpgradedNotification);
    centre.addObserver(this, &PlainInfoLayer::updateLevelProgress, kReformedNotification);
    return true;
}

void PlainInfoLayer::buildTitle() {
    eng::Sprite* title = eng::Sprite::create("img/title_under.png");
    title->setAnchorPoint(eng::Vec2(0.5f, 1));
    title->setPosition(kTitleAt);
    content_->addChild(title);
    // Starts empty; showPlain fills in the name and recolours it for each fighter shown.
    titleLabel_ = makeLabel("", langSize(28, 24), eng::Size(200, 40), eng::TextHAlign::Center, eng::TextVAlign::Center);
    const eng::Size s = title->contentSize();
    titleLabel_->setPosition(s.width / 2, s.height / 2);
    titleLabel_->setColor(eng::Color3B(0, 255, 255));
    title->addChild(titleLabel_, kTextZ);
}

void PlainInfoLayer::buildUpgradeBar() {
    eng::Scale9Sprite* bar = eng::Scale9Sprite::create("img/upgrade_plain_under.png");
    bar->setPreferredSize(kUpgradeBarSize);
    bar->setAnchorPoint(eng::Vec2(0.5f, 1));
    bar->setPosition(kTitleAt.x, kTitleAt.y - kUpgradeBarBelowTitle);
    content_->addChild(bar);
    const eng::Size s = bar->contentSize();

    // The caption label is handed back through upgradeCaption_ so that the button can later change
    // between upgrade, reform and maximum without being rebuilt.
    upgradeButton_ = CreaterEx::createItemSprite(kUpgradeImage, eng::Vec2(s.width, 0), this,
                                                 &PlainInfoLayer::touchUpgradeFromButton, gLanguage.getString("upgrade"),
                                                 eng::Color3B(50, 50, 50), langSize(28, 24), &upgradeCaption_);
    upgradeButton_->setAnchorPoint(eng::Vec2(1, 0));
    eng::Menu* menu = eng::Menu::create({upgradeButton_});
    menu->setPosition(0, 0);
    bar->addChild(menu, kTextZ);

    eng::Label* level = makeLabel(gLanguage.getString(kFighterLevelKey), langSize(28, 24), eng::Size(150, 35),
                                  eng::TextHAlign::Left, eng::TextVAlign::Center);
    level->setAnchorPoint(eng::Vec2(0, 0.5f));
    level->setPosition(20, s.height / 2);
    level->setColor(eng::Color3B(60, 255, 250));
    bar->addChild(level, kTextZ);
    UtilEx::createStroke(level, kStrokeWidth, kDarkStroke);

    pips_.clear();
    // Each place gets an unlit picture and a lit one exactly over it at a higher z. Only the lit
    // ones go into pips_, where index k stands for level k + 1, so changing the level is just a
    // matter of showing or hiding them.
    for (int k = 0; k < kTopLevel; ++k) {
        const eng::Vec2 at(kFirstPipX + kPipStep * k, s.height / 2 + 1);
        eng::Sprite* unlit = eng::Sprite::create("img/plain_level_progress_0.png");
        unlit->setPosition(at);
        bar->addChild(unlit);
        eng::Sprite* lit = eng::Sprite::create("img/plain_level_progress_1.png");
        lit->setPosition(at);
        bar->addChild(lit, kLitPipZ);
        pips_.push(lit);
    }
}

void PlainInfoLayer::buildStats() {
    const float barY = kTitleAt.y - kUpgradeBarBelowTitle;
    // The bar's top is at -5 - 58 = -63, so the life row starts at -63 - 72 = -135. Each further
    // row is 37 lower: -172, -209, -246 and -283.
    float y = barY - kLifeBelowBar;
    for (int row = 0; row < 5; ++row, y -= kStatRowStep) {
        eng::Label* label = makeLabel(gLanguage.getString(kStatKeys[row]), 28, eng::Size(180, 40),
                                      eng::TextHAlign::Left, eng::TextVAlign::Center);
        label->setColor(eng::Color3B(235, 235, 235));
        label->setAnchorPoint(eng::Vec2(0, 1));
        label->setPosition(kLifeLabelX, y);
        content_->addChild(label, kTextZ);
        UtilEx::createStroke(label, kStrokeWidth, kDarkStroke);
        // Kept because showPlain renames row 1 after the fighter's class, for example to the
        // capacity of a gatherer.
        statLabels_[row] = label;

        const eng::Vec2 valueAt = label->position() + kValueOffset;
        const eng::Color3B valueColor = row == 4 ? eng::Color3B(255, 255, 255) : eng::Color3B(140, 255, 255);
        // Values and bonuses start empty and are filled by showPlain and captainStats. Both use
        // the row number as index, so the order of kStatKeys must match the indices written there.
        valueTexts_[row] = CreaterEx::createAtlasText(content_, "", eng::Vec2(0, 1), valueAt, 0.75f, 255, valueColor, true);
        bonusTexts_[row] = CreaterEx::createAtlasText(content_, "", eng::Vec2(0, 1), valueAt + eng::Vec2(kBonusOffsetX, 0),
                                                      0.75f, 255, eng::Color3B(0, 255, 0), true);
    }

    eng::Scale9Sprite* panel = eng::Scale9Sprite::create("img/plain_info_under.png");
    panel->setPreferredSize(kInfoPanelSize);
    panel->setAnchorPoint(eng::Vec2(0.5f, 1));
    panel->setPosition(kTitleAt.x, barY - kInfoPanelBelowBar);
    // The negative z puts this backing behind the labels, which are added to the same layer with z
    // 0 or more.
    content_->addChild(panel, -1);

    descriptionLabel_ = makeLabel("", langSize(28, 22), eng::Size(460, 145), eng::TextHAlign::Left, eng::TextVAlign::Top);
    descriptionLabel_->setAnchorPoint(eng::Vec2(0, 1));
    descriptionLabel_->setColor(eng::Color3B(205, 205, 205));
    // Measured from the last bonus text, so a change to the row spacing moves the description, and
    // with it the fighter row, along.
    descriptionLabel_->setPosition(kLifeLabelX, bonusTexts_[4]->position().y - kDescriptionBelowBonus);
    content_->addChild(descriptionLabel_);
    UtilEx::createStroke(descriptionLabel_, kStrokeWidth, kDarkStroke);
}

void PlainInfoLayer::buildFighterRow() {
    rowLayer_ = eng::Node::create();
    rowLayer_->setPosition(0, descriptionLabel_->position().y - kRowBelowDescription);
    content_->addChild(rowLayer_, kRowZ);

    const int total = gData.getFighterListSize();
    eng::log("Total Player Fighters: %d", total);
    fighterMenu_ = eng::Menu::create();
    fighterMenu_->setPosition(0, 0);
    // Positions count from 1, as getFighterInfo is asked for them here, and stop at
    // kMaxShownFighters even if the list is longer.
    for (int i = 1; i <= std::min(total, kMaxShownFighters); ++i) {
        const FighterInfo* info = gData.getFighterInfo(i);
        FighterType* type = info ? gFighterManager.findFighterType(info->fighterId) : nullptr;
        if (!type) {
            ENG_ASSERT(false, "Null FighterType!");
            // The position is skipped but not reused: tag and x both come from i, so the buttons
            // after it keep their own places and a gap stays in the row.
            continue;
        }
        const char* light = FighterType::getLightIcon(type->type);
        // The x is 115 + 99 * (i - 1): 115 for position 1, 214 for position 2, 313 for position 3.
        eng::MenuItemSprite* button =
            CreaterEx::createItemSprite(light ? light : "", eng::Vec2(kFirstButtonX + kButtonStep * (i - 1), 0), this,
                                        &PlainInfoLayer::touchPlain);
        // The tag is the list position. fighterButton searches by it, and the tap handlers read it
        // back to know which fighter was meant, so it must stay equal to i.
        button->setTag(i);
        const eng::Size s = button->contentSize();
        const eng::Vec2 iconAt(s.width - kIconFromRight, kIconY);

        // Starts as false, so a fighter for which the call writes no answer is treated as locked.
        bool unlocked = false;
        gData.isFighterUnlocked(type->id, unlocked);
        eng::Sprite* icon = nullptr;
        if (unlocked) {
            int level = 1;
            if (!gData.getFighterLevel(type->id, level)) {
                ENG_ASSERT(false, "Archive Error!");
                // Set again because the failed call may have written something into level; the
                // icon is then drawn for level 1.
                level = 1;
            }
            icon = FighterType::genIcon(type, level, true);
            button->setEnabled(true);
        } else {
            const char disabled[] = "img/battle_ui/plain_light_disabled.png";
            // Both states get the same picture, so a press shows no change. The callback is
            // swapped instead of disabling the button, so a tap still arrives and can tell where
            // the fighter is unlocked.
            button->setNormalImage(eng::Sprite::create(disabled));
            button->setSelectedImage(eng::Sprite::create(disabled));
            button->setCallback(this, &PlainInfoLayer::touchLockedPlain);
            icon = eng::Sprite::create("img/icons/icon_lock_fighter.png");
        }
        if (icon) {
            icon->setAnchorPoint(eng::Vec2(0.5f, 0));
            icon->setPosition(iconAt);
            // showPlain finds the icon by this tag to replace it and displayPlainAnimation to make
            // it bounce, so any replacement must carry the tag as well.
            button->addChild(icon, 0, kIconTag);
        }
        fighterMenu_->addChild(button);
    }
    rowLayer_->addChild(fighterMenu_, kRowMenuZ);
}

void PlainInfoLayer::buildCollectionButton() {
    collectionButton_ = CreaterEx::createS9ItemSprite("img/buttons/bt_blue_4px.png", kCollectionButtonSize,
                                                      kCollectionButtonAt, this, &PlainInfoLayer::showFromButton,
                                                      gLanguage.getString("view_frag_collection_forms"),
                                                      eng::Color3B(150, 230, 245), 28, &collectionCaption_);
    UtilEx::createStroke(collectionCaption_, kStrokeWidth, kCollectionStroke);
    const eng::Size s = collectionButton_->contentSize();
    collectionArrow_ = eng::Sprite::create("img/arrow_blue.png");
    collectionArrow_->setPosition(s.width - kCollectionArrowFromRight, s.height / 2);
    collectionButton_->addChild(collectionArrow_);
    // The button has a menu of its own, so setPlainMenuEnable can switch off the fighter row while
    // this button still works as the way back from the fragment list.
    eng::Menu* menu = eng::Menu::create({collectionButton_});
    menu->setPosition(0, 0);
    content_->addChild(menu, kCollectionMenuZ);
    // Moves the whole row up by 55, relative to where it is. The glow and the locked tip are
    // children of rowLayer_ and so stay in line with the buttons.
    rowLayer_->setPositionY(rowLayer_->position().y + kRowRaiseWithCollection);
}

eng::MenuItemSprite* PlainInfoLayer::fighterButton(int position) const {
    // Null before the menu is built and for a position that got no button, so callers must check.
    return fighterMenu_ ? fighterMenu_->getChildByTagAs<eng::MenuItemSprite>(position) : nullptr;
}

eng::Sprite* PlainInfoLayer::litPip(int k) const {
    // k is a level counted from 1 and maps to index k - 1; anything outside the pips present gives
    // null.
    return k >= 1 && k <= static_cast<int>(pips_.size()) ? pips_[static_cast<size_t>(k - 1)] : nullptr;
}

// --- Showing a fighter ---

void PlainInfoLayer::showPlain(int position, bool refreshIcon) {
    FighterType* type = typeAt(position);
    if (!type) {
        ENG_ASSERT(false, "Null FighterType!");
        return;
    }
    // Stored before captainStats is called below, which chooses its bonuses by this code and not
    // by a parameter.
    classCode_ = type->type;
    // A fighter with no saved level, such as a locked one, is shown with the figures of level 1.
    const int level = savedLevel(type->id, 1);
    const FighterLevel* record = type->getLevel(level);
    ENG_ASSERT(record, "");

    // The icon depends on the level, so it is rebuilt after an upgrade or reform. Plain taps pass
    // false and keep the sprite, which displayPlainAnimation is about to animate.
    if (refreshIcon) {
        if (eng::MenuItemSprite* button = fighterButton(position)) {
            eng::Node* old = button->getChildByTag(kIconTag);
            const eng::Size s = button->contentSize();
            // The replacement takes the old icon's place; the computed position is the one
            // buildFighterRow uses and serves when there was no icon.
            const eng::Vec2 at = old ? old->position() : eng::Vec2(s.width - kIconFromRight, kIconY);
            if (old) button->removeChild(old);
            if (eng::Sprite* icon = FighterType::genIcon(type, level, true)) {
                icon->setAnchorPoint(eng::Vec2(0.5f, 0));
                icon->setPosition(at);
                button->addChild(icon, 0, kIconTag);
            }
        }
    }

    setLevelProgress(level);
    // Gems or the level may have changed since the last look, so the arrows of the whole row are
    // checked, not just this fighter's.
    censorUpgradeTipArrow();

    // Three cases: below the top level the button upgrades, at the top with an evolution it
    // reforms, and otherwise it shows the maximum and is disabled. The reform case sets no
    // description here because setUpButtonStatus writes the reform hint into that label.
    if (level < kTopLevel) {
        setUpButtonStatus(false, position);
        setOutlined(descriptionLabel_, FighterType::getFtDescription(type->id), kDarkStroke);
    } else if (type->evolution) {
        setUpButtonStatus(true, position);
    } else {
        setMaxLevel();
        setOutlined(descriptionLabel_, FighterType::getFtDescription(type->id), kDarkStroke);
    }

    if (record) {
        valueTexts_[0]->setString(format("%d", record->maxHp));
        const char* classKey = nullptr;
        int classValue = 0;
        // Row 1 shows the figure that matters for the class, so its caption and number are chosen
        // together. captainStats has a matching switch for the bonus beside it; a class added here
        // needs a case there too.
        switch (classCode_) {
        case kFighterGatherer: classKey = "capacity", classValue = record->capacity; break;
        case kFighterBloodA:
        case kFighterBloodS: classKey = "attack", classValue = record->attack; break;
        case kFighterGuardian: classKey = "armor", classValue = record->armor[0]; break;
        case kFighterRepairer: classKey = "repair", classValue = record->healSpeed; break;
        default: break;
        }
        if (classKey) {
            setOutlined(statLabels_[1], gLanguage.getString(classKey), kDarkStroke);
            valueTexts_[1]->setString(format("%d", classValue));
        }
        valueTexts_[2]->setString(format("%d", record->defence));
        // The format takes an int, so the speed is cast and any fraction is dropped: 3.9 would
        // read "3".
        valueTexts_[3]->setString(format("%d", static_cast<int>(record->speed)));
        valueTexts_[4]->setString(format("%d", record->buildCost));
    }

    captainStats();
    titleLabel_->setString(FighterType::getFtDisplayName(type->id));
    titleLabel_->setColor(UtilEx::getFighterColor(position));
}

void PlainInfoLayer::setLevelProgress(int level) {
    // Clamped to 0 up to kTopLevel. Level 0 hides all the lit pips, and level 3 shows the indices
    // 0, 1 and 2.
    level = std::max(0, std::min(level, kTopLevel));
    for (size_t k = 0; k < pips_.size(); ++k) pips_[k]->setVisible(level >= static_cast<int>(k) + 1);
}

void PlainInfoLayer::captainStats() {
    // Captain 1 is assumed unless the save names another one on duty.
    int captainId = 1;
    gData.getCaptainOnDuty(captainId);
    Captain* captain = gMainInterfaceManager.findCaptain(captainId);
    const CaptainLevel* level = captain ? captain->findCaptainLevel(captain->getCaptainCurrentLevelIndex()) : nullptr;
    if (!level) {
        // No bonus is better than the last fighter's.
        ENG_ASSERT(captain, "Null Captain");
        // All five are blanked, since the texts are shared by every fighter and would otherwise
        // keep the figures of the one shown before.
        for (eng::DigitLabel* text : bonusTexts_) text->setString("");
        return;
    }
    bonusTexts_[0]->setString(format("+%d", level->getAttibute(classCode_, 1)));
    bonusTexts_[2]->setString("");
    bonusTexts_[3]->setString("");
    int kind = 0;
    // Attribute 1 was the life bonus; the second one follows the class, in step with row 1 of
    // showPlain: 2 beside capacity, 3 beside attack, 4 beside armor, 5 beside repair. Zero means
    // the class has no such bonus and no text is written.
    switch (classCode_) {
    case kFighterGatherer: kind = 2; break;
    case kFighterBloodA:
    case kFighterBloodS: kind = 3; break;
    case kFighterGuardian: kind = 4; break;
    case kFighterRepairer: kind = 5; break;
    default: break;
    }
    if (kind) bonusTexts_[1]->setString(format("+%d", level->getAttibute(classCode_, kind)));
}

void PlainInfoLayer::setButtonImages(const char* image, eng::Color3B pressedTint, uint8_t opacity) {
    // Each state needs its own sprite, because the tint belongs to the sprite: the normal one
    // stays white while the selected one is darkened or reddened.
    upgradeButton_->setNormalImage(plainSprite(image, eng::Color3B(255, 255, 255), opacity));
    upgradeButton_->setSelectedImage(plainSprite(image, pressedTint, opacity));
}

void PlainInfoLayer::setUpButtonStatus(bool reform, int /*position*/) {
    if (!upgradeButton_) return;
    if (reform) {
        upgradeCaption_->setString(gLanguage.getString("reform"));
        setButtonImages(kReformImage, kPressedTint, 255);
        // One button serves both actions, so caption, picture and callback have to change
        // together; otherwise it would announce one window and open the other.
        upgradeButton_->setCallback(this, &PlainInfoLayer::touchReformFromButton);
        setOutlined(descriptionLabel_, gLanguage.getString("fighter_can_reform_tip"), kDarkStroke);
    } else {
        upgradeCaption_->setString(gLanguage.getString("upgrade"));
        setButtonImages(kUpgradeImage, kPressedTint, 255);
        upgradeButton_->setCallback(this, &PlainInfoLayer::touchUpgradeFromButton);
    }
    // Undoes the disabling by setMaxLevel when the player moves on from a finished fighter to one
    // that can still be upgraded or reformed.
    upgradeButton_->setEnabled(true);
}

void PlainInfoLayer::setMaxLevel() {
    if (!upgradeButton_) return;
    upgradeCaption_->setString(gLanguage.getString("max"));
    setButtonImages(kUpgradeImage, kMaxPressedTint, kMaxOpacity);
    upgradeButton_->setEnabled(false);
}

void PlainInfoLayer::censorUpgradeTipArrow() {
    int gems = 0;
    gData.getGem(gems);
    const int total = std::min(gData.getFighterListSize(), kMaxShownFighters);
    for (int i = 1; i <= total; ++i) {
        eng::MenuItemSprite* button = fighterButton(i);
        FighterType* type = typeAt(i);
        if (!button || !type) continue;
        // The fallback is 0 here, unlike in showPlain, so a fighter without a saved level is
        // passed over by the next line and gets no arrow.
        const int level = savedLevel(type->id, 0);
        if (level < 1) continue;
        const FighterLevel* record = type->getLevel(level);
        // Having exactly the price is enough: with a cost of 50, 50 gems give an arrow and 49 take
        // it away. At the top level the arrow goes whatever the gems.
        const bool affordable = record && gems >= record->upgCost;
        if (!affordable || level >= kTopLevel) {
            button->removeChildByTag(kUpgradeArrowTag);
            continue;
        }
        // An arrow already there is left alone, so repeated checks neither stack arrows nor
        // restart the hopping.
        if (button->getChildByTag(kUpgradeArrowTag)) continue;
        eng::Sprite* arrow = eng::Sprite::create("img/arrow_can_upgrade.png");
        arrow->setPosition(kArrowAt);
        button->addChild(arrow, kArrowZ, kUpgradeArrowTag);
        // A jump with no offset hops on the spot: two hops of height 6 in 0.6 seconds, then a rest
        // of 0.8, so a round takes 1.4 seconds.
        arrow->runAction(eng::RepeatForever::create(
            eng::Sequence::create({eng::JumpBy::create(0.6f, eng::Vec2(0, 0), 6, 2), eng::DelayTime::create(0.8f)})));
    }
}

void PlainInfoLayer::updateLevelProgress(eng::Object* object) {
    auto* value = dynamic_cast<eng::IntValue*>(object);
    // An object that is null or not an IntValue counts as level 0 and skips the step below.
    const int level = value ? value->value : 0;
    if (level >= kTopLevel) {
        FighterType* type = typeAt(selected_);
        if (type && type->evolution) setUpButtonStatus(true, selected_);
        else setMaxLevel();
    }
    // showPlain reads the level from gData and not from the notification, so the save must already
    // hold the new level when the notification is posted. Passing true redraws the icon for that
    // level.
    showPlain(selected_, true);
    if (eng::ParticleSystem* light = eng::ParticleSystem::create(kLevelUpEffect)) {
        light->setPosition(kParticlesAt);
        light->setScale(6);
        // Nothing here keeps a pointer to the effect; it takes itself off the layer when it has
        // finished.
        light->setAutoRemoveOnFinish(true);
        light->setPositionType(eng::ParticlePositionType::Grouped);
        content_->addChild(light, kArrowZ);
    }
}

// --- Taps ---

void PlainInfoLayer::touchPlain(eng::Node* button) {
    if (!button) return;
    // Runs on the first and the second tap alike, and before any window opens, because it sets the
    // selected_ that the windows are made for.
    displayPlainAnimation(button);
    // A second tap counts only on the same button and before doubleClickCall has run. Tapping
    // another fighter in that time starts a fresh wait for that one.
    if (doubleTap_ && button->tag() == lastTappedTag_) {
        FighterType* type = typeAt(button->tag());
        const int level = type ? savedLevel(type->id, 1) : 1;
        // The same choice as the button makes in showPlain: reform only at the top level with an
        // evolution, the upgrade window in all other cases.
        if (level < kTopLevel || !type || !type->evolution) touchUpgradePlain();
        else touchReformPlain();
        playButtonSound(kTapSound);
        return;
    }
    doubleTap_ = true;
    lastTappedTag_ = button->tag();
    // The earlier wait must go first. With taps on one fighter at 0 and another at 0.2 seconds,
    // the first wait would end at 0.3 and clear the second tap after only 0.1 seconds.
    stopActionByTag(kDoubleTapActionTag);
    eng::Action* wait = eng::Sequence::create(
        {eng::DelayTime::create(kDoubleTapSeconds), eng::CallFunc::create(this, &PlainInfoLayer::doubleClickCall)});
    wait->setTag(kDoubleTapActionTag);
    runAction(wait);
    playButtonSound(kTapSound);
}

void PlainInfoLayer::doubleClickCall() {
    lastTappedTag_ = kNoTappedFighter;
    doubleTap_ = false;
}

void PlainInfoLayer::displayPlainAnimation(eng::Node* button) {
    if (!button) return;
    selected_ = button->tag();
    showPlain(selected_, false);
    if (eng::Node* icon = button->getChildByTag(kIconTag)) {
        // A quick second tap would otherwise run two scalings at once. ScaleTo aims at fixed
        // sizes, so the icon still ends at scale 1 after an interrupted bounce.
        icon->stopAllActions();
        icon->runAction(eng::Sequence::create(
            {eng::ScaleTo::create(0.1f, 1.3f), eng::EaseBackOut::create(eng::ScaleTo::create(0.4f, 1))}));
    }
    // The old glow is removed first, so only the selected fighter has one. It lies in rowLayer_ at
    // z 0, under the menu at kRowMenuZ.
    rowLayer_->removeChildByTag(kGlowTag);
    eng::Sprite* glow = eng::Sprite::create("img/main_under.png");
    glow->setBlendFunc(eng::BlendFunc::additive());
    // Button positions can be used directly in rowLayer_ because the menu between them sits at (0,
    // 0); moving the menu would shift the glow and the locked tip off the buttons.
    glow->setPosition(button->position());
    glow->setAnchorPoint(eng::Vec2(0.5f, 0.3f));
    glow->setOpacity(0);
    glow->setScale(5);
    rowLayer_->addChild(glow, 0, kGlowTag);
    glow->runAction(eng::Spawn::create({eng::EaseExponentialOut::create(eng::ScaleTo::create(0.3f, 1, 0.8f)),
                                        eng::FadeTo::create(0.3f, 235)}));
}

void PlainInfoLayer::touchLockedPlain(eng::Node* button) {
    if (!button) return;
    const FighterInfo* info = gData.getFighterInfo(button->tag());
    if (!info) return;
    // The tip is made on the first tap of a locked fighter and then reused for all of them; only
    // its texts and place change. selected_ is not touched, so the page goes on showing the same
    // fighter.
    if (!lockedTip_) {
        lockedTip_ = eng::Sprite::create("img/fighter_locked_tip.png");
        lockedTip_->setAnchorPoint(eng::Vec2(0.5f, 0));
        rowLayer_->addChild(lockedTip_, kLockedTipZ);
        const eng::Size s = lockedTip_->contentSize();
        eng::Label* name = makeLabel("", langSize(22, 18), eng::Size(), eng::TextHAlign::Center, eng::TextVAlign::Top);
        name->setAnchorPoint(eng::Vec2(0.5f, 1));
        name->setPosition(s.width / 2, s.height - 8);
        lockedTip_->addChild(name, 0, kLockedNameTag);
        eng::Label* text =
            makeLabel("", langSize(21, 18), eng::Size(150, 81), eng::TextHAlign::Left, eng::TextVAlign::Top);
        text->setColor(eng::Color3B(200, 200, 200));
        text->setAnchorPoint(eng::Vec2(0, 1));
        text->setPosition(10, s.height - 40);
        lockedTip_->addChild(text, kLockedTextZ, kLockedTextTag);
    }
    if (auto* name = lockedTip_->getChildByTagAs<eng::Label>(kLockedNameTag)) {
        name->setString(FighterType::getFtDisplayName(info->fighterId));
        name->setColor(UtilEx::getFighterColor(button->tag()));
    }
    if (auto* text = lockedTip_->getChildByTagAs<eng::Label>(kLockedTextTag)) {
        const GalaxyData* galaxy = gGalaxyManager ? gGalaxyManager->findGalaxyData(info->galaxy) : nullptr;
        // For stage 3 the line reads: the "unlock_from" text, then the galaxy's name and the stage
        // in quotes, as in "name-3". If the galaxy is not found the name is left empty and the
        // stage still appears.
        std::string line = std::string(gLanguage.getString("unlock_from")) + " \"" +
                           (galaxy ? gLanguage.getString(galaxy->name.c_str()) : "") + "-" +
                           std::to_string(info->stage) + "\"";
        if (line.size() > kLockedTextMax) line.resize(kLockedTextMax);
        text->setString(line);
    }
    lockedTip_->setPosition(button->position() + kLockedTipOffset);
    // Stops the run of an earlier tap, whose Hide would otherwise make the tip vanish in the
    // middle of this one. Scale and visibility are then reset because a finished run leaves the
    // tip small and hidden.
    lockedTip_->stopAllActions();
    lockedTip_->setScale(0.3f);
    lockedTip_->setVisible(true);
    // On view for 2.1 seconds in all: 0.3 to grow, 1.5 to read and 0.3 to shrink.
    lockedTip_->runAction(eng::Sequence::create({
        eng::EaseExponentialOut::create(eng::ScaleTo::create(0.3f, 1)),
        eng::DelayTime::create(1.5f),
        eng::EaseExponentialIn::create(eng::ScaleTo::create(0.3f, 0.3f)),
        eng::Hide::create(),
    }));
}

// --- Windows ---

void PlainInfoLayer::openWindow(eng::Node* window) {
    // A refused window comes back null, one that had nothing to offer closed already;
    // either way it gave the buttons back itself.
    if (window) content_->addChild(window, kWindowZ);
}

void PlainInfoLayer::touchUpgradePlain() {
    PlainUpgradeTip* window = PlainUpgradeTip::initLayer(selected_);
    // The closed check is made here, while the window's own type is known; openWindow takes any
    // node and only tests for null.
    openWindow(window && !window->isClosed() ? window : nullptr);
    playButtonSound(kButtonTapSound);
}

void PlainInfoLayer::touchReformPlain() {
    PlainReformTip* window = PlainReformTip::initLayer(selected_);
    openWindow(window && !window->isClosed() ? window : nullptr);
}

// Menu callbacks hand over the tapped node. These wrappers drop it, so the same actions can also
// be called without a button, as touchPlain does.
void PlainInfoLayer::touchUpgradeFromButton(eng::Node*) { touchUpgradePlain(); }
void PlainInfoLayer::touchReformFromButton(eng::Node*) { touchReformPlain(); }
void PlainInfoLayer::showFromButton(eng::Node*) { showTatterCollection(); }
void PlainInfoLayer::hideFromButton(eng::Node*) { hideTatterCollection(); }

// Covers the upgrade button and the fighter row; the collection button has a switch of its own and
// is not affected.
void PlainInfoLayer::enableAllButton(bool on) {
    setUpButtonEnable(on);
    setPlainMenuEnable(on);
}

void PlainInfoLayer::setUpButtonEnable(bool on) {
    if (upgradeButton_) upgradeButton_->setEnabled(on);
}

void PlainInfoLayer::setPlainMenuEnable(bool on) {
    if (fighterMenu_) fighterMenu_->setEnabled(on);
}

void PlainInfoLayer::setCollectionButtonEnable(bool on) {
    if (collectionButton_) collectionButton_->setEnabled(on);
}

// --- Fragment list ---

void PlainInfoLayer::showTatterCollection() {
    if (tatterList_) return;   // already open (or on its way out)
    TatterCollectionList* list = TatterCollectionList::initLayer();
    if (!list) return;
    setPlainMenuEnable(false);
    setUpButtonEnable(false);
    if (collectionButton_) {
        // The same button now closes the list, so callback, caption and arrow direction turn over
        // together; hideTatterCollection turns them back.
        collectionButton_->setCallback(this, &PlainInfoLayer::hideFromButton);
        setOutlined(collectionCaption_, gLanguage.getString("back"), kCollectionStroke);
        collectionArrow_->setFlipY(true);
        // Stays off until tatterLayerAnimationEnd, so the list cannot be sent back while it is
        // still sliding in.
        collectionButton_->setEnabled(false);
    }
    content_->addChild(list, kTatterListZ);
    tatterList_ = list;
    // Starts the list kSlideHeight lower, after which MoveTo brings it to (0, 0) of content_.
    list->setPosition(list->position() - eng::Vec2(0, kSlideHeight));
    list->runAction(eng::Sequence::create({
        eng::EaseExponentialOut::create(eng::MoveTo::create(kTatterSlideSeconds, eng::Vec2(0, 0))),
        eng::CallFunc::create(this, &PlainInfoLayer::tatterLayerAnimationEnd),
    }));
    playButtonSound(kButtonCloseSound);
}

void PlainInfoLayer::hideTatterCollection() {
    if (!tatterList_) return;
    // The other buttons come back as soon as the list starts to leave, whereas the collection
    // button waits for the end of the slide.
    setUpButtonEnable(true);
    setPlainMenuEnable(true);
    if (collectionButton_) {
        collectionButton_->setCallback(this, &PlainInfoLayer::showFromButton);
        setOutlined(collectionCaption_, gLanguage.getString("view_frag_collection_forms"), kCollectionStroke);
        collectionArrow_->setFlipY(false);
        collectionButton_->setEnabled(false);
    }
    tatterList_->scrollNode()->setVisible(false);
    // Drops a slide-in that may still be running, so that two moves do not pull the list in
    // opposite directions.
    tatterList_->stopAllActions();
    // The order matters: the pointer is forgotten before the collection button is enabled, since
    // showTatterCollection refuses while tatterList_ is set, and the list removes itself last,
    // when nothing here points to it any more.
    tatterList_->runAction(eng::Sequence::create({
        eng::EaseExponentialOut::create(eng::MoveTo::create(kTatterSlideSeconds, eng::Vec2(0, -kSlideHeight))),
        eng::CallFunc::create(this, &PlainInfoLayer::forgetTatterList),
        eng::CallFunc::create(this, &PlainInfoLayer::tatterLayerAnimationEnd),
        eng::RemoveSelf::create(),
    }));
}

void PlainInfoLayer::forgetTatterList() { tatterList_ = nullptr; }

// Shared end of both slides, in and out; each of them switched the button off at its start.
void PlainInfoLayer::tatterLayerAnimationEnd() { setCollectionButtonEnable(true); }

void PlainInfoLayer::onExit() {
    // Cleared on leaving the stage and not only in the destructor, since the object may live on
    // for a while if something still holds it.
    if (sInstance == this) sInstance = nullptr;
    // With the list empty, litPip gives null and setLevelProgress has nothing to go through.
    pips_.clear();
    eng::NotificationCenter& centre = eng::NotificationCenter::instance();
    // From here on an upgrade or reform no longer reaches this page, which is off the stage.
    centre.removeObserver(this, kUpgradedNotification);
    centre.removeObserver(this, kReformedNotification);
    CropLayer::onExit();
}
