/*
 * Builds the help list, scrolls it by touch and slides it away. init() puts up the backdrop, fills
 * list_ with one row per entry, starts the slide from the right and gives the list to scroll_.
 * From then on the touch handlers feed scroll_, and update() carries the list on after the finger
 * lifts until scroll_ has no step left. touchClose() locks the panel, slides the list and title
 * bar out and removes the panel from the bar's callback. gInstance follows the panel in use.
 */
#include "UI/HelpLayer.h"

#include <string>
#include <vector>

#include "GameObject/FighterType.h"
#include "Language/Language.h"
#include "Model/Data.h"
#include "Model/FighterManager.h"
#include "Model/FragmentManager.h"
#include "UI/ButtonSound.h"
#include "UI/CreaterEx.h"
#include "UI/UtilEx.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/label/Label.h"
#include "engine/scene/ColorLayer.h"
#include "engine/sprite/Animate.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

// Not an owner. initLayer() and onEnter() set it; onExit() and the destructor clear it, but only
// if it still points to the panel that is leaving.
HelpLayer* gInstance = nullptr;

const eng::Size kBackdrop(624, 734);
const eng::Vec2 kBackdropAt(0, -684);
const eng::Color4B kBackdropColor(0, 80, 100, 230);
constexpr float kBackdropFadeSeconds = 0.16f;
constexpr float kPageWidth = 624;
constexpr float kSlideSeconds = 0.3f;
const eng::Size kEntryBox(520, 140);
constexpr float kEntryX = 314, kFirstEntryY = -75;
const eng::Size kTextBox(415, 110);
constexpr float kTextX = 100, kTextBelowTop = 20;
const eng::Color3B kTextOutline(20, 25, 30);
constexpr float kOutlineWidth = 2.4f;
constexpr float kPictureX = 52;
const eng::Color3B kLockedText(200, 200, 200);
constexpr float kTopTouchMargin = 140, kBottomTouchAboveBottom = 810;   // below the top / above (height - this)
// Entry 9: the four families' second fragments in a row, scaled to fit beside the text.
constexpr int kFamilyFragments[] = {101, 201, 301, 401};
constexpr float kFragmentScale = 0.45f, kFragmentPitch = 22;
// Entry 10: the ore sheet's frames, played on for ever.
constexpr const char* kOreSheet = "img/ore_icon.plist";
constexpr float kOreFrameSeconds = 0.04f;

// The text colour of each entry; entries 4 to 8 show fighters 1 to 5.
const eng::Color3B kEntryColors[HelpLayer::kEntryCount] = {
    {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {50, 240, 240},  {240, 50, 240},
    {240, 50, 240},  {190, 240, 95},  {225, 220, 120}, {255, 255, 255}, {255, 255, 255},
};
constexpr int kFirstFighterEntry = 4, kLastFighterEntry = 8;
// Entry 4 is left out: it keeps its own text and colour even if its icon is the lock.
constexpr int kFirstLockableEntry = 5;

// The sheet's frames "ore_1.png", "ore_2.png", ... up to the first one missing. Frame
// names live in the sheet, not in the package.
std::vector<eng::SpriteFrame*> oreFrames() {
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
    if (!cache.isFileLoaded(kOreSheet)) cache.addFramesFromFile(kOreSheet);
    std::vector<eng::SpriteFrame*> frames;
    // The first null ends the loop, so a gap in the numbers hides the frames after it, and a sheet
    // without ore_1.png gives an empty list.
    for (int n = 1;; ++n) {
        eng::SpriteFrame* frame = cache.get(std::string("ore_") + std::to_string(n) + ".png");
        if (!frame) break;
        frames.push_back(frame);
    }
    return frames;
}

} // namespace

HelpLayer* HelpLayer::initLayer() {
    auto* layer = new HelpLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    gInstance = layer;
    return layer;
}

HelpLayer* HelpLayer::getInstance() { return gInstance; }

HelpLayer::~HelpLayer() {
    // Covers a panel that was made but never entered the stage, for which onExit() does not run.
    // The comparison keeps an old panel from wiping the pointer to a newer one.
    if (gInstance == this) gInstance = nullptr;
}

// With the present constants 10 * 145 - 577 = 873, the limit init() gives to scroll_.
float HelpLayer::maxPosY() const { return kEntryCount * kEntryPitch - kVisibleHeight; }

