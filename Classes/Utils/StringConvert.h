#pragma once
// Engine values written as comma-separated numbers in the data files: a text with the
// wrong number of fields (or a null text) gives the stated default.

#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"

// "x,y,width,height"; otherwise the zero rectangle.
eng::Rect string2Rect(const char* text);
// "x,y"; otherwise the zero point.
eng::Vec2 string2CCP(const char* text);
// "source,destination" as graphics-library blend factor numbers (1 one, 770 source
// alpha, 771 one minus source alpha, ...); otherwise, or for a number that names no
// factor, (1, 771).
eng::BlendFunc string2BlendFunc(const char* text);
// "r,g,b", each channel the low 8 bits of its number; otherwise black.
eng::Color3B string2Color3B(const char* text);
