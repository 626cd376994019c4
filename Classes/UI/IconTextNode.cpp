/*
 * Lays out a drop-list line around y 0, with the icon centred at x 20 and the text starting at x
 * 40. init finds the picture by file and initWithSpriteFrame by frame name; both leave the layout
 * to initWithSprite.
 */
#include "UI/IconTextNode.h"

#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"

namespace {
constexpr float kIconX = 20;
constexpr float kIconScale = 0.6f;
constexpr float kTextGap = 20;
} // namespace

IconTextNode* IconTextNode::create(const std::string& picture, const std::string& text, const eng::Color3B* color,
                                   eng::Size size) {
    auto* line = new IconTextNode();
    if (!line->init(picture, text, color, size)) {
        delete line;
        return nullptr;
    }
    line->autorelease();
    return line;
}

bool IconTextNode::init(const std::string& picture, const std::string& text, const eng::Color3B* color,
                        eng::Size size) {
    return initWithSprite(eng::Sprite::create(picture), text, color, size);
}

bool IconTextNode::initWithSpriteFrame(const std::string& frame, const std::string& text, const eng::Color3B* color,
                                       eng::Size size) {
    return initWithSprite(eng::Sprite::createWithSpriteFrameName(frame), text, color, size);
}

bool IconTextNode::initWithSprite(eng::Sprite* icon, const std::string& text, const eng::Color3B* color,
                                  eng::Size size) {
    // A null icon fails the line before any child is added, and create then returns null.
    if (!icon) return false;
    icon->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    icon->setPosition(kIconX, 0);
    icon->setScale(kIconScale);
    // The icon goes in first and at a lower z than the label, so getTotalOpacity reads its opacity
    // for the whole line.
    addChild(icon);
    eng::Label* label = makeLabel(text, color, size);
    label->setPosition(icon->position().x + kTextGap, 0);
    addChild(label, kLabelZ);
    return true;
}
