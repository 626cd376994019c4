#pragma once
// The guide overlay: the captain's portrait slides in with a text box, a pulsing hand and,
// for a step with a target, a highlight around the target joined to the text box by a
// line. A tap in the step's acknowledge rectangle acknowledges the step 0.2 s after the
// finger lifts; otherwise the panel slides out after a fixed time and acknowledges by
// itself. Acknowledging performs the battle step's own action and posts
// "Update_tutorialpanel_notification" with the step (an IntValue).
//
// The panel itself draws nothing: each showing builds a panel layer (tag 1000) on the
// panel's own parent. That layer runs on the main scheduler, also in battle, so it slides,
// draws its line and times out while the battle it explains is paused. The panel takes
// touches one at a time at the priority its owner sets and never swallows them.

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

class Captain;

class TutorialPanel : public eng::Layer {
public:
    static constexpr int kPanelLayerTag = 1000;   // on the panel's parent
    static constexpr int kTextBoxTag = 1001;      // on the panel layer
    static constexpr int kHighlightTag = 1002;    // on the panel layer
    static constexpr const char* kNotification = "Update_tutorialpanel_notification";

    static constexpr float kSlideSeconds = 0.5f;
    // From the start of the slide-in to the start of the slide-out; the step is
    // acknowledged when the slide-out ends, half a second later.
    static constexpr float kBattleShownSeconds = 20;
    static constexpr float kShortStepShownSeconds = 6;   // battle step 7
    static constexpr float kStationShownSeconds = 30;
    static constexpr float kTapDelay = 0.2f;

    // Autoreleased, or null (logged "Null Captain!") without a captain. Only the captain's
    // portrait number is kept.
    static TutorialPanel* create(Captain* captain);
    bool init(Captain* captain);

    // A battle step (1 to 11). The target may be null; the point is its world position.
    void showTutorialCaptain(const std::string& text, int step, eng::Node* target, eng::Vec2 point);
    // A station step (12 to 16).
    void showTutorialCaptainOnMenu(const std::string& text, int step, eng::Node* target, eng::Vec2 point);
    // Acknowledges the step shown, once: nothing when the panel layer is gone.
    void displayAnimate(float dt = 0);

    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;

    int getStep() const { return step_; }
    int getPortrait() const { return portrait_; }
    // The parts of the step shown; null when there is none (or no step is shown).
    eng::Node* getPanelLayer() const;
    eng::Node* getTextBox() const;
    eng::Node* getHighlight() const;
    eng::Node* getHand() const;
    eng::Node* getContinueLabel() const;
    eng::Node* getPointerLine() const;
    eng::Node* getPortraitNode() const;
    // Where a touch must begin to be taken, in world space; empty without a step.
    eng::Rect acknowledgeRect() const;

private:
    struct Showing;
    void show(const Showing& how, const std::string& text, int step, eng::Node* target, eng::Vec2 point);
    void drawPointerLine();
    void slideOutFinished();
    void performStepAction();

    int portrait_ = 0;
    int step_ = 0;
};
