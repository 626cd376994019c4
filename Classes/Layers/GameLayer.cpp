/*
 * Builds the battle display and drives it from the opening to the closing windows. initGameWorld
 * makes the map view first and then the pieces laid out from one another: the minimap before the
 * button column, the captain panel before the fighter list. Once the scene transition is over, the
 * opening runs on dispatched events: a pan down the map, then displayIn slides the controls in and
 * brings up the own station, whose ready event may start the battle. Drags and flings share the
 * map offset and go through setMapOffset, which keeps map, overlay and minimap box together;
 * update advances the fling and then the battle world.
 */
#include "Layers/GameLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "Game/GameDirector.h"
#include "GameObject/Captain.h"
#include "GameObject/FighterHpSlot.h"
#include "GameObject/SkillType.h"
#include "Language/Language.h"
#include "Layers/CaptainPanel.h"
#include "Layers/FighterListView.h"
#include "Layers/GameScene.h"
#include "Layers/MapLayer.h"
#include "Map/GameMap.h"
#include "Map/GridMap.h"
#include "Map/MiniMap.h"
#include "Model/CommonSave.h"
#include "UI/BattleTutorialOver.h"
#include "UI/BuildSlot.h"
#include "UI/ButtonSound.h"
#include "UI/CreaterEx.h"
#include "UI/LangText.h"
#include "UI/MedalTip.h"
#include "UI/MissionResult.h"
#include "UI/PauseLayer.h"
#include "UI/SkillTimer.h"
#include "UI/TextFormat.h"
#include "UI/UtilEx.h"
#include "UI/WidgetCreator.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Clock.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/script/LuaEngine.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/ControlButton.h"

namespace {

constexpr const char* kSource = "jni/../../Classes/Layers/GameLayer";
// The step update falls back on when a frame outlasts the director's animation interval: a hitch
// of 0.5 s advances the battle by about 0.033 s.
constexpr float kFrame = 1.0f / 30;
// The captain panel and the fighter list hang on the UI layer, so starting it 190 below its place
// hides both until displayIn moves it to y 0.
constexpr float kUiLayerStartY = -190;
// Used three times: for the minimap's starting shift and, in displayIn, for the travel of the
// minimap and of the button column. The three must agree, or the column would no longer stand
// under the minimap.
constexpr float kMinimapSlide = 100;
constexpr float kOpeningDelay = 0.8f;
constexpr float kPreviewTime = 3;
constexpr float kDisplayInTime = 0.4f;
constexpr float kTipBoxY = 224;
const eng::Size kTipBoxSize(600, 70);
constexpr int kSkillTargetsPoint = 2;   // the skill type's target kind that waits for a map point

bool chinese() { return gLanguage.getLanCode() == kLangZh; }
float tipFontSize() { return chinese() ? 28 : 24; }
eng::Size winSize() { return eng::Director::instance().winSize(); }

// A setting still at 0 counts as not yet done, and one of the three is enough. The answer decides
// whether a tutorial layer is made at all, so tutorialLayer_ can stay null for a whole battle.
bool anyTutorialPending() {
    return gCommonSave.getInt(kSettingTutorial1) == 0 || gCommonSave.getInt(kSettingTutorial3) == 0 ||
           gCommonSave.getInt(kSettingUnlockGuard) == 0;
}

// The tip box and the guardian tip: a stroke frame with a centred text.
eng::Scale9Sprite* tipBox(const std::string& text, eng::Color3B color, eng::Scheduler* scheduler) {
    eng::Scale9Sprite* box = eng::Scale9Sprite::create("img/blue_stroke_6px.png");
    box->setPreferredSize(kTipBoxSize);
    // Lets a fade of the box carry over to its label; without it the text would stay solid while
    // the frame fades.
    box->setCascadeOpacity(true);
    // Box and label have to run on the same scheduler. displayTip passes the battle world's, while
    // the guardian tip passes null and both nodes keep their default.
    if (scheduler) box->setScheduler(scheduler);
    eng::Label* label = eng::Label::create(text, gLanguage.getString("font_name"), tipFontSize(), kTipBoxSize,
                                           eng::TextHAlign::Center, eng::TextVAlign::Center);
    label->setColor(color);
    label->setPosition(kTipBoxSize.width / 2, kTipBoxSize.height / 2);
    if (scheduler) label->setScheduler(scheduler);
    // The tag is how displayTip finds the label again to change the text of an existing box.
    box->addChild(label, 1, GameLayer::kTipLabelTag);
    return box;
}

} // namespace

GameLayer::GameLayer() {}

GameLayer::~GameLayer() {
    // onExit normally has done this already. The flags turn the second round into a no-op, and a
    // layer destroyed without leaving a stage still lets go of its registrations.
    unregisterEvents();
    if (observingTutorial_) eng::NotificationCenter::instance().removeObserver(this, kTutorialNotification);
    removeAllBuildSlots();
    skillTimers_.clear();
    eng::log("GameLayer Released!");
}

eng::Scene* GameLayer::scene() {
    GameScene* scene = GameScene::create();
    GameLayer* layer = GameLayer::create();
    if (!scene || !layer) return nullptr;
    scene->setTraceName("battle");
    scene->addChild(layer, 0, kSceneTag);
    return scene;
}

