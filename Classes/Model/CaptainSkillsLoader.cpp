/*
 * Turns the skill XML into SkillType records. parseFromXml has SkillType create a record for each
 * element's type, sets its general values, attaches the levels built by readLevel and then passes
 * it to gMainInterfaceManager. Missing levels are logged but do not keep a skill from being
 * registered.
 */
#include "Model/CaptainSkillsLoader.h"

#include <tinyxml2.h>

#include <cstring>
#include <string>

#include "GameObject/SkillType.h"
#include "Model/ClampedAtoi.h"
#include "Model/MainInterfaceManager.h"
#include "Model/UnscrambledFile.h"
#include "engine/base/Log.h"

namespace {

const char* const kSource = "jni/../../Classes/Model/CaptainSkillsLoader";

int intAttribute(const tinyxml2::XMLElement* e, const char* name) {
    const char* value = e->Attribute(name);
    return value ? clampedAtoi(value) : 0;
}

// Attributes not listed are ignored, and absent ones leave the SkillLevel's own defaults. Some
// names share a field, so the last one in the document wins: attack="5" followed by heal="8"
// leaves a value of 8. The same holds for count and drop.
SkillLevel* readLevel(const tinyxml2::XMLElement* e) {
    auto level = new SkillLevel;
    for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
        const char* name = a->Name();
        int number = clampedAtoi(a->Value());
        if (std::strcmp(name, "duration") == 0) level->duration = number;
        else if (std::strcmp(name, "attack") == 0 || std::strcmp(name, "heal") == 0 || std::strcmp(name, "damage") == 0)
            level->value = number;
        else if (std::strcmp(name, "count") == 0 || std::strcmp(name, "drop") == 0) level->count = number;
        else if (std::strcmp(name, "upg_cost") == 0) level->upgradeCost = number;
        else if (std::strcmp(name, "range") == 0) level->range = number;
        else if (std::strcmp(name, "prob") == 0) level->probability = number;
        else if (std::strcmp(name, "cd") == 0) level->cooldown = number;
        else if (std::strcmp(name, "armor") == 0) level->armor = number;
        else if (std::strcmp(name, "damage_min") == 0) level->damageMin = number;
        else if (std::strcmp(name, "damage_max") == 0) level->damageMax = number;
        else if (std::strcmp(name, "weapon_lv") == 0) level->weaponLevel = number;
        else if (std::strcmp(name, "weapon") == 0) level->weapon = std::string(a->Value());
    }
    // A weapon given without a level, or with level 0, gets level 1. This waits until the loop is
    // done because weapon_lv may come before or after weapon.
    if (level->weapon && level->weaponLevel == 0) level->weaponLevel = 1;
    return level;
}

} // namespace

bool CaptainSkillsLoader::loadFromRawFileNamed(const char* path) {
    std::string text;
    if (!readUnscrambledFile(path, text)) return false;
    return parseFromXml(text.data(), text.size());
}

bool CaptainSkillsLoader::parseFromXml(const char* text, size_t length) {
    if (!text || length == 0) {
        eng::assertFailed("Skill file without text", kSource, __func__, __LINE__);
        return false;
    }
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text, length) != tinyxml2::XML_SUCCESS) {
        eng::log("Skill file is not valid XML: %s", doc.ErrorStr());
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) {
        eng::log("Skill file has no root element");
        return false;
    }
    // Once the first "skill" is found, every later sibling counts, whatever its name.
    for (const tinyxml2::XMLElement* e = root->FirstChildElement("skill"); e; e = e->NextSiblingElement()) {
        // The type attribute decides which record is made; when none comes back, the element is
        // skipped along with its levels.
        SkillType* type = SkillType::createSkillType(SkillType::getSkillType(e->Attribute("type")));
        if (!type) {
            eng::log("Create SkillType Failed!");
            continue;
        }
        type->setCode(intAttribute(e, "id"));
        type->setHighestLevel(intAttribute(e, "levels"));
        // A missing or unreadable attribute counts as not continuous.
        type->setContinuous(e->BoolAttribute("continuous", false));
        type->setTarget(intAttribute(e, "target"));
        // Levels are filed under their own id attribute, not their position, so they may stand in
        // any order. One without an id goes in as level 0, which the check below does not look at.
        for (const tinyxml2::XMLElement* l = e->FirstChildElement("level"); l; l = l->NextSiblingElement())
            type->addLevel(intAttribute(l, "id"), readLevel(l));
        // Battles and the skill window read every level from 1 to the highest.
        for (int n = 1; n <= type->getHighestLevel(); ++n)
            if (!type->getLevel(n))
                eng::log("Skill %d: level %d of %d is missing", type->getCode(), n, type->getHighestLevel());
        gMainInterfaceManager.addSkillType(type);
    }
    return true;
}
