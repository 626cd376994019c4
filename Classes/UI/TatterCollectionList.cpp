/*
 * Builds the panel that lists the fragments with the count of each, and lets a finger drag and
 * fling it. init reads the ids and counts once and lays out one row per id under scrollNode_;
 * later changes to the counts are not picked up. Only the y of scrollNode_ moves, from 0 at the
 * top of the list to limit_ at its end. The touch methods drag it and, on release, can resume
 * update, which springs it back or glides and then pauses itself. Each move ends in
 * flushLayerVisible, which hides rows outside the visible band.
 */
#include "UI/TatterCollectionList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Language/Language.h"
#include "Model/FragmentManager.h"
#include "Model/FragsNum.h"
#include "UI/CreaterEx.h"
#include "UI/UtilEx.h"
#include "engine/app/Clock.h"
#include "engine/app/Director.h"
#include "engine/input/Touch.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"

namespace {

// Not owned; it points at the list made last until that one leaves the stage or dies.
TatterCollectionList* sInstance = nullptr;

const eng::Size kPanelSize(528, 644);
const eng::Vec2 kPanelAt(314, 0);
constexpr float kFirstRowX = 120;
constexpr float kFirstRowY = 534;
const eng::Size kCountBoxSize(110, 38);
constexpr float kUpperFromTop = 240;
constexpr float kLowerFromTop = 720;
constexpr float kTouchTopFromTop = 140;
constexpr float kTouchBottomFromTop = 810;
constexpr float kFirstFlushDelay = 0.3f;

// The feel of the drag and the glide.
constexpr float kCreepScale = 1136;       // past an end the list creeps by this over the finger's y
constexpr float kTapDistance = 15;
constexpr float kClockUnit = 200;         // process ticks per counted unit
constexpr int kSlowestFling = 699;        // counted units
constexpr float kFlingFactor = 100 * 0.8f;
constexpr float kSpring = 0.26f;          // share of the way back per frame
constexpr float kFriction = 0.85f;
constexpr float kStopSpeed = 0.5f;

bool chineseSizes() { return gLanguage.getLanCode() == kLangZh; }

} // namespace

TatterCollectionList* TatterCollectionList::initLayer() {
    auto* list = new TatterCollectionList();
    if (!list->init()) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    sInstance = list;
    return list;
}

TatterCollectionList* TatterCollectionList::getInstance() { return sInstance; }

TatterCollectionList::~TatterCollectionList() {
    if (sInstance == this) sInstance = nullptr;
}

