#pragma once
// The build bar at the bottom of the battle screen: one button per fighter slot, left to
// right. A tap on a lit button builds its fighter; a tap on the guardian button selects
// the guardian slot for placement on the map (a second tap releases it); a tap on a
// button that cannot build shows why. Touches outside the bar go to the map.

#include "engine/base/Array.h"
#include "engine/scene/Layer.h"

class FighterSlot;
class FighterSlotView;

class FighterListView : public eng::Layer {
public:
    static constexpr float kBackgroundX = -16;
    static constexpr float kViewGap = 2;
    static constexpr float kTapDrift = 6;   // points a tap may move

    static FighterListView* create(eng::Size size);   // autoreleased; null when init fails
    // The size is not used: the bar takes its background's size. Fails without a world.
    bool init(eng::Size size);

    void cancelSelected();
    void setSelected(int index);   // 1-based slot index
    void onGuardianLocationSet(FighterSlot* slot);
    FighterSlotView* getSelected() const { return selected_; }
    const eng::RefArray<FighterSlotView>& getViews() const { return views_; }
    // The view of the 1-based slot index, or null.
    FighterSlotView* getView(int index) const;

    void onEnter() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onTouchCancelled(eng::Touch* touch) override;

protected:
    // Picks the button under the finger; false when the touch is not the bar's.
    bool touchTest(eng::Vec2 worldPoint);
    // The selected button is let go of: its normal look, and the light of a guardian that
    // can build again.
    void releaseLook(FighterSlotView* view);

    eng::RefArray<FighterSlotView> views_;
    FighterSlotView* selected_ = nullptr;   // one of views_
    eng::Vec2 start_;
    bool moved_ = false;
};
