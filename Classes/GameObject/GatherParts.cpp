/*
 * Builds the texture file names for a gatherer's meter outline, meter background and arm, which
 * differ only in the part number.
 */
#include "GameObject/GatherParts.h"

namespace {

// An enemy with id 3, level 2 and part 4 gives "Fighters/e_3_2_4.png".
std::string partTexture(bool enemy, int id, int level, int part) {
    return std::string("Fighters/") + (enemy ? 'e' : 'f') + "_" + std::to_string(id) + "_" + std::to_string(level) +
           "_" + std::to_string(part) + ".png";
}

} // namespace

std::string GatherMeter::getOutlineTex(bool enemy, int id, int level) { return partTexture(enemy, id, level, 1); }
std::string GatherMeter::getBackgroundTex(bool enemy, int id, int level) { return partTexture(enemy, id, level, 3); }
std::string GatherArm::getArmTex(bool enemy, int id, int level) { return partTexture(enemy, id, level, 4); }
