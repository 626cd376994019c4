#pragma once
// Reads the captain skill file ("Units/captainSkills_list", scrambled XML) into
// SkillType records that it hands to the progress registry. A short-lived object;
// main thread only.

#include <cstddef>

class CaptainSkillsLoader {
public:
    // False only when the file cannot be read, unscrambled or parsed as XML.
    bool loadFromRawFileNamed(const char* path);
    // Plain XML; skill elements that make no type are logged and skipped.
    bool parseFromXml(const char* text, size_t length);
};
