/*
 * Builds the scrolling stage list of one galaxy and takes the player from choosing a row to
 * starting the battle. A touch goes both to the layer, which scrolls and records in tapValid_
 * whether the gesture was short enough for a tap, and to the row buttons, which select only if
 * that flag and enabled_ allow it. Scroll positions run from 0 to maxPosY(); update() is paused
 * except while the list springs back or flings. Starting a stage pays energy first, locks the
 * controls, and leaves the slide-out and the game start to the callback of the flying icon.
 */
#include "UI/MissionList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "Game/GameDirector.h"
#include "Language/Language.h"
#include "Model/DataManager.h"
#include "Model/GalaxyData.h"
#include "Model/MissionStagesStatus.h"
#include "UI/ButtonSound.h"
#include "UI/CreaterEx.h"
#include "UI/FlyingEnergy.h"
#include "UI/GalaxyMap.h"
#include "UI/LangText.h"
#include "UI/MainButtonList.h"
#include "UI/NormalTip.h"
#include "UI/Statusbar.h"
#include "UI/UtilEx.h"
#include "Utils/AudioManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Clock.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/label/Label.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Menu.h"

namespace {

MissionList* gInstance = nullptr;

constexpr const char* kListSound = "Sounds/sound_stage_list.mp3";
const eng::Size kRow(518, 80);
constexpr float kRowX = 314, kFirstRowY = -45;
constexpr float kVisibleRows = 568;        // maxPosY = stages x 88 - this
constexpr float kSlideInFrom = 625;
constexpr float kSlideWidth = 624;
const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kPressed(180, 180, 180);
constexpr float kTopMargin = 140;
constexpr float kMoveAboveLowerBound = 100;
constexpr float kStretchScale = 1136;
constexpr float kSpring = 0.26f;
// Touch durations are counted in units of 200 clock ticks, and a gesture of 700 units (140000
// ticks) or more no longer flings.
constexpr long kClockUnit = 200;
constexpr long kMaxFlingTime = 699;
constexpr float kFlingGain = 100 * 0.8f;
constexpr float kFriction = 0.85f;
constexpr float kStopSpeed = 0.5f;

void playEffect(const char* path) {
    if (gAudioManager.getEffectsVolume() > 0) playButtonSound(path);
}

} // namespace

// The list owns the status from here on. If init() fails, release() runs the destructor, which
// deletes it, so the caller must not use or delete it after a null result.
MissionList* MissionList::initLayer(MissionStagesStatus* status) {
    auto* list = new MissionList();
    if (!list->init(status)) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    if (gInstance) eng::log("Previous Mission List Not Released!");
    gInstance = list;
    return list;
}

MissionList* MissionList::getInstance() { return gInstance; }

MissionList::~MissionList() {
    eng::log("MissionList Released!");
    if (gInstance == this) gInstance = nullptr;
    delete status_;
}

// Ten stages give 880 - 568 = 312. Six give 528 - 568, which is negative and becomes 0, so lists
// of up to six stages have no scroll range.
float MissionList::maxPosY() const { return std::max(0.0f, stageCount_ * kRowStep - kVisibleRows); }

// Stages count from 1 while the array counts from 0. Numbers out of range give null, which also
// covers selected_ = -1 before the first selection.
eng::ControlButton* MissionList::row(int stage) const {
    if (stage < 1 || stage > static_cast<int>(rows_.size())) return nullptr;
    return rows_[static_cast<size_t>(stage - 1)];
}

