/*
 * Builds the progress bar from separate sprites and lights them by percentage. The create method
 * fills the caller's array with the cells from left to right, and show relies on that order,
 * because a cell's index alone decides when it lights. Nothing is stored here: the caller keeps
 * the array and the label and passes them in on each update.
 */
#include "UI/LoadingBar.h"

#include <cstdio>

#include "Language/Language.h"
#include "UI/UtilEx.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"

namespace {

constexpr int kCellZ = 10;
constexpr float kFirstMiddleCellX = 10, kMiddleCellStep = 17;
const eng::Size kLabelBox(300, 40);
constexpr float kLabelFontSize = 22;
const eng::Color3B kLabelStroke(20, 20, 20);
constexpr float kLabelStrokeWidth = 2.4f;

eng::Sprite* cell(eng::Sprite* bar, const char* file, eng::Vec2 anchor, eng::Vec2 at,
                  eng::RefArray<eng::Sprite>& cells) {
    eng::Sprite* c = eng::Sprite::create(file);
    c->setAnchorPoint(anchor);
    c->setPosition(at);
    bar->addChild(c, kCellZ);
    cells.push(c);
    return c;
}

} // namespace

eng::Sprite* LoadingBar::create(eng::RefArray<eng::Sprite>& cells) {
    eng::Sprite* bar = eng::Sprite::create("img/loading/mini_loading_under.png");
    const eng::Size size = bar->contentSize();
    eng::Sprite* first =
        cell(bar, "img/loading/mini_loading_front_a.png", eng::Vec2(0, 0), eng::Vec2(5, 5), cells);
    const float y = first->position().y;
    // The two end caps are placed separately, so k runs from 0 to 7 and the middle cells start at
    // x = 10, 27, 44 and so on up to 129.
    for (int k = 0; k < kCellCount - 2; ++k)
        cell(bar, "img/loading/mini_loading_front_b.png", eng::Vec2(0, 0),
             eng::Vec2(kFirstMiddleCellX + kMiddleCellStep * k, y), cells);
    cell(bar, "img/loading/mini_loading_front_c.png", eng::Vec2(1, 0), eng::Vec2(size.width - 6, y), cells);
    return bar;
}

eng::Label* LoadingBar::createLabel() {
    eng::Label* label = eng::Label::create("", gLanguage.getString("font_name"), kLabelFontSize, kLabelBox,
                                           eng::TextHAlign::Center, eng::TextVAlign::Center);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setColor(eng::Color3B(255, 255, 255));
    return label;
}

void LoadingBar::show(eng::Label* label, const eng::RefArray<eng::Sprite>& cells, int percent) {
    if (label) {
        char text[40];
        std::snprintf(text, sizeof text, "Loading...%d%%", percent);
        label->setString(text);
        UtilEx::createStroke(label, kLabelStrokeWidth, kLabelStroke);
    }
    // At 37 % the cells k = 0 to 2 show, since 30 is reached and 40 is not; below 10 % none do.
    for (size_t k = 0; k < cells.size(); ++k) cells[k]->setVisible(percent >= 10 * static_cast<int>(k + 1));
}
