/*
 * Builds captains from their XML files. loadAllCaptainsFromRawFileNamed takes an id from the end
 * of each listed name and sends the file through loadFromRawFileNamed to parseFromXml. There the
 * root's attributes give name, lock, skills and price, and the first level_list gives the levels.
 * A unique_ptr owns the captain until it goes to gMainInterfaceManager as the last step, so a
 * failed parse registers nothing.
 */
#include "Model/CaptainLoader.h"

#include <tinyxml2.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GameObject/Captain.h"
#include "Model/ClampedAtoi.h"
#include "Model/MainInterfaceManager.h"
#include "Model/UnscrambledFile.h"
#include "Utils/StringSplit.h"
#include "engine/base/Log.h"

namespace {

const char* const kSource = "jni/../../Classes/Model/CaptainLoader";
constexpr int kRootAttributes = 4;

// A missing child and a child without text both read as 0, so an absent value cannot be told from
// a written 0.
int childNumber(const tinyxml2::XMLElement* parent, const char* name) {
    const tinyxml2::XMLElement* child = parent->FirstChildElement(name);
    const char* text = child ? child->GetText() : nullptr;
    return text ? clampedAtoi(text) : 0;
}

// The value "3&10,5&20" gives index 0 code 3 with value 10, and index 1 code 5 with value 20. A
// malformed entry is skipped but keeps its index, so the entries after it do not move up.
void readSkills(Captain& captain, const char* value) {
    std::vector<std::string> entries;
    stringSplit(value, ',', entries);
    for (size_t k = 0; k < entries.size(); ++k) {
        std::vector<std::string> parts;
        stringSplit(entries[k].c_str(), '&', parts);
        if (parts.size() != 2) {
            eng::log("Captain %d: skill entry %d is not code&value", captain.getId(), static_cast<int>(k) + 1);
            continue;
        }
        captain.addCaptainSkillType(static_cast<int>(k), clampedAtoi(parts[0].c_str()), clampedAtoi(parts[1].c_str()));
    }
}

// "2&500" sets purchase type 2 and price 500. With a wrong number of parts or a type outside 1 to
// 3, neither is set and the captain keeps what it was created with.
void readPrice(Captain& captain, const char* value) {
    std::vector<std::string> parts;
    stringSplit(value, '&', parts);
    if (parts.size() != 2) return;
    int kind = clampedAtoi(parts[0].c_str());
    if (kind < 1 || kind > 3) return;
    captain.setCaptainAmountOfPurchaseType(kind);
    captain.setPrice(clampedAtoi(parts[1].c_str()));
}

// Every level child of the list; the level count is the number of level elements.
void readLevels(Captain& captain, const tinyxml2::XMLElement* list) {
    int count = 0;
    for (const tinyxml2::XMLElement* e = list->FirstChildElement("level"); e; e = e->NextSiblingElement("level")) {
        // Counted before the number is checked, so an element without one still adds to the count.
        // Elements numbered 1, none and 3 give a count of 3, and the check at the end logs level 2
        // as missing.
        ++count;
        const tinyxml2::XMLAttribute* number = e->FirstAttribute();
        if (!number) {
            eng::log("Captain %d: level element %d has no level number", captain.getId(), count);
            continue;
        }
        auto level = new CaptainLevel;
        // The first attribute is the level number, whatever it is called.
        level->level = clampedAtoi(number->Value());
        level->upgrade = childNumber(e, "upgrade");
        level->vitality = childNumber(e, "vitality");
        level->collect = childNumber(e, "collect");
        level->attack = childNumber(e, "attack");
        level->armor = childNumber(e, "armor");
        level->heal = childNumber(e, "heal");
        captain.addCaptainLevel(level);
    }
    captain.setLevelCount(count);
    // The captain screen walks levels 1 to the count.
    for (int n = 1; n <= count; ++n)
        if (!captain.findCaptainLevel(n)) eng::log("Captain %d: level %d of %d is missing", captain.getId(), n, count);
}

} // namespace