bool MissionList::init(MissionStagesStatus* status) {
    // Stored before any check can fail, so that the destructor frees it in every case.
    status_ = status;
    if (!CropLayer::init() || !status || !status->getGalaxy()) return false;
    const GalaxyData* galaxy = status->getGalaxy();
    selected_ = -1;
    lowerBound_ = layoutShift;
    // Both flags must be set before the rows are built: addRow() preselects a row through
    // touchStageEnd(), which ignores the call unless both are true.
    enabled_ = tapValid_ = true;
    flingSpeed_ = 0;
    stageCount_ = std::max<int>(0, galaxy->stages);
    // Rows up to this number are playable. The cap keeps it within the list; at 0 every row is
    // disabled and none is preselected.
    playable_ = std::min(status->getLastClearedStage(), stageCount_);

    backdrop_ = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 0), 624, 704);
    backdrop_->setPosition(0, -684);
    getPageContainer()->addChild(backdrop_, -1);
    backdrop_->runAction(eng::FadeTo::create(0.3f, 125));

    list_ = eng::Node::create();
    getPageContainer()->addChild(list_, 9);
    for (int i = 1; i <= stageCount_; ++i) addRow(i);

    bottomBar_ = eng::Scale9Sprite::create("img/blue_stroke.png");
    bottomBar_->setPreferredSize(eng::Size(600, 90));
    bottomBar_->setAnchorPoint(eng::Vec2(0.5f, 0));
    bottomBar_->setPosition(312, -674);
    getPageContainer()->addChild(bottomBar_, 9999);
    const eng::Size bar = bottomBar_->contentSize();
    eng::Label* name = eng::Label::create(langText(galaxy->name.c_str()), gLanguage.getString("font_name"), 28,
                                          eng::Size(320, 50), eng::TextHAlign::Center, eng::TextVAlign::Center);
    name->setPosition(183, bar.height / 2 + 8);
    name->setColor(eng::Color3B(0, 255, 255));
    bottomBar_->addChild(name);
    UtilEx::createStroke(name, 2.4f, eng::Color3B(0, 40, 55));
    eng::MenuItemSprite* back = CreaterEx::createItemSprite("img/buttons/bt_below.png", eng::Vec2(bar.width - 10, bar.height),
                                                            this, &MissionList::touchBackButton);
    back->setAnchorPoint(eng::Vec2(1, 1));
    const eng::Size item = back->contentSize();
    eng::Label* backText = eng::Label::create(gLanguage.getString("back_to_galaxy_map"), gLanguage.getString("font_name"),
                                              28, eng::Size(320, 50), eng::TextHAlign::Center, eng::TextVAlign::Center);
    backText->setPosition(120, item.height / 2);
    backText->setColor(eng::Color3B(0, 215, 255));
    back->addChild(backText);
    UtilEx::createStroke(backText, 2.4f, eng::Color3B(0, 25, 30));
    eng::Sprite* arrow = eng::Sprite::create("img/arrow_green.png");
    arrow->setPosition(210, backText->position().y);
    back->addChild(arrow);
    eng::Menu* backMenu = eng::Menu::create({back});
    backMenu->setPosition(0, 0);
    bottomBar_->addChild(backMenu, 9, kBackMenuTag);

    // The bar starts lower by its own height, so that the move ends at the position set above.
    bottomBar_->setPositionY(bottomBar_->position().y - bar.height);
    bottomBar_->runAction(eng::EaseExponentialOut::create(eng::MoveTo::create(0.4f, eng::Vec2(312, -674))));
    // Scrolled so that the last playable stage shows, the list slides in from the right.
    const float y = playable_ > 3 ? std::min(kRowStep * playable_ - 264, maxPosY()) : 0;
    // Three rows stay above the scroll offset: 5 playable stages of 10 give 440 - 264 = 176, two
    // rows scrolled away, while 8 would give 440 and are held to 312. The height is final from the
    // start; only x is animated.
    list_->setPosition(kSlideInFrom, y);
    list_->runAction(eng::EaseExponentialOut::create(eng::MoveTo::create(0.3f, eng::Vec2(0, y))));

    scheduleUpdate();
    // The update is scheduled once and then merely paused and resumed: the touch handlers wake it,
    // and it pauses itself when the list is at rest.
    setUpdatePaused(true);
    setTouchPriority(0);
    // Without swallowing, a touch the list accepts for scrolling can still reach the row button
    // under it.
    setSwallowsTouches(false);
    setTouchEnabled(true);
    playEffect(kListSound);
    return true;
}

