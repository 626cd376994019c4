#pragma once
// The help panel the options page opens over itself: ten illustrated entries in a list
// that scrolls vertically, and a title bar whose "back" tab slides the panel away.

#include "UI/KineticScroll.h"
#include "UI/PanelTitleBar.h"
#include "engine/scene/Layer.h"

namespace eng {
class MenuItemSprite;
class Sprite;
} // namespace eng

class HelpLayer : public eng::Layer {
public:
    static constexpr int kEntryCount = 10;
    static constexpr float kEntryPitch = 145;
    static constexpr float kVisibleHeight = 577;
    static constexpr int kLockedIconTag = 444;
    static constexpr int kBackdropZ = -10;
    static constexpr int kTextZ = 9;

    static HelpLayer* initLayer();
    static HelpLayer* getInstance();   // the panel on stage (or just made), else null
    ~HelpLayer() override;

    virtual bool init();
    // entries x 145 - 577: the list's highest y.
    virtual float maxPosY() const;
    virtual void touchClose();
    // The icon of the fighter at that 1-based place of the player's list: its look at
    // its saved level when unlocked, a lock (tagged kLockedIconTag) when not.
    virtual eng::Sprite* getFighterIcon(int index);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onTouchCancelled(eng::Touch* touch) override;
    void update(float dt) override;

    eng::Node* getList() const { return list_; }
    eng::Node* getTitleBar() const { return titleBar_.bar; }
    eng::MenuItemSprite* getBackButton() const { return titleBar_.back; }
    eng::Node* getBackdrop() const { return backdrop_; }
    eng::Node* getEntry(int i) const;   // the row box of entry i (1..10)
    float getVelocity() const { return scroll_.velocity(); }

private:
    void addEntry(int i);

    eng::Node* list_ = nullptr;
    PanelTitleBar titleBar_;
    eng::Node* backdrop_ = nullptr;
    KineticScroll scroll_;
    bool enabled_ = true;
};
