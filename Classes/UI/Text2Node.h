#pragma once
// A drop-list line of two texts side by side.

#include <string>

#include "UI/LineNode.h"

class Text2Node : public LineNode {
public:
    static Text2Node* create(const std::string& text1, const eng::Color3B* color1, const std::string& text2,
                             const eng::Color3B* color2, eng::Size size);   // autoreleased
    bool init(const std::string& text1, const eng::Color3B* color1, const std::string& text2,
              const eng::Color3B* color2, eng::Size size);
};