void MissionList::addRow(int i) {
    eng::Scale9Sprite* face = eng::Scale9Sprite::create("img/buttons/bt_list.png");
    face->setPreferredSize(kRow);
    eng::ControlButton* button = eng::ControlButton::create(face);
    button->setPreferredSize(kRow);
    button->setZoomOnTouchDown(false);
    // Lets the pressed tint set on the button reach its label and icons too.
    button->setCascadeColor(true);
    button->setPosition(kRowX, kFirstRowY - kRowStep * (i - 1));
    button->addTarget(this, &MissionList::touchStageDown, eng::ControlEvent::TouchDown);
    button->addTarget(this, &MissionList::touchStageEnd, eng::ControlEvent::UpInside);
    button->addTarget(this, &MissionList::touchStageCancle,
                      eng::ControlEvent::DragExit | eng::ControlEvent::UpOutside | eng::ControlEvent::Cancel);
    // The child tag is the stage number, which touchStageEnd() reads back from the sender. Row 3
    // sits at -45 - 2 x 88 = -221.
    list_->addChild(button, 0, i);
    rows_.push(button);

    eng::Scale9Sprite* frame = eng::Scale9Sprite::create("img/buttons/bt_list_selected.png");
    frame->setPreferredSize(kRow);
    frame->setAnchorPoint(eng::Vec2(0, 0));
    frame->setPosition(0, 0);
    frame->setVisible(false);
    button->addChild(frame, 2, kSelectionTag);
    eng::Scale9Sprite* disabled = eng::Scale9Sprite::create("img/buttons/bt_list_disabled.png");
    disabled->setPreferredSize(kRow);
    button->setBackgroundForState(disabled, eng::ControlState::Disabled);

    char text[96];
    std::snprintf(text, sizeof text, "%s-%d", gLanguage.getString("stage"), i);
    eng::Label* label = eng::Label::create(text, gLanguage.getString("font_name"), 28, eng::Size(200, 50),
                                           eng::TextHAlign::Left, eng::TextVAlign::Center);
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    label->setPosition(80, kRow.height / 2);
    button->addChild(label, 99);

    const int lang = gLanguage.getLanCode() == kLangZh ? 1 : 0;
    eng::MenuItemSprite* start =
        CreaterEx::createS9ItemSprite("img/buttons/bt_common.png", eng::Size(145, 64),
                                      eng::Vec2(kRow.width - 10, kRow.height / 2), this, &MissionList::touchStartBattle,
                                      gLanguage.getString("start_battle"), eng::Color3B(50, 50, 50), lang == 0 ? 24 : 28);
    start->setAnchorPoint(eng::Vec2(1, 0.5f));
    eng::Menu* startMenu = eng::Menu::create({start});
    startMenu->setPosition(0, 0);
    startMenu->setVisible(false);
    button->addChild(startMenu, 9, kStartMenuTag);

    const bool playable = i <= playable_;
    eng::Sprite* icon = nullptr;
    if (!playable) {
        label->setColor(eng::Color3B(120, 120, 120));
        UtilEx::createStroke(label, 2.4f, eng::Color3B(0, 0, 0));
        button->setEnabled(false);
        icon = eng::Sprite::create("img/icons/icon_life_or_die_disabled.png");
    } else {
        label->setColor(eng::Color3B(0, 255, 255));
        UtilEx::createStroke(label, 2.4f, eng::Color3B(0, 30, 50));
        icon = eng::Sprite::create("img/icons/icon_life_or_die.png");
        // Preselects the last playable stage as if it had been tapped. It has to come after the
        // row is in rows_ and its frame and start menu are attached, because
        // setStartButtonVisible() looks them up there.
        if (i == playable_) touchStageEnd(button, eng::ControlEvent::UpInside);
        const int medals = status_->getStageScore(i);
        // Three sockets are drawn for each playable row and the first ones are filled: a score of
        // 2 puts medals at x 240 and 277 and leaves 314 empty.
        for (int j = 0; j < 3; ++j) {
            const eng::Vec2 at(label->position().x + 160 + 37 * j, kRow.height / 2);
            eng::Sprite* under = eng::Sprite::create("img/icons/icon_medal_under.png");
            under->setPosition(at);
            button->addChild(under, 9);
            if (j < medals) {
                eng::Sprite* medal = eng::Sprite::create("img/icons/icon_medal.png");
                medal->setPosition(at);
                button->addChild(medal, 9);
            }
        }
    }
    icon->setPosition(45, kRow.height / 2);
    button->addChild(icon, 9);
}

// The old row is cleared before the new one is shown, so choosing the selected row again leaves
// its button visible. With no valid previous row the first part does nothing.
void MissionList::setStartButtonVisible(int stage) {
    if (eng::ControlButton* previous = row(selected_)) {
        if (eng::Node* menu = previous->getChildByTag(kStartMenuTag)) menu->setVisible(false);
        if (eng::Node* frame = previous->getChildByTag(kSelectionTag)) frame->setVisible(false);
    }
    if (eng::ControlButton* chosen = row(stage)) {
        if (eng::Node* menu = chosen->getChildByTag(kStartMenuTag)) menu->setVisible(true);
        if (eng::Node* frame = chosen->getChildByTag(kSelectionTag)) frame->setVisible(true);
    }
    selected_ = stage;
    eng::log("Select Stage: %d %d", status_ && status_->getGalaxy() ? status_->getGalaxy()->number : -1, stage);
}

