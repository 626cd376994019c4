/*
 * Turns the achievement XML into pages of goals and passes each page to gMainInterfaceManager once
 * it is filled. parseFromXml numbers the galaxy elements, readGalaxy numbers the goals inside a
 * page, and readKindValues and readChildren fill a single goal. The order matters: page index,
 * goal id, key and kind are set before the children are read, because "have_done" and
 * "condition_21" act on them at once. The order of the children in the file counts for the same
 * reason.
 */
#include "Model/AchievementLoader.h"

#include <tinyxml2.h>

#include <cstring>
#include <memory>
#include <string>

#include "GameObject/AchievementGalaxy.h"
#include "GameObject/AchievementType.h"
#include "Model/ClampedAtoi.h"
#include "Model/MainInterfaceManager.h"
#include "Model/UnscrambledFile.h"
#include "engine/base/Log.h"

namespace {

const char* const kSource = "jni/../../Classes/Model/AchievementLoader";
// The save keeps achievement records for pages 0 to 9 only.
constexpr int kMaxGalaxyIndex = 9;
// Goals of this type are left out before numbering, so the ids of the goals after them close up.
constexpr int kSkippedKind = 13;

struct FragmentResult {
    const char* element;
    int fragmentId;
};
// Pairs a result element with the fragment id whose amount it sets: "result_41" with the text 3
// sets fragment 200 to 3.
const FragmentResult kFragmentResults[] = {
    {"result_31", 100}, {"result_32", 101}, {"result_41", 200}, {"result_42", 201},
    {"result_51", 300}, {"result_52", 301}, {"result_61", 400}, {"result_62", 401},
};

const char* textOf(const tinyxml2::XMLElement* e) {
    const char* text = e->GetText();
    return text ? text : "";
}

// Tells a condition that names something from one that holds a number. An empty text fails because
// its first character is the terminator.
bool beginsWithLetter(const char* text) {
    return (text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z');
}

std::string attributeText(const tinyxml2::XMLElement* e, const char* name) {
    const char* value = e->Attribute(name);
    return value ? value : "";
}

int intAttribute(const tinyxml2::XMLElement* e, const char* name) {
    const char* value = e->Attribute(name);
    return value ? clampedAtoi(value) : 0;
}

// Which attributes are read depends on the kind, so setKind must come first. For kinds 6 and 7 the
// name is only a fallback: value1="5" leaves it unread, while a missing or non-numeric value1
// reads as 0 and brings valueName1 in.
void readKindValues(AchievementType& record, const tinyxml2::XMLElement* e) {
    switch (record.getKind()) {
    case 4: record.setValueName1(attributeText(e, "valueName1")); break;
    case 5:
        record.setValueName1(attributeText(e, "valueName1"));
        record.setValueName2(attributeText(e, "valueName2"));
        break;
    case 6:
        record.setValue1(intAttribute(e, "value1"));
        if (record.getValue1() == 0) record.setValueName1(attributeText(e, "valueName1"));
        break;
    case 7:
        record.setValue1(intAttribute(e, "value1"));
        record.setValue2(intAttribute(e, "value2"));
        if (record.getValue1() == 0) record.setValueName1(attributeText(e, "valueName1"));
        break;
    default: break;
    }
}

// The achieve element's children, in document order; true when one was "have_done".
bool readChildren(AchievementType& record, const tinyxml2::XMLElement* e, int galaxyIndex) {
    bool bound = false;
    for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
        const char* name = c->Name();
        const char* text = textOf(c);
        // Computed for each child, also for those that use only the text; a text without leading
        // digits gives 0.
        int number = clampedAtoi(text);
        if (std::strcmp(name, "text") == 0) {
            record.setText(text);
        } else if (std::strcmp(name, "have_done") == 0) {
            // Acts here, with the target read so far.
            record.setExchange(galaxyIndex, number);
            // Tells readGalaxy that the goal is already tied to its page, so it does not call
            // setExchange a second time.
            bound = true;
        } else if (std::strcmp(name, "condition_1") == 0) {
            // Only a text beginning with a letter sets the name and a target of 1; with other
            // texts just the form is recorded.
            record.setConditionForm(1);
            if (beginsWithLetter(text)) {
                record.setConditionName(text);
                record.setTarget(1);
            }
        } else if (std::strcmp(name, "condition_2") == 0 || std::strcmp(name, "condition_3") == 0 ||
                   std::strcmp(name, "condition_4") == 0) {
            // Index 10 is the character after "condition_", so "condition_3" gives form 3. The
            // exact comparisons above guarantee that it is a digit.
            record.setConditionForm(name[10] - '0');
            if (beginsWithLetter(text)) record.setConditionName(text);
        } else if (std::strcmp(name, "condition_21") == 0) {
            // For kind 5 the target is 1 whatever number the element holds.
            record.setTarget(record.getKind() == 5 ? 1 : number);
        } else if (std::strcmp(name, "condition_32") == 0 || std::strcmp(name, "condition_43") == 0) {
            record.setTarget(number);
        } else if (std::strcmp(name, "condition_31") == 0 || std::strcmp(name, "condition_41") == 0) {
            record.setSecondConditionName(text);
        } else if (std::strcmp(name, "condition_42") == 0) {
            record.setThirdConditionName(text);
        } else if (std::strcmp(name, "result_0") == 0) {
            record.setEnergyReward(number);
        } else if (std::strcmp(name, "result_1") == 0) {
            record.setGemReward(number);
        } else if (std::strcmp(name, "result_2") == 0) {
            record.setDiamondReward(number);
        } else {
            // An element name that is not in the table either matches nothing here and is ignored.
            for (const FragmentResult& result : kFragmentResults)
                if (std::strcmp(name, result.element) == 0) record.setFragmentAmount(result.fragmentId, number);
        }
    }
    return bound;
}

// Ids are positions within the page, starting at 1. Only the first element is looked up as
// "achieve"; after it each sibling is taken, whatever its name.
void readGalaxy(AchievementGalaxy& galaxy, const tinyxml2::XMLElement* g) {
    int id = 0;
    for (const tinyxml2::XMLElement* e = g->FirstChildElement("achieve"); e; e = e->NextSiblingElement()) {
        int kind = intAttribute(e, "type");
        if (kind == kSkippedKind) continue;   // takes no number either
        ++id;
        const tinyxml2::XMLAttribute* key = e->FirstAttribute();
        if (!key) {
            eng::log("Achievement page %d: achievement %d has no key", galaxy.getIndex(), id);
            // The id stays used up and counted, so later goals keep their numbers: if the second
            // of three has no key, the page holds ids 1 and 3 with a count of 3.
            galaxy.setCount(id);
            continue;
        }
        if (id > AchievementLoader::kMaxAchievementId) {
            eng::log("Achievement page %d: achievement %d refused (at most %d a page)", galaxy.getIndex(), id,
                     AchievementLoader::kMaxAchievementId);
            // Skips setCount too, so the count never passes the highest id allowed.
            continue;
        }
        auto record = std::make_unique<AchievementType>();
        record->setId(id);
        record->setKey(key->Value());
        record->setKind(kind);
        readKindValues(*record, e);
        // Without "have_done" it would never load its saved state nor save under its page.
        if (!readChildren(*record, e, galaxy.getIndex())) record->setExchange(galaxy.getIndex(), 0);
        // The page receives the raw pointer; the unique_ptr gives up the record here.
        galaxy.addAchievementType(record.release());
        galaxy.setCount(id);
    }
}

} // namespace

