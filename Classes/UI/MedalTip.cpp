/*
 * Shows the battle's medal conditions in a box of three rows and keeps them current while the
 * battle runs. init reads the current map's bonuses, fills the rows that have one and works out
 * from which time or loss count a medal is lost. displayIntroduction raises the mission banner and
 * sends the box off the right edge, after which two tabs bring it in and out. Events received
 * between onEnter and onExit rewrite the clock and the count; a condition lost for good turns red,
 * greys its medal and flashes the left tab.
 */
#include "UI/MedalTip.h"

#include <climits>
#include <cstdio>
#include <string>

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "Game/Game.h"
#include "Language/Language.h"
#include "Map/GameMap.h"
#include "Map/LevelBonus.h"
#include "Map/LevelBonusGroup.h"
#include "Map/MapText.h"
#include "UI/CreaterEx.h"
#include "UI/UtilEx.h"
#include "Utils/FormatInts.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

MedalTip* gInstance = nullptr;

const eng::Size kBox(280, 210);
constexpr float kBoxY = 198;
constexpr uint8_t kBoxOpacity = 210;
constexpr uint8_t kRowOpacity = 70;
// Stacked from the top, the rows need 9 + 38 + 5 + 72 + 5 + 72 = 201 of the box's 210; taller rows
// or wider gaps need a taller box.
const eng::Size kTopRow(262, 38), kRow(262, 72);
constexpr float kRowGap = 5, kTopRowBelow = 9;
const eng::Vec2 kTopMedalAt(24, 19), kMedalAt(24, 53);
constexpr int kMedalZ = 200, kLabelZ = 9;
constexpr float kLabelRight = 20, kStatusBelow = 33, kValueRight = 64;
const eng::Color3B kGreen(155, 255, 0), kLight(230, 230, 230), kRed(255, 0, 0);
const eng::Color3B kOutline(25, 25, 20);
constexpr float kOutlineWidth = 2.4f;
constexpr float kSlideSeconds = 0.3f, kTabSlideSeconds = 0.2f, kTabStartX = 50;
constexpr float kBannerHeight = 74, kBannerUp = 135, kBannerRiseSeconds = 0.3f, kBannerWait = 3.9f;
constexpr float kBannerTextSize = 36;
const eng::Color3B kBannerOutline(73, 17, 3);
constexpr float kBannerOutlineWidth = 2.5f;
constexpr float kFlashSeconds = 0.4f;
constexpr unsigned kFlashes = 8;
const eng::Color3B kFlashOrange(255, 140, 0);
constexpr size_t kMaxTextLength = 511;
// One list serves both registering and removing, so the two stay in step. An event added here also
// needs a case in onEvent.
const int kEvents[] = {kEventBaseDestroyed, kEventAllyKilled, kEventEnemyKill, kEventTimeUpdated};

const char* fontName() { return gLanguage.getString("font_name"); }
float fontSize() { return gLanguage.getLanCode() == kLangEn ? 18 : 24; }

// Null when there is no game, map, bonus group or bonus at that index; init then hides the row.
// Callers pass 0, 1 and 2, so just the upper bound is tested.
LevelBonus* bonusAt(int index) {
    GameMap* map = gGame ? gGame->getMap() : nullptr;
    LevelBonusGroup* group = map ? map->getLevelBonuses() : nullptr;
    return group && index < group->getCount() ? group->getBonusAt(index) : nullptr;
}

int valueOf(const LevelBonus* bonus) { return maptext::readInt(bonus->condition.valueText()); }

// The smallest count (seconds, losses) from which the condition no longer holds for any
// count at least as large, or -1 when a larger count may still satisfy it: the counts only
// grow, so that is where the judge stops paying for good.
int failsAt(const MCondition& condition, int value) {
    // For a value of 150, "less" is lost at 150, while "less or equal" and "equal" survive 150 and
    // are lost at 151. No int lies above INT_MAX and adding 1 to it would overflow, so that value
    // gives -1.
    switch (condition.op) {
    case MCondition::kLess: return value;
    case MCondition::kLessEqual:
    case MCondition::kEqual: return value == INT_MAX ? -1 : value + 1;
    default: return -1;
    }
}

std::string filled(const char* key, std::initializer_list<int> numbers) {
    std::string text = formatInts(gLanguage.getString(key), numbers);
    if (text.size() > kMaxTextLength) text.resize(kMaxTextLength);
    return text;
}

// Anchored at the left middle, so a text that changes later, such as the count, keeps its start
// and grows to the right.
eng::Label* label(eng::Node* row, const std::string& text, eng::Vec2 at, eng::Color3B color, bool outlined) {
    eng::Label* l = eng::Label::create(text, fontName(), fontSize());
    l->setAnchorPoint(eng::Vec2(0, 0.5f));
    l->setPosition(at);
    l->setColor(color);
    row->addChild(l, kLabelZ);
    if (outlined) UtilEx::createStroke(l, kOutlineWidth, kOutline);
    return l;
}