bool HelpLayer::init() {
    eng::ColorLayer* shade = eng::ColorLayer::create(kBackdropColor, kBackdrop.width, kBackdrop.height);
    eng::MenuItemSprite* backdrop = eng::MenuItemSprite::create(shade);
    if (!backdrop) return false;
    backdrop->setAnchorPoint(eng::Vec2(0, 0));
    backdrop->setPosition(kBackdropAt);
    shade->setOpacity(0);
    shade->runAction(eng::FadeTo::create(kBackdropFadeSeconds, kBackdropColor.a));
    eng::Menu* backdropMenu = eng::Menu::create({backdrop});
    backdropMenu->setPosition(0, 0);
    addChild(backdropMenu, kBackdropZ);
    backdrop_ = backdrop;

    list_ = eng::Node::create();
    list_->setPosition(kPageWidth, 0);
    addChild(list_);
    for (int i = 1; i <= kEntryCount; ++i) addEntry(i);
    list_->runAction(eng::EaseExponentialOut::create(eng::MoveTo::create(kSlideSeconds, eng::Vec2(0, 0))));
    scroll_.setList(list_);
    scroll_.setMaxY(maxPosY());

    titleBar_ = PanelTitleBar::create(this, "game_help", 28,
                                      eng::MenuItem::Handler([this](eng::MenuItem*) { touchClose(); }, this));

    scheduleUpdate();
    // Before its own backdrop, which takes every tap on the panel; not swallowing, so
    // that the title bar's back tab still gets its taps.
    setTouchPriority(eng::kMenuTouchPriority - 1);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

eng::Node* HelpLayer::getEntry(int i) const { return list_ ? list_->getChildByTag(i) : nullptr; }

void HelpLayer::addEntry(int i) {
    eng::Scale9Sprite* box = eng::Scale9Sprite::create("img/buttons/bt_list.png");
    box->setPreferredSize(kEntryBox);
    // Entry 1 is at y -75, entry 2 at -220 and entry 10 at -1380; rows 140 high at a pitch of 145
    // leave a gap of 5.
    box->setPosition(kEntryX, kFirstEntryY - kEntryPitch * static_cast<float>(i - 1));
    list_->addChild(box, 0, i);
    const eng::Vec2 at(kPictureX, kEntryBox.height / 2);

    eng::Color3B color = kEntryColors[i - 1];
    std::string text = gLanguage.getString(("help_description_" + std::to_string(i)).c_str());
    switch (i) {
    case 1: CreaterEx::createGemIcon(box, at, false, false); break;
    case 2: CreaterEx::createEnergyIcon(box, at, false, false); break;
    case 3: CreaterEx::createDiamonIcon(box, at, false, false); break;
    case 9:
        for (int j = 0; j < 4; ++j) {
            eng::Sprite* icon = eng::Sprite::create(FragmentManager::getFragIcon(kFamilyFragments[j]));
            icon->setScale(kFragmentScale);
            // The factors -1.5, -0.5, 0.5 and 1.5 centre the four icons on at.x: 19, 41, 63 and 85
            // around 52.
            icon->setPosition(at.x + (static_cast<float>(j) - 1.5f) * kFragmentPitch, at.y);
            box->addChild(icon);
        }
        break;
    case 10: {
        eng::Sprite* ore = eng::Sprite::create();
        ore->setPosition(at);
        box->addChild(ore);
        const std::vector<eng::SpriteFrame*> frames = oreFrames();
        if (!frames.empty()) {
            ore->setSpriteFrame(frames.front());
            if (eng::Animate* play = eng::Animate::create(eng::Animation::create(frames, kOreFrameSeconds)))
                ore->runAction(eng::RepeatForever::create(play));
        }
        break;
    }
    default:
        if (i >= kFirstFighterEntry && i <= kLastFighterEntry) {
            eng::Sprite* icon = getFighterIcon(i - kFirstFighterEntry + 1);
            icon->setPosition(at);
            box->addChild(icon);
            // The tag is how getFighterIcon() reports a lock, so an override has to set it too.
            // The grey colour and the general text then replace the entry's own.
            if (i >= kFirstLockableEntry && icon->tag() == kLockedIconTag) {
                color = kLockedText;
                text = gLanguage.getString("not_unlock_info");
            }
        }
        break;
    }

    eng::Label* label = eng::Label::create(text, gLanguage.getString("font_name"),
                                           gLanguage.getLanCode() == kLangZh ? 25 : 20, kTextBox,
                                           eng::TextHAlign::Left, eng::TextVAlign::Top);
    label->setAnchorPoint(eng::Vec2(0, 1));
    // From the top left corner (100, 120) the 415 x 110 text area reaches x 515 and y 10, which
    // stays inside the 520 x 140 row.
    label->setPosition(kTextX, kEntryBox.height - kTextBelowTop);
    label->setColor(color);
    box->addChild(label, kTextZ);
    UtilEx::createStroke(label, kOutlineWidth, kTextOutline);
}

eng::Sprite* HelpLayer::getFighterIcon(int index) {
    gData.loadFighterList();
    eng::log("Total Player Fighters: %d", gData.getFighterListSize());
    const FighterInfo* info = gData.getFighterInfo(index);
    bool readable = false;
    // A place with no fighter counts as locked: the test stops at a null info before reading its
    // id.
    const bool unlocked = info && gData.isFighterUnlocked(info->fighterId, readable);
    if (!unlocked) {
        eng::Sprite* lock = eng::Sprite::create("img/icons/icon_lock_fighter.png");
        lock->setTag(kLockedIconTag);
        return lock;
    }
    int level = 1;
    if (!gData.getFighterLevel(info->fighterId, level)) ENG_ASSERT(false, "Archive Error!");
    const FighterType* type = gFighterManager.findFighterType(info->fighterId);
    if (!type) {
        ENG_ASSERT(false, "Null FighterType!");
        return eng::Sprite::create();
    }
    eng::Sprite* icon = FighterType::genIcon(type, level, true);
    // An empty sprite instead of null, since addEntry() uses the result without a test.
    return icon ? icon : eng::Sprite::create();
}

void HelpLayer::onEnter() {
    eng::Layer::onEnter();
    // Set again here because onExit() clears it when the panel leaves the stage, and the same
    // panel may come back.
    gInstance = this;
}

void HelpLayer::onExit() {
    if (gInstance == this) gInstance = nullptr;
    unscheduleUpdate();
    eng::Layer::onExit();
}

void HelpLayer::touchClose() {
    // A second tap during the slide stops here, so the removal is set up once.
    if (!enabled_) return;
    enabled_ = false;
    unscheduleUpdate();
    setTouchEnabled(false);
    if (backdrop_) backdrop_->setVisible(false);
    if (list_) {
        // The opening slide may still be running and would pull the list back to x 0. MoveBy then
        // changes x alone, so a scrolled list leaves at the height it has.
        list_->stopAllActions();
        list_->runAction(eng::EaseExponentialOut::create(eng::MoveBy::create(kSlideSeconds, eng::Vec2(-kPageWidth, 0))));
    }
    titleBar_.slideOut(eng::Callback<>([this] { removeFromParent(); }, this));
    playButtonSound(kButtonCloseSound);
}

bool HelpLayer::onTouchBegan(eng::Touch* touch) {
    const float h = eng::Director::instance().winSize().height;
    const eng::Vec2 p = touch->location();
    // In a window 960 high only a touch with y between 150 and 820 starts a drag; both edges are
    // excluded.
    if (!enabled_ || p.y <= h - kBottomTouchAboveBottom || p.y >= h - kTopTouchMargin ||
        !scroll_.listAboveScreenBottom())
        return false;
    scroll_.begin(p);
    // Stops a fling that is still running, so that it does not move the list against the finger.
    setUpdatePaused(true);
    return true;
}

void HelpLayer::onTouchMoved(eng::Touch* touch) { scroll_.move(touch->location()); }

void HelpLayer::onTouchEnded(eng::Touch* touch) {
    const KineticScroll::Release release = scroll_.end(touch->location());
    // A fling or a list let go beyond its range needs update() to carry on; after the other
    // results it stays paused.
    if (release == KineticScroll::Release::Fling || release == KineticScroll::Release::Outside)
        setUpdatePaused(false);
}

void HelpLayer::onTouchCancelled(eng::Touch*) {
    // A cancelled touch starts no fling; update() is resumed only for a list left out of range.
    if (!scroll_.inRange()) setUpdatePaused(false);
}

void HelpLayer::update(float) {
    // No step left means the list is at rest, so update() sleeps until a touch handler wakes it.
    if (!scroll_.step()) setUpdatePaused(true);
}