GameLayer* GameLayer::create() {
    auto* layer = new GameLayer();
    // A layer that fails init is not in the autorelease pool yet, so it is deleted by hand. One
    // that succeeds is handed out autoreleased, and the caller must add it to a parent or retain
    // it.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GameLayer::init() {
    // Must be set before initFighterList, which takes touchPriority() - 1. That gives -119, the
    // same as kControlPriority, so the controls come ahead of the map in the touch order.
    setTouchPriority(kMapPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setBackKeyEnabled(false);
    return true;
}

// --- Building the view ---

void GameLayer::initGameWorld() {
    eng::log("InitGameWorld!");
    highestOffset_ = 0;
    GameMap* map = gGame ? gGame->getMap() : nullptr;
    mapLayer_ = MapLayer::createWithMap(map);
    BATTLE_ASSERT(kSource, mapLayer_, "create map failed");
    // Everything below stands on the map view.
    if (!mapLayer_) return;
    addChild(mapLayer_.get(), 0);
    // getHpLayer and the getters beside it call these same functions on every request, so a later
    // call has to hand back the layer made here.
    BATTLE_ASSERT(kSource, mapLayer_->createHpLayer(), "Null HpLayer!");
    BATTLE_ASSERT(kSource, mapLayer_->createElementLayer(), "Null ElementLayer!");
    BATTLE_ASSERT(kSource, mapLayer_->createThursterLayer(), "Null ThrusterLayer!");
    BATTLE_ASSERT(kSource, mapLayer_->createMineralLayer(), "Null MineralLayer!");
    mapLayer_->initMinerals(map);
    mapLayer_->initSpaceStations(map);

    // Has the map's size and follows its offset, but is a child of this layer: what it holds
    // scrolls with the map while drawn above the map view (z 0) and below the controls (z 9999).
    overlay_ = eng::Node::create();
    overlay_->setContentSize(mapLayer_->contentSize());
    addChild(overlay_, kOverlayZ);

    const eng::Size win = winSize();
    eng::Sprite* nameBox = eng::Sprite::create("img/battle_ui/mission_name_box.png");
    nameBox->setAnchorPoint(eng::Vec2(0, 1));
    nameBox->setPosition(0, contentSize().height - 4);
    addChild(nameBox, 0);
    const eng::Size box = nameBox->contentSize();
    nameLabel_ = eng::Label::create(gGame->getCurrMapName(), "Arial-BoldMT", 20, eng::Size(box.width - 4, box.height),
                                    eng::TextHAlign::Left, eng::TextVAlign::Center);
    nameLabel_->setAnchorPoint(eng::Vec2(0, 0.5f));
    nameLabel_->setPosition(6, box.height / 2);
    UtilEx::createStroke(nameLabel_, 2.4f, eng::Color3B(20, 20, 20));
    nameBox->addChild(nameLabel_, 10);

    eng::Layer* ui = eng::Layer::create();
    ui->setPosition(0, kUiLayerStartY);
    addChild(ui, kUiLayerZ);
    uiLayer_ = ui;

    if (anyTutorialPending()) {
        eng::Layer* tutorial = eng::Layer::create();
        tutorial->setPosition(0, 0);
        addChild(tutorial, kTutorialLayerZ);
        tutorialLayer_ = tutorial;
        initTutorialLayer();
    }
    if (gCommonSave.getInt(kSettingTutorial1) == 0)
        setOutlinedText(nameLabel_, langText("map_tutorial"), 2.4f, eng::Color3B(20, 20, 20));

    initMiniMap();
    initGameButtons();
    initCaptainPanel();
    initFighterList();
    if (map->isFinite()) initMedalTip();
    else if (map->isEndless()) initEndlessBanner();

    mapLayer_->initGuardians(map);
    // The view opens on the enemy end, which leaves the preview the whole map to pan over. The
    // minimap has to exist by now for its box to start at the same place.
    setMapOffset(eng::Vec2(0, getMapMaxPositionY()));
    refreshMoney(gGame->getMoney());

    if (map->isEndless()) {
        eng::DigitLabel* clock = CreaterEx::createAtlasText(nullptr, "00:00", eng::Vec2(0.5f, 1),
                                                            eng::Vec2(win.width / 2, contentSize().height - 4), 0.8f,
                                                            255, eng::Color3B(255, 255, 0), true);
        // onEvent looks the clock up by this tag. Finite maps have none, so time events pass them
        // by.
        if (clock) addChild(clock, 0, kClockTag);
    }
}

void GameLayer::initMiniMap() {
    const eng::Size win = winSize();
    const float width = win.height == 960 ? 66 : 78;
    // On a 640 x 960 window the minimap is 66 wide and 820 * 0.32 = 262.4 high. It starts at x 640
    // - 66 - 9 + 100 = 665, just past the right edge, and ends at 565, leaving a margin of 9.
    const eng::Size size(width, (win.height - 140) * 0.32f);
    miniMap_ = MiniMap::create(gGame->getMap()->size, size);
    BATTLE_ASSERT(kSource, miniMap_, "create minimap failed");
    if (!miniMap_) return;
    // It rests 100 px further left; the opening slides it in.
    miniMap_->setPosition(win.width - width - 9 + kMinimapSlide, win.height - size.height - 10);
    addChild(miniMap_, 0);
}

void GameLayer::initGameButtons() {
    // The column stands under the minimap.
    if (!miniMap_) return;
    eng::Layer* buttons = eng::Layer::create();
    addChild(buttons, 0, kButtonsLayerTag);
    buttonsLayer_ = buttons;
    // Read from the minimap's shifted start, so the column begins off screen as well. With the
    // minimap at 665 and 66 wide, x is 697.5, and the slide of the whole buttons layer brings it
    // to 597.5.
    const float x = miniMap_->position().x + miniMap_->contentSize().width / 2 - 0.5f;
    float y = miniMap_->position().y - 60;

    // Returns null when the button cannot be made, so each result is tested before use. The tag is
    // what onButtonPressed switches on.
    auto make = [&](int tag, const char* normal, const char* pressed, const char* disabled, float at) {
        eng::ControlButton* button =
            WidgetCreator::createButton(normal, pressed, disabled, this, &GameLayer::onButtonPressed);
        if (!button) return static_cast<eng::ControlButton*>(nullptr);
        button->setTouchPriority(kControlPriority);
        button->setPosition(x, at);
        buttons->addChild(button, 0, tag);
        return button;
    };
    eng::ControlButton* pause = make(kPauseTag, "img/buttons/bt_pause_normal.png", "img/buttons/bt_pause_down.png",
                                     "img/buttons/bt_pause_down.png", y);
    // One button height plus a gap of 6. Without a pause button there is no height to read and the
    // step shrinks to 6.
    const float step = (pause ? pause->contentSize().height : 0) + 6;
    y -= step;
    eng::ControlButton* fast = make(kFastTag, "img/buttons/bt_fast_normal.png", "img/buttons/bt_fast_down.png",
                                    "img/buttons/bt_fast_down.png", y);
    const GameMap* map = gGame->getMap();
    // The speed button stays hidden in the tutorial battle and, until kSettingTutorial3 is set,
    // also on maps with a stage below 1 in a galaxy up to 1.
    const bool hideFast = gGameDirector.isTutorial() ||
                          (gCommonSave.getInt(kSettingTutorial3) == 0 && map->stage < 1 && map->galaxy <= 1);
    if (fast) fast->setVisible(!hideFast);
    // Stands on the same spot as the fast button. onButtonPressed swaps which of the two is
    // visible, so they must never be shown together.
    eng::ControlButton* normalSpeed = make(kSpeed1xTag, "img/buttons/bt_fast_1x_normal.png",
                                           "img/buttons/bt_fast_1x_down.png", "img/buttons/bt_fast_down.png", y);
    if (normalSpeed) {
        normalSpeed->setVisible(false);
        eng::Sprite* icon = eng::Sprite::create("img/icons/icon_speed_2x.png");
        icon->setPosition(-10, normalSpeed->contentSize().height / 2);
        normalSpeed->addChild(icon);
        icon->runAction(eng::RepeatForever::create(
            eng::Sequence::create({eng::FadeTo::create(0.5f, 50), eng::FadeTo::create(0.5f, 255)})));
    }
    if (eng::ControlButton* support = make(kSupportTag, "img/buttons/bt_support_normal.png",
                                           "img/buttons/bt_support_down.png", "img/buttons/bt_support_down.png",
                                           y - step))
        support->setVisible(false);
}

void GameLayer::initCaptainPanel() {
    BATTLE_ASSERT(kSource, !captainPanel_, "");
    if (captainPanel_) return;
    // The battle's own captain: the tutorial battle runs with a captain of its own.
    captainPanel_ = CaptainPanel::create(gGame->getCaptain());
    if (!captainPanel_) return;
    captainPanel_->setTouchPriority(kControlPriority);
    uiLayer_->addChild(captainPanel_, 15);
}

void GameLayer::initFighterList() {
    // Without a captain panel the list starts at the left edge and takes the full width less 4.
    // With a panel 150 wide on a 640 layer it is 640 - 150 - 4 = 486 wide.
    const float panelWidth = captainPanel_ ? captainPanel_->contentSize().width : 0;
    FighterListView* list = FighterListView::create(eng::Size(contentSize().width - panelWidth - 4, 160));
    BATTLE_ASSERT(kSource, list, "Init FighterList Failed!");
    if (!list) return;
    list->setPosition(panelWidth, -18);
    list->setTouchPriority(touchPriority() - 1);
    uiLayer_->addChild(list, 10);
    fighterList_ = list;
}

void GameLayer::initMedalTip() {
    // Null is allowed here: startOpening then counts the introduction as finished, and the end of
    // the preview brings the display in instead.
    medalTip_ = MedalTip::initLayer();
    if (medalTip_) addChild(medalTip_, 20);
}

void GameLayer::initEndlessBanner() {
    const eng::Size win = winSize();
    eng::Scale9Sprite* banner = eng::Scale9Sprite::create("img/red_scroll.png");
    banner->setPreferredSize(eng::Size(win.width, 74));
    banner->setAnchorPoint(eng::Vec2(0.5f, 1));
    banner->setPosition(win.width / 2, 0);
    addChild(banner, 0, kEndlessBannerTag);
    const eng::Size b = banner->contentSize();
    eng::Label* name = eng::Label::create(gGame->getCurrMapName(), gLanguage.getString("font_name"), 36);
    name->setColor(eng::Color3B(255, 255, 255));
    name->setPosition(b.width / 2, b.height / 2 + 1);
    UtilEx::createStroke(name, 2.5f, eng::Color3B(73, 17, 3));
    banner->addChild(name, 9);
    // The banner hangs from its top edge, so y 0 puts it just below the screen. It rises to 135,
    // waits 4 s, sinks back and removes itself, about 4.6 s in all.
    banner->runAction(eng::Sequence::create(
        {eng::EaseExponentialOut::create(eng::MoveTo::create(0.3f, eng::Vec2(win.width / 2, 135))),
         eng::DelayTime::create(4),
         eng::EaseExponentialOut::create(eng::MoveTo::create(0.3f, eng::Vec2(win.width / 2, 0))),
         eng::RemoveSelf::create()}));
}

eng::Node* GameLayer::getElementLayer() const { return mapLayer_ ? mapLayer_->createElementLayer() : nullptr; }
eng::Node* GameLayer::getThrusterLayer() const { return mapLayer_ ? mapLayer_->createThursterLayer() : nullptr; }
eng::Node* GameLayer::getHpLayer() const { return mapLayer_ ? mapLayer_->createHpLayer() : nullptr; }
eng::Node* GameLayer::getMineralLayer() const { return mapLayer_ ? mapLayer_->createMineralLayer() : nullptr; }
eng::Node* GameLayer::getSeatsLayer() {
    eng::Node* seats = mapLayer_ ? mapLayer_->createSeatsLayer() : nullptr;
    BATTLE_ASSERT(kSource, seats, "Null SeatsLayer!");
    return seats;
}

// --- Map offsets ---

void GameLayer::setMapOffset(eng::Vec2 offset) {
    if (mapLayer_) mapLayer_->setPosition(offset);
    if (overlay_) overlay_->setPosition(offset);
    // The minimap takes the distance from the own end as a positive number: an offset of -300
    // becomes 300.
    if (miniMap_) miniMap_->updateBoxPosition(eng::Vec2(offset.x, highestOffset_ - offset.y));
}

void GameLayer::moveMap(float, float dy) {
    if (!mapLayer_) return;
    const eng::Vec2 p = mapLayer_->position();
    setMapOffset(eng::Vec2(p.x, p.y + dy));
}

void GameLayer::scrollTo(eng::Vec2 offset, float seconds) {
    // Map and overlay are separate nodes, so each gets its own action. Target, time and easing
    // must be identical or they drift apart on the way.
    if (mapLayer_) mapLayer_->runAction(eng::EaseSineOut::create(eng::MoveTo::create(seconds, offset)));
    if (overlay_) overlay_->runAction(eng::EaseSineOut::create(eng::MoveTo::create(seconds, offset)));
}

// Ends a fling only. A scrollTo under way is an action on the nodes and carries on.
void GameLayer::stopMapScroll() { flingSpeed_ = 0; }

float GameLayer::getMapMaxPositionY() const {
    if (!gGame || !gGame->getMap()) return 0;
    // A window 960 high over a map 2000 high gives -1040. The clamps in onTouchMoved and update
    // need this to be 0 or less, so the map must be at least as tall as the window.
    return gGame->getWindowSize().height - gGame->getMap()->size.height;
}

float GameLayer::getMapMinPositionY() const { return highestOffset_; }

// --- Hit-point bars ---

FighterHpSlot* GameLayer::createHpSlot(bool ownSide, int sizeMode) {
    // May return null. With no map view to hold it, the slot comes back without a parent.
    FighterHpSlot* slot = FighterHpSlot::create(ownSide, sizeMode);
    eng::Node* layer = getHpLayer();
    if (slot && layer) layer->addChild(slot);
    return slot;
}

void GameLayer::removeHpSlot(eng::Node* slot) {
    if (slot) slot->removeFromParent();
}

// --- The opening ---

void GameLayer::onEnterTransitionFinished() {
    eng::Layer::onEnterTransitionFinished();
    // initGameWorld has to have run by now: without a map view no event handler is registered and
    // the opening does not start.
    if (gGame && mapLayer_) startOpening();
}

void GameLayer::onExit() {
    // The event bus keeps its handlers' targets alive: a layer leaving the stage lets go.
    unregisterEvents();
    if (observingTutorial_) {
        eng::NotificationCenter::instance().removeObserver(this, kTutorialNotification);
        observingTutorial_ = false;
    }
    eng::Layer::onExit();
}

void GameLayer::registerEvents() {
    if (eventsRegistered_) return;
    // Each event added here needs its removeHandler in unregisterEvents, or the bus goes on
    // holding this layer.
    gEventDispatcher.registerHandler(kEventMedalIntroFinished, this, &GameLayer::onEvent);
    gEventDispatcher.registerHandler(kEventStationReady, this, &GameLayer::onEvent);
    gEventDispatcher.registerHandler(kEventPreviewEnded, this, &GameLayer::onEvent);
    gEventDispatcher.registerHandler(kEventTimeUpdated, this, &GameLayer::onEvent);
    eventsRegistered_ = true;
}

void GameLayer::unregisterEvents() {
    if (!eventsRegistered_) return;
    eventsRegistered_ = false;
    gEventDispatcher.removeHandler(kEventMedalIntroFinished, this);
    gEventDispatcher.removeHandler(kEventStationReady, this);
    gEventDispatcher.removeHandler(kEventPreviewEnded, this);
    gEventDispatcher.removeHandler(kEventTimeUpdated, this);
}

// Drops all four handlers, the clock's time updates included, not just those of the opening.
void GameLayer::unregisterAnimObserver() { unregisterEvents(); }

void GameLayer::startOpening() {
    ownStationReady_ = false;
    displayedIn_ = false;
    // Registration comes before the introduction and the stations are set going, so none of their
    // events can be missed.
    registerEvents();
    if (gGame->getMap()->isFinite() && medalTip_) {
        // Cleared before the introduction starts, since its finish event sets the flag; clearing
        // it afterwards could wipe out that result.
        introFinished_ = false;
        medalTip_->displayIntroduction();
    } else {
        introFinished_ = true;
    }
    scheduleOnce(&GameLayer::enemyStationReady, kOpeningDelay);
}

void GameLayer::enemyStationReady(float) {
    if (mapLayer_) mapLayer_->onEnemyStationReady();
}

void GameLayer::startPreview() {
    const eng::Vec2 own(0, highestOffset_);
    // Only the map's sequence carries the callback. The overlay makes the same move without one,
    // so the end of the preview is dispatched once.
    mapLayer_->runAction(eng::Sequence::create({eng::EaseSineOut::create(eng::MoveTo::create(kPreviewTime, own)),
                                                eng::CallFunc::create(this, &GameLayer::onPreviewEnded)}));
    if (overlay_) overlay_->runAction(eng::EaseSineOut::create(eng::MoveTo::create(kPreviewTime, own)));
}

// Sent without data, so a handler of this event must not read through the pointer.
void GameLayer::onPreviewEnded() { gEventDispatcher.dispatchEvent(kEventPreviewEnded, nullptr); }

void GameLayer::displayIn(eng::Vec2 offset) {
    // The display comes in once per opening: a repeated event would slide the minimap
    // away and bring the station in twice.
    if (displayedIn_) return;
    displayedIn_ = true;
    // The preview moves map and overlay by actions, which leave the minimap's box behind. Setting
    // the offset here brings all three into line again.
    setMapOffset(offset);
    // The buttons layer starts at x 0, so an absolute move to -100 will do. The minimap's start
    // depends on the window, hence a relative move, and that one would add up if repeated.
    if (buttonsLayer_)
        buttonsLayer_->runAction(eng::EaseSineOut::create(eng::MoveTo::create(kDisplayInTime, eng::Vec2(-kMinimapSlide, 0))));
    if (miniMap_)
        miniMap_->runAction(eng::EaseSineOut::create(eng::MoveBy::create(kDisplayInTime, eng::Vec2(-kMinimapSlide, 0))));
    if (uiLayer_) uiLayer_->runAction(eng::EaseSineOut::create(eng::MoveTo::create(kDisplayInTime, eng::Vec2(0, 0))));
    mapLayer_->popAllyStation();
}

void GameLayer::onEvent(int eventId, const void* data) {
    if (!mapLayer_) return;
    switch (eventId) {
    case kEventStationReady:
        if (!data) return;
        // The data is an int: any value but 0 means the enemy station and starts the pan, 0 means
        // the own station and may start the battle.
        if (*static_cast<const int*>(data) != 0) {
            startPreview();
        } else {
            ownStationReady_ = true;
            onGameWorldReady();
        }
        break;
    case kEventPreviewEnded:
        // A finite map whose medal panel could not be made has no introduction to wait for.
        if (gGame && (gGame->getMap()->isEndless() || !medalTip_)) displayIn(eng::Vec2(0, 0));
        break;
    case kEventMedalIntroFinished:
        // Set before displayIn, which brings up the own station: when that station reports ready,
        // onGameWorldReady needs this flag to be true already. The map's current position is
        // passed so that the view does not jump.
        introFinished_ = true;
        displayIn(mapLayer_->position());
        break;
    case kEventTimeUpdated: {
        auto* clock = getChildByTagAs<eng::DigitLabel>(kClockTag);
        if (!clock || !data) return;
        // The data must point to two ints in a row; 3 and 7 show as 03:07.
        const int* time = static_cast<const int*>(data);
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%02d", time[0], time[1]);
        clock->setString(text);
        break;
    }
    default: break;
    }
}

void GameLayer::onGameWorldReady() {
    // Both the station and the introduction must be done. The state check keeps a repeated ready
    // event from starting a battle that is already in play.
    if (ownStationReady_ && introFinished_ && gGame && gGame->getState() != kGsPlay) gGame->onReadyToBattle();
}

// --- Map touches ---

bool GameLayer::onTouchBegan(eng::Touch* touch) {
    // Touch points are kept in this layer's space, which stands still during a drag. In the map's
    // space every move of the map would shift the reference it is measured from.
    touchStart_ = convertToNodeSpace(touch->location());
    touchLast_ = touchStart_;
    touchMoved_ = false;
    // Putting a finger down halts a running fling, so the map does not slide on under it.
    flingSpeed_ = 0;
    touchStartMs_ = eng::Clock::monotonicMs();
    return true;
}

void GameLayer::onTouchMoved(eng::Touch* touch) {
    touchMoved_ = true;
    if (!mapLayer_) return;
    const eng::Vec2 p = convertToNodeSpace(touch->location());
    eng::Vec2 offset = mapLayer_->position();
    offset.y += p.y - touchLast_.y;
    if (offset.y > getMapMinPositionY()) offset.y = getMapMinPositionY();
    else if (offset.y < getMapMaxPositionY()) offset.y = getMapMaxPositionY();
    setMapOffset(offset);
    // Updated even when the offset was clamped. Pulling past the end therefore builds up no slack,
    // and the map follows at once when the finger turns back.
    touchLast_ = p;
    flingSpeed_ = 0;
}

void GameLayer::onTouchEnded(eng::Touch* touch) {
    const eng::Vec2 p = convertToNodeSpace(touch->location());
    // Only the end point is compared with the start, so a finger that trembled, or wandered and
    // came back within 16 points, still counts as a tap.
    if (!touchMoved_ || p.distance(touchStart_) <= kTapRadius) {
        onTap(p);
        return;
    }
    const float dy = p.y - touchStart_.y;
    const int64_t ms = eng::Clock::monotonicMs() - touchStartMs_;
    // A fling must cover more than 50 points in at most 300 ms; anything else was a plain drag and
    // the map stays where it is. 150 points in 100 ms give 150 / (100 * 0.0014), about 1071.
    if (std::fabs(dy) <= kFlingMinDistance || ms > kFlingMaxMs) return;
    // A touch too short to measure flings at the top speed.
    const float speed = ms > 0 ? dy / (static_cast<float>(ms) * kFlingMsScale) : std::copysign(kFlingMaxSpeed, dy);
    flingSpeed_ = std::clamp(speed, -kFlingMaxSpeed, kFlingMaxSpeed);
    // A constant pull against the motion, as large as the starting speed, brings the map to rest
    // after about one second. A fling at 1071 thus covers roughly 535 points unless an end of the
    // map stops it.
    flingDeceleration_ = -flingSpeed_;
    eng::log("scroll rate: %f", flingSpeed_);
}

// A cancelled touch neither taps nor flings; the map stays where the drag left it.
void GameLayer::onTouchCancelled(eng::Touch*) { touchMoved_ = false; }

void GameLayer::onTap(eng::Vec2 layerPoint) {
    if (!gGame || !mapLayer_) return;
    // Goes through world space to take the map's offset into account: with the map at y -300, a
    // tap at y 400 in the layer lands on y 700 of the map.
    const eng::Vec2 point = mapLayer_->convertToNodeSpace(convertToWorldSpace(layerPoint));
    // With no slot selected, a tap matters only to a pending skill that waits for a point. With
    // one selected, the tap picks the guardian's cell, and a pending skill is not looked at.
    if (!gGame->getSelectedSlot()) {
        const Skill* pending = gGame->getPendingSkill();
        const SkillType* type = pending ? pending->getSkillType() : nullptr;
        if (type && type->getTarget() == kSkillTargetsPoint) gGame->launchSkill(point);
        return;
    }
    const GridMap* grid = gGame->getMap() ? gGame->getMap()->getGridMap() : nullptr;
    const eng::Vec2 cell = grid ? grid->getTouchCoord(point) : eng::Vec2(-1, -1);
    // Code 0 is a free cell. Column 0 and row 0 are refused, and so is the (-1, -1) used when
    // there is no grid, which keeps a null grid from being read.
    if (cell.x > 0 && cell.y > 0 && grid->getCode(static_cast<int>(cell.x), static_cast<int>(cell.y)) == 0) {
        eng::log("Grid Coord: %f %f", cell.x, cell.y);
        gGame->onGuardianLocationSet(cell);
    } else {
        eng::log("Grid %f %f Ocupied!", cell.x, cell.y);
        addForbidMark(point);
    }
}

void GameLayer::update(float dt) {
    // A long frame (a hitch, a debugger) counts as one frame, so the battle never jumps.
    if (dt > eng::Director::instance().animationInterval()) dt = kFrame;
    if (flingSpeed_ != 0 && mapLayer_) {
        const float speed = flingSpeed_ + flingDeceleration_ * dt;
        // The fling ends when the sign would flip, so braking never drives the map backwards: at
        // speed 20 with a deceleration of -1071, a step of 0.033 s gives about -15, which becomes
        // 0.
        flingSpeed_ = (speed > 0) == (flingSpeed_ > 0) && speed != 0 ? speed : 0;
        eng::Vec2 offset = mapLayer_->position();
        offset.y += dt * flingSpeed_;
        if (offset.y > getMapMinPositionY()) {
            offset.y = getMapMinPositionY();
            // Without this the fling would keep pushing against the end of the map until its speed
            // ran out.
            flingSpeed_ = 0;
        } else if (offset.y < getMapMaxPositionY()) {
            offset.y = getMapMaxPositionY();
            flingSpeed_ = 0;
        }
        setMapOffset(offset);
    }
    if (gGame) gGame->update(dt);
}

// --- Buttons ---

void GameLayer::setButtonShown(int tag, bool shown) {
    if (eng::Node* button = buttonsLayer_ ? buttonsLayer_->getChildByTag(tag) : nullptr) button->setVisible(shown);
}

void GameLayer::onButtonPressed(eng::Control* sender) {
    eng::log("onButtonPressed::");
    if (!sender || !gGame) return;
    switch (sender->tag()) {
    case kPauseTag: {
        // Only a battle in play can be paused; a press during the opening or after the end does
        // nothing.
        if (gGame->getState() != kGsPlay) return;
        // A pause without its window could never be ended.
        PauseLayer* pause = PauseLayer::initLayer();
        BATTLE_ASSERT(kSource, pause, "Null PauseLayer!");
        if (!pause) return;
        gGame->pauseGame();
        addChild(pause, kWindowZ);
        // The pause window's close brings a pending step back.
        if (anyTutorialPending() && tutorialStep > 0) unschedule(&GameLayer::showTutorialPanel);
        break;
    }
    case kFastTag:
        // The speed is doubled only from 1x, so the change cannot be applied twice. The buttons
        // are swapped either way.
        if (gGame->getSpeed() == 1) gGame->changeGameSpeed(2);
        setButtonShown(kFastTag, false);
        setButtonShown(kSpeed1xTag, true);
        eng::log("Game Speed Changed To %dx", gGame->getSpeed());
        break;
    case kSpeed1xTag:
        if (gGame->getSpeed() == 2) gGame->changeGameSpeed(1);
        setButtonShown(kFastTag, true);
        setButtonShown(kSpeed1xTag, false);
        eng::log("Game Speed Changed To %dx", gGame->getSpeed());
        break;
    case kSupportTag:
        // Runs through 1 to 15 and round again. The counter starts at 3, so the first press loads
        // background 4.
        if (++supportCounter_ > 15) supportCounter_ = 1;
        switchMapBackground(supportCounter_);
        break;
    default: break;
    }
}

void GameLayer::switchMapBackground(int index) {
    BATTLE_ASSERT(kSource, index >= 1 && index <= 15, "");
    if (index < 1 || index > 15 || !mapLayer_) return;
    char path[64];
    std::snprintf(path, sizeof path, "map_image/map-%d.ccbi", index);
    eng::Node* background = eng::SceneReader::load(path);
    // The new background is loaded before the old one is removed, so a failed load leaves the
    // current one in place.
    if (!background) return;
    mapLayer_->removeChildByTag(MapLayer::kBackgroundTag);
    background->setPosition(mapLayer_->contentSize().width / 2, 0);
    mapLayer_->addChild(background, 0, MapLayer::kBackgroundTag);
}

// --- Tips, marks, alerts ---

void GameLayer::refreshMoney(int amount) {
    if (captainPanel_) captainPanel_->updateSparNum(amount);
}

void GameLayer::displayTip(const char* text) {
    // A null text shows an empty box, as a std::string must not be built from a null pointer.
    const std::string shown = text ? text : "";
    eng::Node* box = getChildByTag(kTipBoxTag);
    if (box) {
        // The box is reused, and the earlier tip's sequence would still hide it: a tip shown 1 s
        // after another would vanish 0.8 s later.
        box->stopAllActions();
        auto* label = box->getChildByTagAs<eng::Label>(kTipLabelTag);
        BATTLE_ASSERT(kSource, label, "No Label Found!");
        if (label) label->setString(shown);
        // The last fade left the box at 120, or at 10 after closeTip, so it has to be made solid
        // again.
        box->setOpacity(255);
        box->setVisible(true);
    } else {
        box = tipBox(shown, eng::Color3B(255, 255, 255), gGame ? gGame->getScheduler() : nullptr);
        box->setPosition(winSize().width / 2, kTipBoxY);
        addChild(box, kOverlayZ, kTipBoxTag);
    }
    box->runAction(eng::Sequence::create({eng::FadeTo::create(1.8f, 120), eng::Hide::create()}));
}

void GameLayer::closeTip() {
    eng::Node* box = getChildByTag(kTipBoxTag);
    if (!box || !box->isVisible()) return;
    box->stopAllActions();
    box->runAction(eng::Sequence::create({eng::FadeTo::create(0.2f, 10), eng::Hide::create()}));
}

void GameLayer::showGuardianTip() {
    eng::Node* tip = getChildByTag(kGuardianTipTag);
    if (!tip) {
        tip = tipBox(langText("choose_defense_wings_pos"), eng::Color3B(0, 0, 0), nullptr);
        const float listTop = fighterList_ ? fighterList_->position().y + fighterList_->contentSize().height : 0;
        // The tip starts with its top edge level with the list's. For a list at -18 and 160 high
        // the top is 142, so the tip's centre is 107; rising by 72 to 179 puts its lower edge at
        // 144, just clear of the list.
        guardianTipOrigin_ = eng::Vec2(winSize().width / 2, listTop - tip->contentSize().height / 2);
        tip->setPosition(guardianTipOrigin_);
        addChild(tip, kOverlayZ, kGuardianTipTag);
    } else if (tip->isVisible()) {
        tip->stopActionByTag(kGuardianTipActionTag);
    } else {
        tip->setVisible(true);
    }
    // A hide cut short leaves the tip partly faded, and a finished one leaves it at 0.
    tip->setOpacity(255);
    eng::Action* rise = eng::EaseElasticOut::create(eng::MoveTo::create(
        0.8f, guardianTipOrigin_ + eng::Vec2(0, tip->contentSize().height + 2)));
    // Rise and hide share one tag, so whichever starts can stop the other; both at once would pull
    // the tip two ways.
    rise->setTag(kGuardianTipActionTag);
    tip->runAction(rise);
}

void GameLayer::hideGuardianTip() {
    eng::Node* tip = getChildByTag(kGuardianTipTag);
    // A tip already hidden needs nothing. One still sinking is visible, so a second call restarts
    // the move from where it stands.
    if (!tip || !tip->isVisible()) return;
    tip->stopActionByTag(kGuardianTipActionTag);
    eng::Action* hide = eng::Sequence::create(
        {eng::Spawn::create({eng::EaseSineOut::create(eng::MoveTo::create(0.4f, eng::Vec2(guardianTipOrigin_.x, 50))),
                             eng::FadeTo::create(0.4f, 0)}),
         eng::Hide::create()});
    hide->setTag(kGuardianTipActionTag);
    tip->runAction(hide);
}

void GameLayer::addForbidMark(eng::Vec2 mapPoint) {
    // The mark goes into the map's element layer, so the point must be in map coordinates and the
    // mark scrolls with the map.
    eng::Node* elements = getElementLayer();
    if (!elements) return;
    eng::Sprite* mark = eng::Sprite::create("img/icons/nopark.png");
    mark->setPosition(mapPoint);
    elements->addChild(mark, 1000);
    // Gone once it has faded, so repeated taps leave nothing behind.
    mark->runAction(eng::Sequence::create(
        {eng::EaseExponentialInOut::create(eng::FadeTo::create(1, 0)), eng::RemoveSelf::create()}));
}

void GameLayer::startBossAlert() {
    playButtonSound("Sounds/sound_warning.mp3");
    const eng::Size s = contentSize();
    eng::Sprite* icon = eng::Sprite::create("img/icons/icon_warning.png");
    icon->setPosition(s.width / 2, s.height * 0.91f);
    icon->setOpacity(0);
    addChild(icon, 0);
    // Fades in, blinks for 3 s and fades out, 3.7 s in all, then removes itself, so repeated
    // alerts do not pile up nodes.
    icon->runAction(eng::Sequence::create({eng::FadeTo::create(0.3f, 255), eng::Blink::create(3, 6),
                                           eng::FadeTo::create(0.4f, 0), eng::RemoveSelf::create()}));
}

// --- The end of a battle ---

void GameLayer::scheduleGameOverUI(float seconds) { scheduleOnce(&GameLayer::showGameResultUI, seconds); }

void GameLayer::scheduleTutorialOver(float seconds) { scheduleOnce(&GameLayer::tutorialOverUI, seconds); }

void GameLayer::showGameResultUI(float) {
    // The world is stopped first, and stays stopped even if the result window cannot be made.
    if (gGame) gGame->stopGameAction();
    if (MissionResult* result = MissionResult::initLayer()) addChild(result, kWindowZ);
}

void GameLayer::tutorialOverUI(float) {
    if (gGame) gGame->stopGameAction();
    if (BattleTutorialOver* over = BattleTutorialOver::create()) addChild(over, kWindowZ);
}

void GameLayer::onGameOver() { setTouchEnabled(false); }

void GameLayer::clearFighterList() {
    if (fighterList_) fighterList_->cancelSelected();
    // Drops the pointer only: the list stays a child of the UI layer. From here on
    // getFighterListView returns null and a newly made guardian tip takes 0 as the list's top.
    fighterList_ = nullptr;
}

void GameLayer::spawnCallBack(float) {
    // Unscheduled before the script runs, which makes this a one-time call and leaves alone a new
    // schedule the script may set up.
    unschedule(&GameLayer::spawnCallBack);
    eng::log("Enemy Wave Start ... ...");
    if (!gGame) return;
    // The script function is optional; with an empty name the world is still told that the spawn
    // round has finished.
    if (!gGame->getSpawnFunction().empty()) eng::LuaEngine::instance().callGlobal(gGame->getSpawnFunction());
    gGame->onSpawnCircleFinished();
}