std::string clockText(int minutes, int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return text;
}

} // namespace

// The map and its bonuses must be in place before this call: init reads them once, and the rows
// are not rebuilt later.
MedalTip* MedalTip::initLayer() {
    auto* tip = new MedalTip();
    if (!tip->init()) {
        tip->release();
        return nullptr;
    }
    tip->autorelease();
    gInstance = tip;
    return tip;
}

MedalTip* MedalTip::getInstance() { return gInstance; }

MedalTip::MedalTip() { eng::log("MedalTip Alloc!"); }

MedalTip::~MedalTip() {
    if (gInstance == this) gInstance = nullptr;
    eng::log("MedalTip Released!");
}

bool MedalTip::init() {
    const float w = eng::Director::instance().winSize().width;
    box_ = eng::Scale9Sprite::create("img/white_fillet_8px.png");
    box_->setPreferredSize(kBox);
    box_->setAnchorPoint(eng::Vec2(0.5f, 0));
    box_->setColor(eng::Color3B(0, 0, 0));
    box_->setOpacity(kBoxOpacity);
    box_->setPosition(w * 0.5f, kBoxY);
    addChild(box_);

    // Anchored at the top centre, so the position is the row's upper edge and the next row can be
    // placed from it. The tag lets greyMedal find the row again.
    auto row = [this](int tag, eng::Size size, eng::Vec2 at) {
        eng::Scale9Sprite* r = eng::Scale9Sprite::create("img/white_fillet_8px.png");
        r->setPreferredSize(size);
        r->setAnchorPoint(eng::Vec2(0.5f, 1));
        r->setOpacity(kRowOpacity);
        r->setPosition(at);
        box_->addChild(r, 0, tag);
        return r;
    };
    eng::Scale9Sprite* top = row(kBaseRowTag, kTopRow, eng::Vec2(kBox.width / 2, kBox.height - kTopRowBelow));
    eng::Scale9Sprite* middle =
        row(kCountRowTag, kRow, eng::Vec2(top->position().x, top->position().y - kTopRow.height - kRowGap));
    eng::Scale9Sprite* bottom =
        row(kTimeRowTag, kRow, eng::Vec2(middle->position().x, middle->position().y - kRow.height - kRowGap));
    auto medal = [](eng::Node* r, int tag, eng::Vec2 at) {
        eng::Sprite* icon = eng::Sprite::create("img/icons/icon_medal.png");
        icon->setPosition(at);
        r->addChild(icon, kMedalZ, tag);
        return icon;
    };
    medal(top, kBaseMedalTag, kTopMedalAt);
    medal(bottom, kTimeMedalTag, kMedalAt);
    medal(middle, kCountMedalTag, kMedalAt);
    // Offsets within a row. In the two tall ones the medal at (24, 53) puts the condition at (44,
    // 53), the status text at (44, 20) and the value at (108, 20).
    const eng::Vec2 beside(kLabelRight, 0), below(0, -kStatusBelow), after(kValueRight, 0);

    // The base.
    if (bonusAt(0)) baseLabel_ = label(top, gLanguage.getString("destroy_the_enemy_base"), kTopMedalAt + beside, kGreen, true);
    else top->setVisible(false);
    // The time.
    if (LevelBonus* time = bonusAt(1)) {
        // onEvent tests this flag before it touches the clock, which is made in this branch alone.
        hasTime_ = true;
        const int value = valueOf(time);
        timeFailsAt_ = failsAt(time->condition, value);
        timeLabel_ = label(bottom, filled("cond_time_desc", {value / 60, value % 60}), kMedalAt + beside, kGreen, true);
        usedTimeLabel_ = label(bottom, gLanguage.getString("used_time"), timeLabel_->position() + below, kLight, true);
        clock_ = label(bottom, "00:00", usedTimeLabel_->position() + after, kLight, false);
    } else {
        bottom->setVisible(false);
    }
    // The kills or losses.
    if (LevelBonus* counted = bonusAt(2)) {
        countIsKill_ = counted->condition.key == ConditionKey::kKill;
        countIsLoss_ = counted->condition.key == ConditionKey::kLoss;
        const int value = valueOf(counted);
        // Kills get no such limit: a kill count is shown but does not turn the row red.
        if (countIsLoss_) lossFailsAt_ = failsAt(counted->condition, value);
        countCondLabel_ = label(middle, filled(countIsKill_ ? "cond_kill_desc" : "cond_loss_desc", {value}),
                                kMedalAt + beside, kGreen, true);
        countStatusLabel_ = label(middle, gLanguage.getString(countIsKill_ ? "has_killed" : "have_lost"),
                                  countCondLabel_->position() + below, kLight, true);
        count_ = label(middle, "0", countStatusLabel_->position() + after, kLight, false);
    } else {
        middle->setVisible(false);
    }

    // The tabs: the left one mirrored, so that it sticks out of the panel's left side.
    leftTab_ = CreaterEx::createItemSprite("img/buttons/bt_medal_tip.png", eng::Vec2(0, kBox.height / 2),
                                           eng::MenuItem::Handler([this](eng::MenuItem*) { touchLeftButton(); }, this));
    leftTab_->setAnchorPoint(eng::Vec2(0, 0.5f));
    // The mirroring is about the anchor on the box's left edge, so the picture extends outwards to
    // the left and not over the rows.
    leftTab_->setScaleX(-1);
    leftTab_->setCascadeColor(true);   // its flash tints the picture
    leftTab_->setVisible(false);
    rightTab_ = CreaterEx::createItemSprite("img/buttons/bt_medal_tip.png", eng::Vec2(kBox.width, kBox.height / 2),
                                            eng::MenuItem::Handler([this](eng::MenuItem*) { touchRightButton(); }, this));
    rightTab_->setAnchorPoint(eng::Vec2(0, 0.5f));
    rightTab_->setVisible(false);
    tabs_ = eng::Menu::create({leftTab_, rightTab_});
    tabs_->setPosition(0, 0);
    box_->addChild(tabs_);

    // The banner with the mission's name, just below the screen.
    eng::Scale9Sprite* banner = eng::Scale9Sprite::create("img/red_scroll.png");
    banner->setPreferredSize(eng::Size(w, kBannerHeight));
    // With the top edge as anchor, y 0 leaves the whole 74 units below the screen, and y 135 shows
    // the banner from 61 to 135.
    banner->setAnchorPoint(eng::Vec2(0.5f, 1));
    banner->setPosition(w * 0.5f, 0);
    addChild(banner, 0, kBannerTag);
    eng::Label* name = eng::Label::create(gGame ? gGame->getCurrMapName() : "", fontName(), kBannerTextSize);
    name->setPosition(w / 2, kBannerHeight / 2 + 1);
    banner->addChild(name);
    UtilEx::createStroke(name, kBannerOutlineWidth, kBannerOutline);
    return true;
}