bool CaptainLoader::loadFromRawFileNamed(const char* path, int id) {
    std::string text;
    if (!readUnscrambledFile(path, text)) return false;
    return parseFromXml(id, text.data(), text.size());
}

bool CaptainLoader::loadAllCaptainsFromRawFileNamed(const char* listPath) {
    std::string text;
    if (!readUnscrambledFile(listPath, text)) return false;
    std::vector<std::string> names;
    stringSplit(text.c_str(), "\n\r", names);
    for (const std::string& name : names) {
        size_t n = name.size();
        // At least two characters are needed for the reads at n - 2 and n - 1 below.
        if (n < 2 || n > kMaxNameLength) {
            eng::log("Captain list: a name of %u characters refused (2 to %u allowed)", static_cast<unsigned>(n),
                     static_cast<unsigned>(kMaxNameLength));
            continue;
        }
        // The id is written by the last two characters ("Captain03" is captain 3).
        unsigned char tens = static_cast<unsigned char>(name[n - 2]);
        // Unsigned because isdigit is undefined for negative character values.
        unsigned char ones = static_cast<unsigned char>(name[n - 1]);
        // "Captain12" gives 1 * 10 + 2 = 12. Since 0 marks a refusal, a name ending in "00" is
        // refused too, which leaves ids 1 to 99.
        int id = std::isdigit(tens) && std::isdigit(ones) ? (tens - '0') * 10 + (ones - '0') : 0;
        if (id == 0) {
            eng::log("Captain list: %s does not end in a captain number", name.c_str());
            continue;
        }
        std::string path = "Units/" + name;
        if (!loadFromRawFileNamed(path.c_str(), id)) eng::log("Captain list: %s skipped", path.c_str());
    }
    return true;
}

bool CaptainLoader::parseFromXml(int id, const char* text, size_t length) {
    if (!text || length == 0) {
        eng::assertFailed("Captain file without text", kSource, __func__, __LINE__);
        return false;
    }
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text, length) != tinyxml2::XML_SUCCESS) {
        eng::log("Captain %d: file is not valid XML: %s", id, doc.ErrorStr());
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) {
        eng::log("Captain %d: file has no root element", id);
        return false;
    }

    // The root's attributes count by position, not by name.
    const tinyxml2::XMLAttribute* attrs[kRootAttributes] = {};
    int given = 0;
    // Attributes past the fourth are ignored, and places not given stay null, hence the null tests
    // below.
    for (const tinyxml2::XMLAttribute* a = root->FirstAttribute(); a && given < kRootAttributes; a = a->Next())
        attrs[given++] = a;
    if (!attrs[0]) {
        eng::log("Captain %d: root element has no name", id);
        return false;
    }
    if (given < kRootAttributes) eng::log("Captain %d: root element has %d attributes of 4", id, given);

    auto captain = std::make_unique<Captain>();
    captain->setId(id);
    captain->setName(attrs[0]->Value());
    // Unlocks only when a second attribute exists and differs from "lock"; otherwise the captain's
    // initial lock state stands.
    if (attrs[1] && std::strcmp(attrs[1]->Value(), "lock") != 0) captain->setCaptainLock(false);
    // Skills and price need both the right place and the right name: a "price" in third place is
    // not read.
    if (attrs[2] && std::strcmp(attrs[2]->Name(), "skill") == 0) readSkills(*captain, attrs[2]->Value());
    if (attrs[3] && std::strcmp(attrs[3]->Name(), "price") == 0) readPrice(*captain, attrs[3]->Value());

    const tinyxml2::XMLElement* list = root->FirstChildElement("level_list");
    if (!list) {
        eng::log("Captain %d: file has no level_list", id);
        return false;
    }
    if (list->NextSiblingElement("level_list")) eng::log("Captain %d: only the first level_list is read", id);
    readLevels(*captain, list);
    gMainInterfaceManager.addCaptain(captain.release());
    return true;
}
