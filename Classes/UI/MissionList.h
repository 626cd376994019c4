#pragma once
// The stages of one finite galaxy, opened from the galaxy map over the station: a row
// per stage with its name, a lock or battle icon and, for playable stages, up to three
// medals. Tapping a playable row selects it and shows its start button; starting pays
// one energy, flies an energy icon from the status bar to the button and then starts the
// battle. The list scrolls vertically with drag, fling and an elastic edge. One live
// instance while it exists.

#include <ctime>

#include "UI/CropLayer.h"
#include "engine/base/Array.h"
#include "engine/ui/Control.h"

class MissionStagesStatus;

namespace eng {
class ColorLayer;
class ControlButton;
class MenuItem;
class Scale9Sprite;
} // namespace eng

class MissionList : public CropLayer {
public:
    static constexpr int kStartMenuTag = 1190;
    static constexpr int kSelectionTag = 1930;
    static constexpr int kBackMenuTag = 1950;
    static constexpr float kRowStep = 88;
    static constexpr float kTapDistance = 15;
    static constexpr int kTipZ = 999;

    // Takes the status (also when it gives null); autoreleased; it becomes the live instance.
    static MissionList* initLayer(MissionStagesStatus* status);
    static MissionList* getInstance();

    virtual bool init(MissionStagesStatus* status);
    ~MissionList() override;

    virtual void touchBackButton(eng::MenuItem* sender = nullptr);
    virtual void touchStartBattle(eng::MenuItem* sender);
    virtual void startBattleAnimationCall();
    virtual void touchStageDown(eng::Control* sender, eng::ControlEvent event);
    virtual void touchStageEnd(eng::Control* sender, eng::ControlEvent event);
    virtual void touchStageCancle(eng::Control* sender, eng::ControlEvent event);
    virtual void setStartButtonVisible(int stage);
    // The highest scroll position: the list never rests below 0, however short it is.
    virtual float maxPosY() const;
    virtual void notEnoughEnergyTipCallBack();
    virtual void notEnoughEnergyTipCancel() {}
    virtual void moveOutAnimation();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onTouchCancelled(eng::Touch* touch) override;
    void update(float dt) override;

    eng::Node* list() const { return list_; }
    eng::ControlButton* row(int stage) const;
    int selectedStage() const { return selected_; }
    int playableStages() const { return playable_; }
    bool isEnabled() const { return enabled_; }
    bool isTapValid() const { return tapValid_; }
    float flingSpeed() const { return flingSpeed_; }
    const MissionStagesStatus* status() const { return status_; }

private:
    void addRow(int stage);
    void removeSelf();

    MissionStagesStatus* status_ = nullptr;   // owned
    eng::ColorLayer* backdrop_ = nullptr;
    eng::Node* list_ = nullptr;
    eng::Scale9Sprite* bottomBar_ = nullptr;
    eng::RefArray<eng::ControlButton> rows_;
    eng::Vec2 touchStart_, touchEnd_, dragOffset_;
    bool tapValid_ = false;
    bool enabled_ = false;
    std::clock_t touchTicks_ = 0;
    float flingSpeed_ = 0;
    float lowerBound_ = 0;
    int selected_ = -1;
    int stageCount_ = 0;
    int playable_ = 0;
};