void MedalTip::onEnter() {
    eng::Layer::onEnter();
    for (int id : kEvents) gEventDispatcher.registerHandler(id, this, &MedalTip::onEvent);
}

void MedalTip::onExit() {
    // Must match onEnter, or the dispatcher would go on calling a panel that has left the stage.
    for (int id : kEvents) gEventDispatcher.removeHandler(id, this);
    if (gInstance == this) gInstance = nullptr;
    eng::Layer::onExit();
}

// Two timelines start together. The box leaves after kOutAfterSeconds whatever the banner does;
// the banner rises for 0.3 s, waits 3.9 s and sinks for 0.3 s, so the introduction ends after
// about 4.5 s. The banner is then removed, and a later call would move just the box.
void MedalTip::displayIntroduction() {
    scheduleOnce(&MedalTip::moveOutAfterIntroduction, kOutAfterSeconds);
    eng::Node* banner = getChildByTag(kBannerTag);
    if (!banner) return;
    const float x = banner->position().x;
    banner->runAction(eng::Sequence::create({
        eng::EaseExponentialOut::create(eng::MoveTo::create(kBannerRiseSeconds, eng::Vec2(x, kBannerUp))),
        eng::DelayTime::create(kBannerWait),
        eng::EaseExponentialOut::create(eng::MoveTo::create(kBannerRiseSeconds, eng::Vec2(x, 0))),
        eng::CallFunc::create(eng::Callback<>(
            [this, banner] {
                banner->removeFromParent();
                onIntroductionFinished();
            },
            this)),
    }));
}

void MedalTip::moveOutAfterIntroduction(float) { moveToOut(); }

void MedalTip::onIntroductionFinished() {
    eng::log("Medal Tip Finished!");
    gEventDispatcher.dispatchEvent(kEventMedalIntroFinished, nullptr);
}

// Stopping the running slide keeps two moves from pulling at the box and drops a pending
// moveToOutFinished. On a screen 640 wide the centre goes to 780, which puts the box's left edge
// at 640, so just the left tab can reach back into view.
void MedalTip::moveToOut() {
    const float w = eng::Director::instance().winSize().width;
    box_->stopAllActions();
    box_->runAction(eng::Sequence::create({
        eng::EaseExponentialOut::create(
            eng::MoveTo::create(kSlideSeconds, eng::Vec2(w + kBox.width / 2, box_->position().y))),
        eng::CallFunc::create(this, &MedalTip::moveToOutFinished),
    }));
}

