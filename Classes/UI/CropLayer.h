#pragma once
// Base of the station's content pages. It measures the screen once, offers the layout
// values pages place their content by, and owns the page container: a clipping node
// that keeps scrolling content inside the page's frame. Shown inside the status bar it
// fits the clip to the status bar's content box when it enters the stage.

#include "engine/scene/Layer.h"

class CropLayer : public eng::Layer {
public:
    static constexpr float kContainerWidth = 550;
    static constexpr float kContainerHeight = 668;
    static constexpr int kContainerZ = 10;

    // Pages call it first from their own initialisation.
    virtual bool init();
    void onEnter() override;

    // A ClippingNodeAlpha unless a page replaced it.
    eng::Node* getPageContainer() const { return pageContainer_; }

protected:
    // For pages that need no clip: the node takes the container's place (z 10).
    void replacePageContainer(eng::Node* node);

    // Design units, by the height of the design window.
    float layoutTop = 0;
    float layoutShift = 0;
    float layoutWidth = 0;
    float layoutHeight = 0;
    bool smallFrame = false;      // the device frame is 480 pixels high
    bool winHeight960 = false;
    bool winHeight1024 = false;
    bool doubleFrame = false;     // the device frame is 2048 pixels high

private:
    eng::Node* pageContainer_ = nullptr;   // a child
};