bool AchievementLoader::loadFromRawFileNamed(const char* path) {
    std::string text;
    if (!readUnscrambledFile(path, text)) return false;
    return parseFromXml(text.data(), text.size());
}

bool AchievementLoader::parseFromXml(const char* text, size_t length) {
    if (!text || length == 0) {
        eng::assertFailed("Achievement file without text", kSource, __func__, __LINE__);
        return false;
    }
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text, length) != tinyxml2::XML_SUCCESS) {
        eng::log("Achievement file is not valid XML: %s", doc.ErrorStr());
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) {
        eng::log("Achievement file has no root element");
        return false;
    }
    int index = 0;
    for (const tinyxml2::XMLElement* g = root->FirstChildElement("galaxy"); g; g = g->NextSiblingElement()) {
        ++index;
        // Attributes count by position: name, a number (replaced by the count), lock.
        const tinyxml2::XMLAttribute* first = g->FirstAttribute();
        const tinyxml2::XMLAttribute* second = first ? first->Next() : nullptr;
        // Only the exact value "lock" in third place locks the page; with fewer than three
        // attributes it is set unlocked.
        const tinyxml2::XMLAttribute* third = second ? second->Next() : nullptr;
        if (!first) {
            // The index has already moved on, so a nameless second page leaves the third as page
            // 3.
            eng::log("Achievement page %d has no name", index);
            continue;
        }
        if (index > kMaxGalaxyIndex) {
            eng::log("Achievement page %d refused (the save holds pages 1 to %d)", index, kMaxGalaxyIndex);
            continue;
        }
        auto galaxy = std::make_unique<AchievementGalaxy>();
        galaxy->setName(first->Value());
        // Must precede readGalaxy, which passes the index to setExchange for each goal.
        galaxy->setIndex(index);
        // The second value is a count the file need not keep right: the ids read replace it.
        galaxy->setLocked(third && std::strcmp(third->Value(), "lock") == 0);
        readGalaxy(*galaxy, g);
        gMainInterfaceManager.addAchievementGalaxy(galaxy.release());
    }
    return true;
}
