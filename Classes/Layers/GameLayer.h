#pragma once
// The root layer of everything shown during a battle (tag 9000 in its scene): the map view
// with its object layers, the heads-up display, map touches, tips, the build-queue and
// skill-timer widgets, the battle tutorial and the end-of-battle windows. The battle world
// holds it (retained) and calls the operations below.

#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace eng {
class Scene;
}

class BuildSlot;
class CaptainPanel;
class FighterBuildTimer;
class FighterHpSlot;
class FighterListView;
class FighterSlot;
class MapLayer;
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
    static constexpr int kClockTag = 10010;
    static constexpr int kEndlessBannerTag = 10020;
    static constexpr int kWindowZ = 30000;

    GameLayer();
    ~GameLayer() override;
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

    // --- Map view ---
    void setMapOffset(eng::Vec2 offset);
    void scrollTo(eng::Vec2 offset, float seconds);
    void stopMapScroll();
    float getMapMaxPositionY() const;   // the lowest offset (negative): the enemy end in view
    float getMapMinPositionY() const;   // the highest offset, 0: the own end in view

    // --- Hit-point bars ---
    FighterHpSlot* createHpSlot(bool ownSide, int sizeMode);
    void removeHpSlot(eng::Node* slot);

    // --- Display ---
    void refreshMoney(int amount);
    void displayTip(const char* text);
    void closeTip();
    void showGuardianTip();
    void hideGuardianTip();
    void startBossAlert();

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

    // --- Build-queue and skill-timer widgets ---
    void addBuildSlot(FighterBuildTimer* timer);
    void onBuildTimerExpired(FighterBuildTimer* timer);
    void updateBuildSlots(float dt);
    int getActiveSlots() const;
    int getActiveSlots(const FighterSlot* slot) const;
    void clearBuildSlots();
    void removeAllBuildSlots();
    SkillTimer* startSkillTimer(float seconds, SkillType* type);
    void updateSkillTimer(float dt);

    // --- Battle tutorial ---
    void showTutorialPanel(float dt = 0);
    void setTouchEnableOnShowTutorial(bool enable);
    void unlockSpeedTutorial();
    void guardTutorial();
    int tutorialStep = 0;            // the next battle tutorial step, 0 none
    float tutorialStepDelay = 0;     // seconds before that step shows

    // --- Opening sequence ---
    void onGameWorldReady();

    // The layer's per-frame update: clamps the frame time, runs the fling, then the world.
    void update(float dt) override;

protected:
    eng::Retained<MapLayer> mapLayer_;
    eng::Node* overlay_ = nullptr;             // a child at z 999, moved with the map
    CaptainPanel* captainPanel_ = nullptr;     // children of the layer tree
    FighterListView* fighterList_ = nullptr;
    MiniMap* miniMap_ = nullptr;
    eng::RefArray<BuildSlot> buildSlots_{8};
    eng::RefArray<SkillTimer> skillTimers_{3};
    float highestOffset_ = 0;
    float flingSpeed_ = 0;
    float flingDeceleration_ = 0;
};