void MissionList::touchStageDown(eng::Control* sender, eng::ControlEvent) {
    if (enabled_) sender->setColor(kPressed);
}

// The tint is removed even when the tap does not count, otherwise a row released after a drag
// would stay dark.
void MissionList::touchStageEnd(eng::Control* sender, eng::ControlEvent) {
    if (enabled_ && tapValid_) {
        setStartButtonVisible(sender->tag());
        playEffect(kButtonCloseSound);
    }
    sender->setColor(kWhite);
}

void MissionList::touchStageCancle(eng::Control* sender, eng::ControlEvent) { sender->setColor(kWhite); }

void MissionList::notEnoughEnergyTipCallBack() {
    if (Statusbar* statusbar = Statusbar::getInstance()) statusbar->showBuyEnergyUI();
}

void MissionList::touchStartBattle(eng::MenuItem* sender) {
    if (!enabled_) return;
    // Payment comes before any locking, so the two failure exits below leave the list fully
    // usable.
    const int paid = gDataManager.spendEnergy(1, true);
    if (paid == DataManager::kTooFew) {
        NormalTip* tip = NormalTip::initLayer(langText("not_enough_energy_tip").c_str(), false, this,
                                              &MissionList::notEnoughEnergyTipCallBack,
                                              &MissionList::notEnoughEnergyTipCancel);
        eng::Scene* scene = eng::Director::instance().runningScene();
        if (tip && scene) scene->addChild(tip, kTipZ);
        return;
    }
    if (paid != DataManager::kDone) {
        eng::log("MissionList: the energy could not be paid");
        return;
    }
    // From here a second tap on the start button returns at once, so one start cannot pay twice
    // while the icon is flying.
    enabled_ = false;
    if (auto* backMenu = bottomBar_->getChildByTagAs<eng::Menu>(kBackMenuTag)) backMenu->setEnabled(false);
    setTouchEnabled(false);
    if (Statusbar* statusbar = Statusbar::getInstance()) statusbar->enabledAllMenu(false);
    if (MainButtonList* buttons = MainButtonList::getInstance()) buttons->setListEnabled(false);

    // The button is anchored at its right edge, so the target is shifted left by half its width,
    // 72.5 for a width of 145, and 2 up.
    const eng::Vec2 to = FlyingEnergy::worldPositionOf(sender) -
                         eng::Vec2(sender ? sender->contentSize().width / 2 : 0, -2);
    FlyingEnergy::launch(FlyingEnergy::statusbarIconPosition(), nullptr, to,
                         eng::Callback<>(this, &MissionList::startBattleAnimationCall));
    // The energy is already spent, so the save event goes out now and does not wait for the flight
    // to end.
    gEventDispatcher.dispatchEvent(kEventSaveProgress, nullptr);
    playEffect(kButtonTapSound);
}

// Runs as the callback given to the flying icon. selected_ is a real stage here, because a start
// button is only visible on the selected row.
void MissionList::startBattleAnimationCall() {
    unscheduleUpdate();
    moveOutAnimation();
    eng::log("Start Game Confirm");
    if (status_ && status_->getGalaxy()) gGameDirector.startGame(status_->getGalaxy()->number, selected_);
}

void MissionList::touchBackButton(eng::MenuItem*) {
    enabled_ = false;
    moveOutAnimation();
    playEffect(kButtonCloseSound);
}

// The scroll update is stopped first so that it no longer sets the list's position during the
// slide. The layer is removed after the bar's 0.31 s move, just longer than the 0.3 s of the list
// and the backdrop, so both can finish.
void MissionList::moveOutAnimation() {
    unscheduleUpdate();
    backdrop_->runAction(eng::FadeTo::create(0.3f, 0));
    list_->runAction(eng::EaseExponentialOut::create(eng::MoveBy::create(0.3f, eng::Vec2(-kSlideWidth, 0))));
    const float barHeight = bottomBar_->contentSize().height;
    bottomBar_->runAction(eng::Sequence::create({
        eng::EaseExponentialOut::create(eng::MoveBy::create(0.31f, eng::Vec2(0, -barHeight))),
        eng::CallFunc::create(this, &MissionList::removeSelf),
    }));
}

void MissionList::removeSelf() { removeFromParent(); }

void MissionList::onEnter() { CropLayer::onEnter(); }

