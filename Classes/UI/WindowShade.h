#pragma once
// The dimmed backdrop of a modal window opened inside a station page: a button without
// an action over the page's whole area, so that no tap reaches the page below, fading
// in as the window opens.

namespace eng {
class ColorLayer;
class Node;
} // namespace eng

class WindowShade {
public:
    static constexpr int kZ = -10;

    // Added to the window; the shade's colour layer is handed back.
    static eng::ColorLayer* addToPageWindow(eng::Node* window);
};
