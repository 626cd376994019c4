#pragma once
// The bar at the foot of the panels that open over a station page (help, credits): the
// panel's title on the left and a "back" tab on the right that closes the panel. It
// slides up into place when shown and down again when the panel closes.

#include "engine/base/Callback.h"
#include "engine/base/Geometry.h"

namespace eng {
class Label;
class MenuItem;
class MenuItemSprite;
class Node;
} // namespace eng

struct PanelTitleBar {
    static constexpr float kWidth = 600;
    static constexpr float kHeight = 90;
    static constexpr int kZOrder = 9999;
    static constexpr float kSlideSeconds = 0.4f;

    eng::Node* bar = nullptr;                 // added to the panel at kZOrder
    eng::Label* title = nullptr;
    eng::MenuItemSprite* back = nullptr;

    // Built one bar height below its place, sliding up.
    static PanelTitleBar create(eng::Node* panel, const char* titleKey, float titleSize,
                                eng::Callback<eng::MenuItem*> onBack);
    // Slides down out of sight, then runs `done`.
    void slideOut(eng::Callback<> done) const;
};
