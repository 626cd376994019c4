#pragma once
// XML property lists, the container of our sprite-sheet and particle files: a tree of
// dictionaries, arrays, strings, numbers and booleans read in one go.
//
//   <plist><dict> <key>name</key><string>text</string> <key>n</key><real>1.5</real>
//                 <key>on</key><true/> <key>list</key><array>...</array> </dict></plist>
//
// Geometry travels as strings of braced numbers: "{x,y}", "{w,h}", "{{x,y},{w,h}}".

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class PlistValue {
public:
    enum class Kind { String, Integer, Real, Bool, Dict, Array };

    Kind kind = Kind::String;
    std::string text;                   // String
    double number = 0;                  // Integer, Real
    bool flag = false;                  // Bool
    std::vector<std::string> keys;      // Dict, in file order; values at the same index
    std::vector<PlistValue> items;      // Dict values, Array items

    bool isDict() const { return kind == Kind::Dict; }
    bool isNumber() const { return kind == Kind::Integer || kind == Kind::Real; }
    // Dict look-up; null when this is no dict or the key is absent.
    const PlistValue* find(const std::string& key) const;
};

// Whole document; the root element must be <plist> holding one value. On failure
// `error` (when given) says where and what.
std::optional<PlistValue> parsePlist(const char* data, size_t length, std::string* error);

// The numbers of a braced string in order ("{{1,2},{3,4}}" gives 1 2 3 4). False when
// a part is not a number or the braces do not pair.
bool parseNumberList(const std::string& text, std::vector<float>& out);

} // namespace eng
