/*
 * Fades a line by way of its children and makes the outlined label that line types share.
 */
#include "UI/LineNode.h"

#include "Language/Language.h"
#include "UI/UtilEx.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/label/Label.h"

uint8_t LineNode::getTotalOpacity() const {
    const auto& kids = children();
    return kids.size() == 0 ? 255 : kids[0]->opacity();
}

void LineNode::startFade(uint8_t opacity, float duration, float delay) {
    // Each child gets a sequence of its own, because an action can run on only one target at a
    // time.
    for (eng::Node* child : children())
        child->runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::FadeTo::create(duration, opacity)}));
}

eng::Label* LineNode::makeLabel(const std::string& text, const eng::Color3B* color, eng::Size size) {
    eng::Label* label = eng::Label::create(text, gLanguage.getString("font_name"), kFontSize, size,
                                           eng::TextHAlign::Left, eng::TextVAlign::Center);
    // With this anchor a caller places the text by its left edge, however wide it turns out.
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    if (color) label->setColor(*color);
    UtilEx::createStroke(label, 2.4f, eng::Color3B(0, 0, 0));
    // The outline fades with its text.
    label->setCascadeOpacity(true);
    return label;
}
