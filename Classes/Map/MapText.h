#pragma once
// Number and list reading shared by the map and galaxy readers. Integers read like atoi
// (optional sign, the leading digits, 0 when there are none), but a number out of range
// gives the nearest end of the int range instead of undefined behaviour.

#include <string>
#include <vector>

namespace maptext {

// Absent (null) or empty: 0.
int readInt(const char* text);
int readInt(const std::string& text);

// Fields between any of the delimiter characters, empty fields skipped.
std::vector<int> splitInts(const char* text, const char* delimiters);
std::vector<float> splitFloats(const char* text, const char* delimiters);
// Fields between single delimiters, empty ones kept ("1,,2" is three fields); an empty
// text has none.
std::vector<std::string> splitFields(const char* text, char delimiter);

// True for a name that may be used as a file name under a package folder: not empty,
// no '/', '\\' or "..", no control characters.
bool isSafeFileName(const std::string& name);

} // namespace maptext
