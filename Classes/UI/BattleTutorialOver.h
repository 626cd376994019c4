#pragma once
// The window after the guided first battle, in place of the result window: it dims the
// battle and shows the tutorial's captain with a guide text; a tap anywhere takes the
// player to the station, once. The battle layer adds it at z 30000.

#include "engine/scene/Layer.h"

namespace eng {
class MenuItem;
class Node;
} // namespace eng

class BattleTutorialOver : public eng::Layer {
public:
    static constexpr int kPortraitNumber = 4;   // whoever is on duty

    static BattleTutorialOver* create();   // autoreleased; null when it cannot be built
    bool init();

    void onButtonPressed(eng::MenuItem* item);

    eng::MenuItem* getBackdrop() const { return backdrop_; }
    eng::Node* getPortrait() const { return portrait_; }
    eng::Node* getTextBox() const { return textBox_; }

private:
    eng::MenuItem* backdrop_ = nullptr;
    eng::Node* portrait_ = nullptr;
    eng::Node* textBox_ = nullptr;
};