bool TatterCollectionList::init() {
    const bool zh = chineseSizes();
    eng::Scale9Sprite* panel = eng::Scale9Sprite::create("img/black_blue_stroke.png");
    panel->setAnchorPoint(eng::Vec2(0.5f, 1));
    panel->setPreferredSize(kPanelSize);
    panel->setPosition(kPanelAt);
    addChild(panel);

    eng::Sprite* title = eng::Sprite::create("img/title_under.png");
    title->setAnchorPoint(eng::Vec2(0.5f, 1));
    title->setPosition(kPanelSize.width / 2, kPanelSize.height - 28);
    panel->addChild(title);
    eng::Label* titleText =
        eng::Label::create(gLanguage.getString("collection_forms"), gLanguage.getString("font_name"), 28,
                           eng::Size(200, 40), eng::TextHAlign::Center, eng::TextVAlign::Center);
    titleText->setPosition(title->contentSize().width / 2, title->contentSize().height / 2 + 1);
    title->addChild(titleText, 9);

    scrollNode_ = eng::Layer::create();
    scrollNode_->setPosition(0, 0);
    panel->addChild(scrollNode_);

    std::vector<int> ids;
    FragmentManager::getTotalFrags(ids);
    FragsNum counts;
    counts.load(ids);
    float contentHeight = 0;
    for (size_t k = 0; k < ids.size(); ++k) {
        const int id = ids[k];
        contentHeight += kRowHeight;
        eng::Node* row = eng::Node::create();
        row->setPosition(kFirstRowX, kFirstRowY - kRowHeight * static_cast<float>(k));
        scrollNode_->addChild(row);

        const char* iconImage = FragmentManager::getFragIcon(id);
        eng::Sprite* icon = eng::Sprite::create(iconImage ? iconImage : "");
        icon->setPosition(zh ? 0 : -10, 0);
        row->addChild(icon);

        eng::Label* name = eng::Label::create(FragmentManager::getFragName(id), gLanguage.getString("font_name"),
                                              zh ? 28 : 24, eng::Size(200, 40), eng::TextHAlign::Left,
                                              eng::TextVAlign::Center);
        name->setAnchorPoint(eng::Vec2(0, 1));
        name->setPosition(icon->position() + eng::Vec2(30, 20));
        name->setColor(UtilEx::getFragColor(id));
        row->addChild(name);
        UtilEx::createStroke(name, 2.4f, eng::Color3B(30, 30, 30));

        eng::Scale9Sprite* box = eng::Scale9Sprite::create("img/black_gray_stroke.png");
        box->setPreferredSize(kCountBoxSize);
        box->setAnchorPoint(eng::Vec2(0, 0.5f));
        box->setPosition(icon->position() + eng::Vec2(zh ? 195 : 215, 0));
        row->addChild(box);
        char count[16];
        std::snprintf(count, sizeof count, "%d", counts.getFragNum(id));
        CreaterEx::createAtlasText(box, count, eng::Vec2(0, 0.5f), eng::Vec2(10, kCountBoxSize.height / 2), 0.72f, 255,
                                   eng::Color3B(255, 255, 255), true);
    }

    // How far the list can move up; 0 when the rows fit, so that there is no room to scroll.
    limit_ = std::max(0.0f, contentHeight - kVisibleHeight);
    const float h = eng::Director::instance().winSize().height;
    // World heights between which a row is shown: a window 1136 high gives 416 to 896.
    upper_ = h - kUpperFromTop;
    lower_ = h - kLowerFromTop;

    // Rows are hidden by world position, which is not settled while init runs, so init hides none
    // of them itself.
    scheduleOnce(&TatterCollectionList::firstFlush, kFirstFlushDelay);
    scheduleUpdate();
    // The update stays scheduled but paused; releasing a finger can resume it, and it pauses
    // itself when the list rests.
    setUpdatePaused(true);
    setTouchPriority(0);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

// A row is shown or hidden whole, judged by its origin, with both bounds excluded.
void TatterCollectionList::flushLayerVisible() {
    for (eng::Node* row : scrollNode_->children()) {
        const float y = scrollNode_->convertToWorldSpace(row->position()).y;
        row->setVisible(y > lower_ && y < upper_);
    }
}

bool TatterCollectionList::outOfBounds() const {
    const float y = scrollNode_->position().y;
    return y < 0 || y > limit_;
}

bool TatterCollectionList::onTouchBegan(eng::Touch* touch) {
    const float h = eng::Director::instance().winSize().height;
    const eng::Vec2 at = touch->location();
    // Nothing is taken while the panel is still below the screen, on its way in.
    if (!(at.y < h - kTouchTopFromTop && at.y > h - kTouchBottomFromTop)) return false;
    if (!(scrollNode_->convertToWorldSpace(eng::Vec2(0, 0)).y > 0)) return false;
    touchStart_ = at;
    clockAtStart_ = static_cast<float>(eng::Clock::processTicks());
    // Keeping the finger's distance from the list lets onTouchMoved follow it without a jump.
    // Pausing the update then stops a glide under the finger.
    grab_ = touchStart_ - scrollNode_->position();
    setUpdatePaused(true);
    return true;
}

void TatterCollectionList::onTouchMoved(eng::Touch* touch) {
    // A finger at the very bottom edge must not divide by zero.
    const float ty = std::max(1.0f, touch->location().y);
    const float current = scrollNode_->position().y;
    // Past the far end each move adds a little: 2 with the finger at 568. Below 0 the pull is
    // scaled down, so -100 at that height becomes -50.
    float offset = ty - grab_.y;
    if (offset > limit_) offset = current + kCreepScale / ty;
    else if (offset < 0) offset = offset * ty / kCreepScale;
    scrollNode_->setPositionY(offset);
    flushLayerVisible();
}

void TatterCollectionList::onTouchEnded(eng::Touch* touch) {
    touchEnd_ = touch->location();
    // Past an end no fling is measured; update pulls the list back.
    if (outOfBounds()) {
        setUpdatePaused(false);
        return;
    }
    const float d = std::fabs(touchStart_.y - touchEnd_.y);
    if (d <= kTapDistance) return;
    // A drag of 300 in 20000 ticks counts 100 units, giving a speed of 300 / 100 * 80 = 240 per
    // frame. The floor of 1 avoids dividing by zero after a very quick flick.
    int count = static_cast<int>((static_cast<float>(eng::Clock::processTicks()) - clockAtStart_) / kClockUnit);
    count = std::max(count, 1);
    // A slower drag leaves the list where the finger let go.
    if (count > kSlowestFling) return;
    speed_ = d / static_cast<float>(count) * kFlingFactor;
    if (touchStart_.y > touchEnd_.y) speed_ = -speed_;
    setUpdatePaused(false);
}

// A cancelled touch measures no fling and only starts the pull back from past an end.
void TatterCollectionList::onTouchCancelled(eng::Touch* touch) {
    touchEnd_ = touch->location();
    if (outOfBounds()) setUpdatePaused(false);
}

// Moves by frame, not by elapsed time. Past an end 26% of the overshoot goes each frame, -100 to
// -74. Otherwise the glide is clamped to the ends and slows by 15% a frame, so 240 falls to 0.5 in
// about 38 frames and the update pauses.
void TatterCollectionList::update(float) {
    float offset = scrollNode_->position().y;
    if (offset < 0) {
        offset -= offset * kSpring;
    } else if (offset > limit_) {
        offset -= (offset - limit_) * kSpring;
    } else if (std::fabs(speed_) > kStopSpeed) {
        offset = std::max(0.0f, std::min(offset + speed_, limit_));
        speed_ *= kFriction;
    } else {
        setUpdatePaused(true);
    }
    scrollNode_->setPositionY(offset);
    flushLayerVisible();
}

void TatterCollectionList::onExit() {
    // Dropped here already, as the list may still be held by others after it leaves the stage.
    if (sInstance == this) sInstance = nullptr;
    unscheduleUpdate();
    eng::Layer::onExit();
}