// The galaxy map is enabled again here, so it happens however the list leaves the scene. The
// instance pointer is cleared now too, since a remaining reference could delay the destructor.
void MissionList::onExit() {
    setTouchEnabled(false);
    if (gInstance == this) gInstance = nullptr;
    rows_.clear();
    if (GalaxyMap* map = GalaxyMap::getInstance()) map->setEnabled(true);
    CropLayer::onExit();
}

bool MissionList::onTouchBegan(eng::Touch* touch) {
    if (!enabled_) return false;
    const eng::Vec2 p = touch->location();
    touchStart_ = p;
    const float top = eng::Director::instance().winSize().height - kTopMargin;
    const float listY = convertToWorldSpace(list_->position()).y;
    // Touches are refused at or below the lower bound and in the top 140 units of the window, so a
    // drag can only begin over the list area.
    if (!(p.y > lowerBound_ && p.y < top && listY > 0)) return false;
    touchTicks_ = eng::Clock::processTicks();
    // Remembers where the finger holds the list, so that it does not jump on the first move.
    // Pausing the update lets a touch halt a running fling or spring.
    dragOffset_ = p - list_->position();
    setUpdatePaused(true);
    return true;
}

void MissionList::onTouchMoved(eng::Touch* touch) {
    const float y = touch->location().y;
    float b = y - dragOffset_.y;
    // Past either end the list follows with resistance. Beyond the top each move event adds 1136 /
    // y, which is 2 at a touch height of 568; below 0 the overshoot is scaled by y / 1136, so -100
    // becomes -50 at that height.
    if (b > maxPosY()) b = list_->position().y + kStretchScale / y;
    else if (b < 0) b = b * y / kStretchScale;
    if (y > lowerBound_ + kMoveAboveLowerBound) list_->setPositionY(b);
}

void MissionList::onTouchEnded(eng::Touch* touch) {
    touchEnd_ = touch->location();
    const float y = list_->position().y;
    if (y < 0 || y > maxPosY()) {
        // Let go while stretched: it springs back, and the release is no tap.
        setUpdatePaused(false);
        tapValid_ = false;
        return;
    }
    // Only vertical travel counts: up to 15 units is a tap, anything more is a drag that must not
    // select a row.
    const float d = std::fabs(touchStart_.y - touchEnd_.y);
    if (d <= kTapDistance) {
        tapValid_ = true;
        return;
    }
    tapValid_ = false;
    // The lower limit of 1 avoids a division by zero for very quick gestures. A drag of 150 units
    // in 20000 ticks gives t = 100 and a speed of 150 / 100 x 80 = 120 per update; a downward drag
    // makes it negative.
    long t = static_cast<long>((eng::Clock::processTicks() - touchTicks_) / kClockUnit);
    if (t < 1) t = 1;
    if (t > kMaxFlingTime) return;
    flingSpeed_ = d / static_cast<float>(t) * kFlingGain;
    if (touchEnd_.y < touchStart_.y) flingSpeed_ = -flingSpeed_;
    setUpdatePaused(false);
}

// Differs from a normal release in that it never starts a fling and never makes taps valid; it can
// only rule one out.
void MissionList::onTouchCancelled(eng::Touch* touch) {
    touchEnd_ = touch->location();
    const float y = list_->position().y;
    if (y < 0 || y > maxPosY()) {
        setUpdatePaused(false);
        tapValid_ = false;
    } else if (std::fabs(touchStart_.y - touchEnd_.y) > kTapDistance) {
        tapValid_ = false;
    }
}

// Works per call, not per elapsed time. An overshoot loses 26 % each time, so -100 goes to -74 and
// then -54.76, and it snaps to the edge once less than 0.5 remains.
void MissionList::update(float) {
    float y = list_->position().y;
    const float top = maxPosY();
    if (y < 0) {
        y -= kSpring * y;
        if (y > -kStopSpeed) y = 0;   // at rest on the edge, so that taps count again
    } else if (y > top) {
        y -= kSpring * (y - top);
        if (y - top < kStopSpeed) y = top;
    } else if (std::fabs(flingSpeed_) > kStopSpeed) {
        // The clamp keeps a fling inside the range, so it never sets off the spring. The speed
        // falls by 15 % per call, 120 to 102 to 86.7, until it is 0.5 or less and the update
        // pauses.
        y = std::clamp(y + flingSpeed_, 0.0f, top);
        flingSpeed_ *= kFriction;
    } else {
        setUpdatePaused(true);
        return;
    }
    list_->setPositionY(y);
}
