#pragma once
// One build button of the build bar: the fighter's icon, its light (on while the slot
// can build), its cost (red while money is short) or its free builds. It observes its
// build-bar slot and shows the pressed look while selected.

#include "Game/FighterSlotObserver.h"
#include "engine/scene/Node.h"

namespace eng {
class DigitLabel;
class Label;
class Sprite;
} // namespace eng

class FighterSlot;

class FighterSlotView : public eng::Node, public FighterSlotObserver {
public:
    static constexpr int kLightTag = 1000;
    static constexpr int kIconTag = 1001;
    static constexpr int kGlowTag = 9122;
    static constexpr int kLookActionTag = 100;

    static eng::Size getSlotViewSize() { return eng::Size(95, 120); }

    static FighterSlotView* create(FighterSlot* slot);   // autoreleased; null without a slot
    bool initWithSlot(FighterSlot* slot);
    ~FighterSlotView() override;   // stops observing a slot the world still has

    // Shows the light of a slot that can build, or the dark one; nothing when it shows already.
    void enableBuild(bool on);
    bool isLightOn() const { return lightOn_; }
    void touchState();    // the pressed look
    void normalState();   // the released look
    // Strictly inside the view's rectangle.
    bool hitTest(eng::Vec2 worldPoint) const;

    void onSlotEvent(FighterSlot* slot, int event, const void* data) override;
    FighterSlot* getSlot() const { return slot_; }
    bool isGuardian() const;

    eng::Sprite* getIcon() const { return icon_; }
    eng::Sprite* getLight() const { return light_; }
    eng::DigitLabel* getCostLabel() const { return cost_; }
    eng::Label* getFreeLabel() const { return free_; }

protected:
    void setCostRed(bool red);
    void showFreeBuilds(int count);

    FighterSlot* slot_ = nullptr;       // the world's
    eng::Sprite* icon_ = nullptr;       // children; the icon is absent when it could not be made
    eng::Sprite* light_ = nullptr;
    eng::Sprite* costBox_ = nullptr;
    eng::DigitLabel* cost_ = nullptr;
    eng::Label* free_ = nullptr;
    bool lightOn_ = false;
};
