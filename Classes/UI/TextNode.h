#pragma once
// A drop-list line of one text.

#include <string>

#include "UI/LineNode.h"

class TextNode : public LineNode {
public:
    static TextNode* create(const std::string& text, const eng::Color3B* color, eng::Size size);   // autoreleased
    bool init(const std::string& text, const eng::Color3B* color, eng::Size size);
};
