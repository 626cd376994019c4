#pragma once
// The bar both loading screens fill: a frame with ten cells, one lit per 10 %, and the
// "Loading...N%" label that sits above it.

#include "engine/base/Array.h"

namespace eng {
class Label;
class Sprite;
} // namespace eng

struct LoadingBar {
    static constexpr int kCellCount = 10;
    static constexpr float kLabelAboveBar = 28;   // the label's centre above the bar's

    // The frame (autoreleased) with its cells as children; the cells go into `cells` in
    // order, left to right.
    static eng::Sprite* create(eng::RefArray<eng::Sprite>& cells);
    // The percent label, empty, in the language's font: centred in its box and on its place.
    static eng::Label* createLabel();
    // The label reads "Loading...<percent>%", outlined; cell k shows from 10 (k + 1) %.
    static void show(eng::Label* label, const eng::RefArray<eng::Sprite>& cells, int percent);
};
