#pragma once
// Language texts made ready for showing: escapes resolved, and filled printf-style when
// the text is a format.

#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class Label;
}

// The text with its escapes resolved; "" for null.
std::string escapedText(const char* text);
// printf into a string of any length; "" for a null format.
std::string formatText(const char* format, ...);
// An outline is drawn from the text it had when it was made: a new text needs a new one.
void setOutlinedText(eng::Label* label, const std::string& text, float width, eng::Color3B color);
