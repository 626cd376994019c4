#pragma once
// The short loading bar in the status bar's stand that swaps the open content panel:
// it closes whatever panel is open, fills its bar in two steps of 0.1 s and then puts
// the requested panel into the stand. The carousel takes no touches meanwhile.

#include "engine/base/Array.h"
#include "engine/scene/Layer.h"

namespace eng {
class Label;
class Sprite;
} // namespace eng

class MiniLoading : public eng::Layer {
public:
    static constexpr float kStepSeconds = 0.1f;
    static constexpr int kCellCount = 10;

    // Autoreleased; it becomes the live instance. Null when it cannot be made.
    static MiniLoading* initLayer(int panel);
    static MiniLoading* getInstance();

    // Whether the panel of that number is open already.
    static bool isSameUI(int panel);
    // What the station guide switches on and off on the open panels for a step.
    static void setOtherLayerButtonEnableWhenTutorial(int step, bool enabled);
    static eng::Node* getPlainInfoLayerCollectionButton();
    static void showPlainInfoLayerTatterCollection();

    virtual bool init(int panel);
    // "Loading...<percent>%" with the cells lit up to it (one per 10 %).
    virtual void setLoadingLabelPro(int percent);
    virtual void startLoad(float dt);
    virtual void loadCompleted(float dt);
    void processCheck() {}

    void onExit() override;
    ~MiniLoading() override;

    int panel() const { return panel_; }
    eng::Label* percentLabel() const { return label_; }
    const eng::RefArray<eng::Sprite>& cells() const { return cells_; }

private:
    void forget();

    int panel_ = 0;
    eng::RefArray<eng::Sprite> cells_;
    eng::Label* label_ = nullptr;   // a child of the bar's layer
};
