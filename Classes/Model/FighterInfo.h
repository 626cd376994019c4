#pragma once
// One line of the player's fighter list: a fighter the player can own, in hangar order,
// and the stage whose victory unlocks it. Its line form is "name,id,galaxy,stage".

#include <cstddef>
#include <string>

struct FighterInfo {
    // Longest line accepted, from the package file or the save.
    static constexpr size_t kMaxLineLength = 119;

    std::string name;   // the fighter type name, also its file under "Units/"
    int fighterId = 0;  // the fighter type id, the key of its saved level
    int galaxy = 0;
    int stage = 0;

    enum class Parse { Ok, WrongFieldCount, TooLong, BadName };
    // Exactly four ','-separated fields; numbers read like atoi (an empty field is 0).
    // The name must be usable as a file name under "Units/": not empty, no '/', '\\'
    // or "..". Anything else leaves out as it was.
    static Parse fromLine(const std::string& line, FighterInfo& out);

    std::string toLine() const;
};
