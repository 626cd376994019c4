/*
 * Converts a fighter list entry between its comma-separated text and its fields, checking the
 * whole line before it changes the result.
 */
#include "Model/FighterInfo.h"

#include <vector>

#include "Model/ClampedAtoi.h"
#include "Utils/StringSplit.h"

FighterInfo::Parse FighterInfo::fromLine(const std::string& line, FighterInfo& out) {
    if (line.size() > kMaxLineLength) return Parse::TooLong;
    // stringSplit receives a C string, which ends at the first zero byte, so the rest of such a
    // line would be dropped unnoticed.
    if (line.find('\0') != std::string::npos) return Parse::BadName;
    std::vector<std::string> fields;
    stringSplit(line.c_str(), ',', fields);
    if (fields.size() != 4) return Parse::WrongFieldCount;
    const std::string& name = fields[0];
    // The name becomes a path under "Units/"; the save can be edited, so keep it inside.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos)
        return Parse::BadName;
    // Assigned only after every check has passed, so a refused line leaves out intact.
    out.name = name;
    out.fighterId = clampedAtoi(fields[1].c_str());
    out.galaxy = clampedAtoi(fields[2].c_str());
    out.stage = clampedAtoi(fields[3].c_str());
    return Parse::Ok;
}

std::string FighterInfo::toLine() const {
    return name + "," + std::to_string(fighterId) + "," + std::to_string(galaxy) + "," + std::to_string(stage);
}
