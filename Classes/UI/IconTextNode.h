#pragma once
// A drop-list line of an icon and a text.

#include <string>

#include "UI/LineNode.h"

namespace eng {
class Sprite;
}

class IconTextNode : public LineNode {
public:
    // Autoreleased; null when the picture cannot be shown.
    static IconTextNode* create(const std::string& picture, const std::string& text, const eng::Color3B* color,
                                eng::Size size);
    bool init(const std::string& picture, const std::string& text, const eng::Color3B* color, eng::Size size);
    bool initWithSpriteFrame(const std::string& frame, const std::string& text, const eng::Color3B* color,
                             eng::Size size);

private:
    bool initWithSprite(eng::Sprite* icon, const std::string& text, const eng::Color3B* color, eng::Size size);
};
