#pragma once
// Resolves the backslash escapes of language texts before they are shown: \" \' \n \r \t
// and \\. Any other backslash, and one at the very end, stays as it is.

#include <string>

#include "engine/base/Values.h"

// Over exactly `length` characters. An autoreleased string object; empty for a null
// text or a length of 0.
eng::StringValue* convertEscape(const char* text, unsigned length);

// The same into `out`; false (and `out` emptied) for a null text.
bool convertEscape(const char* text, unsigned length, std::string& out);
