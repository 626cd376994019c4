#pragma once
// The root layer of everything shown during a battle (tag 9000 in its scene): the map view
// with its object layers, the heads-up display (mission name, minimap, pause and speed
// buttons, captain panel, build buttons), the opening sequence that ends in the battle
// being ready, map touches (drag, tap, fling), tips, the build-queue and skill-timer
// widgets, the battle tutorial and the end-of-battle windows. The battle world holds it
// (retained) and calls the operations below. Main thread only.
//
// The implementation is split by topic: GameLayer.cpp (the view, the opening, touches,
// buttons, tips, the end), GameLayerWidgets.cpp (the build-queue and skill-timer
// widgets) and GameLayerTutorial.cpp (the tutorial steps).

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace eng {
class Control;
class Label;
class Scene;
} // namespace eng

class BuildSlot;
class Captain;
class CaptainPanel;
class FighterBuildTimer;
class FighterHpSlot;
class FighterListView;
class FighterSlot;
class MapLayer;
class MedalTip;
class MiniMap;
class SkillTimer;
class SkillType;

class GameLayer : public eng::Layer {
public:
    static constexpr int kSceneTag = 9000;
    static constexpr int kButtonsLayerTag = 999;
    static constexpr int kPauseTag = 1000;
    static constexpr int kFastTag = 1001;
    static constexpr int kSupportTag = 1002;
    static constexpr int kSpeed1xTag = 1003;
    static constexpr int kGuardianTipTag = 10000;
    static constexpr int kTipBoxTag = 10001;
    static constexpr int kTipLabelTag = 100;
    static constexpr int kClockTag = 10010;
    static constexpr int kEndlessBannerTag = 10020;
    static constexpr int kGuardianTipActionTag = 20000;
    static constexpr int kTimerMoveActionTag = 10;
    static constexpr int kWindowZ = 30000;
    static constexpr int kTutorialLayerZ = 30000;
    static constexpr int kTutorialPanelZ = 998;
    static constexpr int kBuildSlotZ = 29999;
    static constexpr int kSkillTimerZ = 30000;
    static constexpr int kOverlayZ = 999;
    static constexpr int kUiLayerZ = 9999;
    static constexpr int kControlPriority = -119;
    static constexpr int kMapPriority = -118;
    static constexpr const char* kTutorialNotification = "Update_tutorialpanel_notification";

    // Map touches.
    static constexpr float kTapRadius = 16;
    static constexpr float kFlingMinDistance = 50;
    static constexpr int64_t kFlingMaxMs = 300;
    static constexpr float kFlingMsScale = 0.0014f;
    static constexpr float kFlingMaxSpeed = 2200;

    // How the tutorial layer makes and shows its panel. Tests hand in a stand-in; empty
    // members mean the real TutorialPanel.
    struct TutorialPanelHooks {
        std::function<eng::Layer*(Captain* captain)> create;
        std::function<void(eng::Layer* panel, const std::string& text, int step, eng::Node* target,
                           eng::Vec2 point)>
            show;
    };
    static void setTutorialPanelHooks(const TutorialPanelHooks& hooks);

    GameLayer();
    ~GameLayer() override;
    // The battle scene with a new layer tagged 9000 in it; null when it cannot be made.
    static eng::Scene* scene();
    static GameLayer* create();
    bool init();

    // Builds the view for the battle world's map (once per battle).
    void initGameWorld();

    // --- What the battle world reads ---
    MapLayer* getMapLayer() const { return mapLayer_.get(); }
    eng::Node* getElementLayer() const;
    eng::Node* getThrusterLayer() const;
    eng::Node* getHpLayer() const;
    eng::Node* getMineralLayer() const;
    eng::Node* getSeatsLayer();          // made on first request
    eng::Node* getOverlayLayer() const { return overlay_; }
    CaptainPanel* getCaptainPanel() const { return captainPanel_; }
    FighterListView* getFighterListView() const { return fighterList_; }
    MiniMap* getMiniMap() const { return miniMap_; }
    eng::Node* getUiLayer() const { return uiLayer_; }
    eng::Node* getButtonsLayer() const { return buttonsLayer_; }
    eng::Node* getTutorialLayer() const { return tutorialLayer_; }
    eng::Layer* getTutorialPanel() const { return tutorialPanel_; }
    MedalTip* getMedalTip() const { return medalTip_; }
    eng::Label* getNameLabel() const { return nameLabel_; }

    // --- Map view ---
    // The map view and the overlay to the point; the minimap's box follows.
    void setMapOffset(eng::Vec2 offset);
    // Adds dy to the map's y without clamping.
    void moveMap(float dx, float dy);
    void moveMap(eng::Vec2 delta) { moveMap(delta.x, delta.y); }
    void scrollTo(eng::Vec2 offset, float seconds);
    void scrollMap(eng::Vec2, float) {}
    void stopMapScroll();
    float getMapMaxPositionY() const;   // the lowest offset (negative): the enemy end in view
    float getMapMinPositionY() const;   // the highest offset, 0: the own end in view
    float getFlingSpeed() const { return flingSpeed_; }
    float getFlingDeceleration() const { return flingDeceleration_; }

