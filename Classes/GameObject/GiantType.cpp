/*
 * Empties the four lists; hp, hpSlot and the drops stay.
 */
#include "GameObject/GiantType.h"

void GiantType::purge() {
    textures.clear();
    parts.clear();
    guns.clear();
    points.clear();
}
