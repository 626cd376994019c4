/*
 * Builds a line from two labels at fixed places, both made by the inherited makeLabel; create()
 * initialises the line and hands it back autoreleased.
 */
#include "UI/Text2Node.h"

#include "engine/label/Label.h"

Text2Node* Text2Node::create(const std::string& text1, const eng::Color3B* color1, const std::string& text2,
                             const eng::Color3B* color2, eng::Size size) {
    auto* line = new Text2Node();
    line->init(text1, color1, text2, color2, size);
    line->autorelease();
    return line;
}

bool Text2Node::init(const std::string& text1, const eng::Color3B* color1, const std::string& text2,
                     const eng::Color3B* color2, eng::Size size) {
    eng::Label* first = makeLabel(text1, color1, size);
    first->setPosition(9, 0);
    addChild(first, kLabelZ);
    eng::Label* second = makeLabel(text2, color2, size);
    // A fixed place, so the width of the first text does not move the second.
    second->setPosition(62, 0);
    addChild(second, kLabelZ);
    return true;
}