    // --- Hit-point bars ---
    FighterHpSlot* createHpSlot(bool ownSide, int sizeMode);
    void removeHpSlot(eng::Node* slot);

    // --- Display ---
    void refreshMoney(int amount);
    void displayTip(const char* text);
    void closeTip();
    void showGuardianTip();
    void hideGuardianTip();
    void addForbidMark(eng::Vec2 mapPoint);
    void startBossAlert();
    void switchMapBackground(int index);
    void enableButtons(bool) {}

    // --- Control buttons (pause, fast, 1x, support) ---
    void onButtonPressed(eng::Control* sender);

    // --- End of battle ---
    void scheduleGameOverUI(float seconds);
    void scheduleTutorialOver(float seconds);
    void showGameResultUI(float dt = 0);
    void tutorialOverUI(float dt = 0);
    void onGameOver();
    void clearFighterList();
    void unregisterAnimObserver();

    // --- Script spawn hook ---
    void spawnCallBack(float dt);

    // --- Build-queue and skill-timer widgets (GameLayerWidgets.cpp) ---
    void addBuildSlot(FighterBuildTimer* timer);
    void onBuildTimerExpired(FighterBuildTimer* timer);
    void updateBuildSlots(float dt);
    int getActiveSlots() const;
    int getActiveSlots(const FighterSlot* slot) const;
    int getValidBuildSlots() const { return getActiveSlots(); }
    void clearBuildSlots();
    void removeAllBuildSlots();
    SkillTimer* startSkillTimer(float seconds, SkillType* type);
    void updateSkillTimer(float dt);
    const eng::RefArray<BuildSlot>& getBuildSlots() const { return buildSlots_; }
    const eng::RefArray<SkillTimer>& getSkillTimers() const { return skillTimers_; }
    // Where the widget of 1-based index n rests.
    static eng::Vec2 buildSlotPosition(int n, float widgetWidth);
    static eng::Vec2 skillTimerPosition(int n, float timerHeight);

    // --- Battle tutorial (GameLayerTutorial.cpp) ---
    void showTutorialPanel(float dt = 0);
    void updateTutorialPanel(eng::Object* step);
    void setTouchEnableOnShowTutorial(bool enable);
    void showMapEventOnTutorial(float y);
    void unlockSpeedTutorial();
    void guardTutorial();
    int tutorialStep = 0;            // the next battle tutorial step, 0 none
    float tutorialStepDelay = 0;     // seconds before that step shows

    // --- Opening sequence ---
    void onEnterTransitionFinished() override;
    void onExit() override;
    void onEvent(int eventId, const void* data);
    void onGameWorldReady();
    bool isOwnStationReady() const { return ownStationReady_; }
    bool isIntroductionFinished() const { return introFinished_; }

    // --- Map touches ---
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onTouchCancelled(eng::Touch* touch) override;

    // The layer's per-frame update: clamps the frame time, runs the fling, then the world.
    void update(float dt) override;

protected:
    void initMiniMap();
    void initGameButtons();
    void initCaptainPanel();
    void initFighterList();
    void initMedalTip();
    void initEndlessBanner();
    void initTutorialLayer();
    void startOpening();
    void enemyStationReady(float dt);
    void startPreview();
    void onPreviewEnded();
    void displayIn(eng::Vec2 offset);
    void registerEvents();
    void unregisterEvents();
    void onTap(eng::Vec2 layerPoint);
    void showMapOffset(float dt);
    void showMapOffsetEnded();
    void setButtonShown(int tag, bool shown);
    eng::Node* tutorialTarget(int step) const;
    void endTutorial();
    void abandonTutorial();

    eng::Retained<MapLayer> mapLayer_;
    eng::Node* overlay_ = nullptr;             // children of the layer tree
    eng::Node* uiLayer_ = nullptr;
    eng::Node* buttonsLayer_ = nullptr;
    eng::Node* tutorialLayer_ = nullptr;
    eng::Layer* tutorialPanel_ = nullptr;
    CaptainPanel* captainPanel_ = nullptr;
    FighterListView* fighterList_ = nullptr;
    MiniMap* miniMap_ = nullptr;
    MedalTip* medalTip_ = nullptr;
    eng::Label* nameLabel_ = nullptr;
    eng::RefArray<BuildSlot> buildSlots_{8};
    eng::RefArray<SkillTimer> skillTimers_;    // given room for 3 on first use
    float highestOffset_ = 0;

    bool ownStationReady_ = false;
    bool introFinished_ = false;
    bool eventsRegistered_ = false;
    bool displayedIn_ = false;
    bool observingTutorial_ = false;

    eng::Vec2 touchStart_;
    eng::Vec2 touchLast_;
    int64_t touchStartMs_ = 0;                 // on the engine's steady clock
    bool touchMoved_ = false;
    float flingSpeed_ = 0;                     // points per second, 0 none
    float flingDeceleration_ = 0;              // points per second squared

    int supportCounter_ = 3;
    eng::Vec2 guardianTipOrigin_;
};
