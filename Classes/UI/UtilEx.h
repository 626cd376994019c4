#pragma once
// Small helpers the screens share: outlined labels, Roman numerals, the rarity colours
// of fragments and fighters, fighter names, digit grouping, substring counts, and the
// message that the player lacks gems.

#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class Label;
}

class UtilEx {
public:
    static constexpr int kStrokeTag = 9123;
    static constexpr int kStrokeZ = -99;
    static constexpr int kNotEnoughGemTipTag = 999999;
    static constexpr int kNotEnoughGemTipZ = 999;

    // Puts an outline of the given width and colour behind the label (a child tagged
    // 9123 at z -99, replacing an earlier one), drawn from twelve copies of the text.
    static void createStroke(eng::Label* label, float width, eng::Color3B color);

    // "MCMXCIV" for 1994; "" for 0 and for negative numbers.
    static std::string number2Roman(int n);

    // Rarity colours: 1 cyan, 2 magenta, 3 green, 4 yellow, anything else white.
    static eng::Color3B getFragColor(int fragmentId);         // by band of a hundred from 100
    static eng::Color3B getFragColor(const char* rarity);     // "frag1" to "frag4"
    static eng::Color3B getFighterColor(int rank);            // 1; 2 and 3; 4; 5

    // The language's "fighter_name_<id>" text, followed by "-" and the level as a Roman
    // numeral for a level of 1 or more.
    static std::string getFighterName(int fighterId, int level);

    // A message box over the running scene (tag 999999, z 999) saying the player lacks
    // gems; OK opens the status bar's gem shop and cancel tells it the offer was declined.
    // Without a status bar it only informs.
    static void showNotEnoughGemTip();

    // Occurrences of the pattern, overlapping ones included; 0 for an empty pattern.
    static int countStr(const std::string& text, const std::string& pattern);
    // Commas between groups of three digits before the last '.' (or the end); a leading
    // sign stays in front.
    static std::string addCommaToNumber(const std::string& text);
};
