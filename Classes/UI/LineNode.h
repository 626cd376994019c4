#pragma once
// One line of the drop list. Its children fade together; a line whose first child is
// transparent has faded out.

#include <string>

#include "engine/scene/Node.h"

namespace eng {
class Label;
}

class LineNode : public eng::Node {
public:
    static constexpr float kFontSize = 20;
    static constexpr int kLabelZ = 9;

    // The opacity of the first child; 255 without children.
    virtual uint8_t getTotalOpacity() const;
    // Every child waits `delay`, then fades to `opacity` in `duration`.
    virtual void startFade(uint8_t opacity, float duration, float delay);

protected:
    // A label of the drop list's look: the language's font, left-aligned and vertically
    // centred, anchored at its left middle, outlined in black; a null colour keeps the
    // label's default.
    static eng::Label* makeLabel(const std::string& text, const eng::Color3B* color, eng::Size size);
};
