/*
 * Builds a line from a single label, made by the inherited makeLabel and placed 9 to the right of
 * the line's origin.
 */
#include "UI/TextNode.h"

#include "engine/label/Label.h"

TextNode* TextNode::create(const std::string& text, const eng::Color3B* color, eng::Size size) {
    auto* line = new TextNode();
    line->init(text, color, size);
    line->autorelease();
    return line;
}

bool TextNode::init(const std::string& text, const eng::Color3B* color, eng::Size size) {
    eng::Label* label = makeLabel(text, color, size);
    label->setPosition(9, 0);
    addChild(label, kLabelZ);
    return true;
}