// The left tab starts 50 units inside the box and slides to its edge. The right tab is still off
// the screen here, ready for the box's return.
void MedalTip::moveToOutFinished() {
    leftTab_->setPositionX(kTabStartX);
    leftTab_->setVisible(true);
    rightTab_->setVisible(true);
    leftTab_->runAction(eng::EaseExponentialOut::create(
        eng::MoveTo::create(kTabSlideSeconds, eng::Vec2(0, leftTab_->position().y))));
}

// Leaves room for the right tab: with a screen of 640 and a tab of, say, 40, the centre goes to
// 460, the box ends at 600 and the tab fills the rest.
void MedalTip::touchLeftButton() {
    const float w = eng::Director::instance().winSize().width;
    leftTab_->setVisible(false);
    box_->stopAllActions();
    box_->runAction(eng::EaseExponentialOut::create(eng::MoveTo::create(
        kSlideSeconds, eng::Vec2(w - kBox.width / 2 - leftTab_->contentSize().width, box_->position().y))));
}

void MedalTip::touchRightButton() { moveToOut(); }

void MedalTip::greyMedal(int rowTag, int medalTag) {
    eng::Node* row = box_->getChildByTag(rowTag);
    auto* medal = row ? row->getChildByTagAs<eng::Sprite>(medalTag) : nullptr;
    if (medal) medal->setTexture(eng::TextureCache::instance().addImage("img/icons/icon_medal_gray.png"));
}

// The payload is an array of ints laid out by event: minutes and seconds at 0 and 1 for the time,
// the running total at 2 for kills and losses. Without a payload these events are ignored; the
// base's destruction needs none.
void MedalTip::onEvent(int type, const void* payload) {
    const int* data = static_cast<const int*>(payload);
    switch (type) {
    case kEventTimeUpdated: {
        if (!hasTime_ || !data) return;
        clock_->setString(clockText(data[0], data[1]));
        if (timeFailed_ || timeFailsAt_ < 0) return;
        // With a limit of less than 150 s, 2:29 is 149 and passes, while 2:30 is 150 and fails.
        if (data[0] * 60 + data[1] < timeFailsAt_) return;
        timeLabel_->setColor(kRed);
        clock_->setColor(kRed);
        greyMedal(kTimeRowTag, kTimeMedalTag);
        // Without this, later ticks would raise the alert again.
        timeFailed_ = true;
        alert();
        return;
    }
    case kEventBaseDestroyed:
        timeFailed_ = true;   // the clock can no longer fail the time condition
        return;
    case kEventEnemyKill:
    case kEventAllyKilled: {
        const bool counted = type == kEventEnemyKill ? countIsKill_ : countIsLoss_;
        if (!counted || !data) return;
        count_->setString(std::to_string(data[2]));
        // Kills stop here. For losses, "at most 5" fails from 6 on, and the flag keeps further
        // losses from repeating the alert.
        if (type != kEventAllyKilled || lossFailed_ || lossFailsAt_ < 0 || data[2] < lossFailsAt_) return;
        countCondLabel_->setColor(kRed);
        count_->setColor(kRed);
        greyMedal(kCountRowTag, kCountMedalTag);
        lossFailed_ = true;
        alert();
        return;
    }
    default:
        return;
    }
}

void MedalTip::alert() {
    // The left tab is hidden while the box is in view, where the red row itself can be seen, so
    // nothing flashes then.
    if (!leftTab_->isVisible()) return;
    // Stops an earlier flash by its tag and leaves the tab's slide running. The stopped flash does
    // not reach onAlertEnded; the new one does so in its place.
    leftTab_->stopActionByTag(kAlertActionTag);
    leftTab_->setColor(kRed);
    // Eight rounds of 0.4 s to orange and 0.4 s to white take 6.4 s.
    eng::Action* flash = eng::Sequence::create({
        eng::Repeat::create(eng::Sequence::create({
                                eng::EaseSineOut::create(eng::TintTo::create(kFlashSeconds, kFlashOrange)),
                                eng::EaseSineOut::create(eng::TintTo::create(kFlashSeconds, eng::Color3B(255, 255, 255))),
                            }),
                            kFlashes),
        eng::CallFunc::create(this, &MedalTip::onAlertEnded),
    });
    flash->setTag(kAlertActionTag);
    leftTab_->runAction(flash);
}

void MedalTip::onAlertEnded() {
    leftTab_->setColor(eng::Color3B(255, 255, 255));
    leftTab_->setOpacity(255);
}
