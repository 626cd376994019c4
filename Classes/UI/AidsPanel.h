#pragma once
// A "support" window with three empty rows, built complete but opened by nothing in the
// game. One live instance while it is on stage.

#include "engine/scene/Layer.h"

namespace eng {
class MenuItemSprite;
class Scale9Sprite;
} // namespace eng

class AidsPanel : public eng::Layer {
public:
    static AidsPanel* initLayer();   // autoreleased; null when it cannot be built
    static AidsPanel* getInstance(); // the panel on stage, else null
    ~AidsPanel() override;
    bool init();

    void touchClose();
    void onExit() override;

    eng::Scale9Sprite* getWindow() const { return window_; }
    eng::MenuItemSprite* getBackdrop() const { return backdrop_; }

private:
    eng::MenuItemSprite* backdrop_ = nullptr;
    eng::Scale9Sprite* window_ = nullptr;
};
