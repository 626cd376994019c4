#pragma once
// The window behind the battle's pause button: music and sound switches, the way back to
// the battle, a restart (charged in energy as the result window charges it) and the way
// out: back to the station from a finite map, or out of the black hole on an endless map,
// which ends the run and has it judged. The battle layer pauses the world and adds the
// window at z 30000; closing it resumes the battle.

#include "engine/scene/Layer.h"
#include "engine/ui/Control.h"

namespace eng {
class ControlSwitch;
class Label;
class Menu;
class MenuItemSprite;
class Scale9Sprite;
class Sprite;
} // namespace eng

class PauseLayer : public eng::Layer {
public:
    static constexpr float kEnergyFlySeconds = 1.2f;

    static PauseLayer* initLayer();   // autoreleased; null when it cannot be built
    bool init();

    void touchBackToGame();
    void touchRestartGame();
    void touchBackToSpaceStation();
    void musicValueChanged(eng::Control* sender, eng::ControlEvent event);
    void soundValueChanged(eng::Control* sender, eng::ControlEvent event);

    // Message-box answers.
    void restartGameCallBack();
    void restartGameCancel() {}
    void backToSpaceStationCallBack();
    void backToSpaceStationCancel() {}
    void onEnergyNotEnough();
    void onCancelBuyEnergy() {}

    void onLayerClosed();
    void onReadyForRestart();

    eng::Scale9Sprite* getWindow() const { return window_; }
    eng::Menu* getButtons() const { return buttons_; }
    eng::MenuItemSprite* getCloseButton() const { return closeButton_; }
    eng::MenuItemSprite* getBackToGameButton() const { return backButton_; }
    eng::MenuItemSprite* getRestartButton() const { return restartButton_; }
    eng::MenuItemSprite* getLeaveButton() const { return leaveButton_; }
    eng::ControlSwitch* getMusicSwitch() const { return musicSwitch_; }
    eng::ControlSwitch* getSoundSwitch() const { return soundSwitch_; }
    eng::Sprite* getRestartEnergyIcon() const { return restartEnergyIcon_; }

private:
    eng::ControlSwitch* makeSwitch(const char* thumb, bool on, eng::Node* beside);
    void ask(const char* key, void (PauseLayer::*ok)(), void (PauseLayer::*cancel)());

    eng::Scale9Sprite* window_ = nullptr;
    eng::MenuItemSprite* backdrop_ = nullptr;
    eng::Label* musicLabel_ = nullptr;
    eng::Label* soundLabel_ = nullptr;
    eng::Label* backLabel_ = nullptr;
    eng::Label* restartLabel_ = nullptr;
    eng::Label* leaveLabel_ = nullptr;
    eng::Sprite* restartEnergyIcon_ = nullptr;
    eng::Menu* buttons_ = nullptr;
    eng::MenuItemSprite* closeButton_ = nullptr;
    eng::MenuItemSprite* backButton_ = nullptr;
    eng::MenuItemSprite* restartButton_ = nullptr;
    eng::MenuItemSprite* leaveButton_ = nullptr;
    eng::ControlSwitch* musicSwitch_ = nullptr;
    eng::ControlSwitch* soundSwitch_ = nullptr;
    bool endless_ = false;
};
