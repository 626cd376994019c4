#pragma once
// The window that ends every battle but the tutorial: the outcome, the statistics and the
// gems earned, the medal conditions (finite maps) or the record bonus and fragment
// (endless maps), and the ways on: the next stage, a restart (both charged in energy, with
// an energy icon flying to the button) and the station. Everything it pays (gems, the
// first clear's energy, fragments) and the fighters it unlocks are settled while it is
// built, from the judge and the battle world. The battle layer adds it at z 30000.

#include "engine/scene/Layer.h"

namespace eng {
class Menu;
class MenuItem;
class MenuItemSprite;
class Node;
class Scale9Sprite;
class Sprite;
} // namespace eng

class MissionResult : public eng::Layer {
public:
    static constexpr int kNextTag = 100;
    static constexpr int kRestartTag = 101;
    static constexpr int kBackTag = 102;   // also the single "check" button
    static constexpr float kEnergyFlySeconds = 1.2f;

    static MissionResult* initLayer();   // autoreleased; null when it cannot be built
    bool init();

    void onButtonPressed(eng::MenuItem* item);
    void tipEnergyAlert();
    void onEnergyNotEnough();
    void onReadyToRestart();
    void onReadyToNextStage();
    void onCancelBuyEnergy() {}

    eng::Scale9Sprite* getWindow() const { return window_; }
    eng::Menu* getButtons() const { return buttons_; }
    eng::MenuItemSprite* getButton(int tag) const;
    eng::Sprite* getRestartEnergyIcon() const { return restartEnergyIcon_; }
    eng::Sprite* getNextEnergyIcon() const { return nextEnergyIcon_; }
    // The condition panel (medals or the endless rows) and the first clear's row, if any.
    eng::Node* getConditionPanel() const { return conditions_; }
    bool isFirstClear() const { return firstClear_; }
    int getFirstNewFighter() const { return newFighter_; }

private:
    void buildButtons(bool won, bool endless);
    eng::MenuItemSprite* addButton(int tag, const char* key, float y, bool withCost, int cost);
    // Spends the energy and flies an icon to the button's energy icon before `then`;
    // false when nothing was spent.
    bool payAndFly(int cost, eng::Sprite* toIcon, eng::MenuItemSprite* button, void (MissionResult::*then)());

    eng::Sprite* restartEnergyIcon_ = nullptr;
    eng::Sprite* nextEnergyIcon_ = nullptr;
    eng::Scale9Sprite* window_ = nullptr;
    eng::Menu* buttons_ = nullptr;
    eng::Node* conditions_ = nullptr;
    bool firstClear_ = false;
    int newFighter_ = 0;   // the first fighter this battle unlocked; 0 none
    int galaxy_ = 0;       // of the battle's map
    int stage_ = 0;
};
