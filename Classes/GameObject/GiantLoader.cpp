/*
 * Turns the XML of a giant into a filled GiantType, to which the loader keeps a plain pointer that
 * must be set before parsing. Data runs one way: the package file is read into a buffer, parsed
 * into a document, and its attributes are copied into the type, with the comma lists in "d" going
 * through a zeroed float array first. The index check comes last, over the finished lists, and a
 * failure there empties them again. Part numbers in the file are 1-based, so a part's place in its
 * list is its identity.
 */
#include "GameObject/GiantLoader.h"

#include <tinyxml2.h>

#include <cmath>
#include <climits>
#include <string>
#include <vector>

#include "GameObject/GiantType.h"
#include "Model/ClampedAtoi.h"
#include "Utils/PackageData.h"
#include "Utils/StringConvert.h"
#include "Utils/StringSplit.h"
#include "engine/base/Log.h"

namespace {

constexpr unsigned kPartValues = 32;   // read from a part's "d"; 11 are used
constexpr unsigned kGunValues = 16;    // read from a gun's "d"; 13 are used

// Whole-number fields of "d" are written as numbers like the others and cut to an int;
// values beyond the int range (or not numbers) must not reach the cast.
int truncated(float value) {
    // NaN compares false with both limits below, so it would reach the cast if it were not caught
    // here.
    if (std::isnan(value)) return 0;
    // INT_MAX has no exact float and rounds up to 2147483648, which no longer fits an int, hence
    // >= and not >. The next float below it, 2147483520, fits. What passes is cut toward zero: 2.9
    // gives 2 and -2.9 gives -2.
    if (value >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

// A missing attribute counts as 0, so a root without "drop_gem" drops no gems.
int intAttribute(const tinyxml2::XMLElement* element, const char* name) {
    const char* text = element->Attribute(name);
    return text ? clampedAtoi(text) : 0;
}

GiantPart readPart(const char* d) {
    // Starts as zeros so that fields a short list does not fill read as 0. As an example,
    // "3,0,0.5,0.5,1,1,10,20,90,2,1" gives texture 3, no mirror, anchor (0.5, 0.5), scale 1,
    // position (10, 20), rotation 90, z-order 2 and parent 1.
    float v[kPartValues] = {};
    stringSplitFloatV(d, ',', v, kPartValues);
    GiantPart part;
    part.texture = truncated(v[0]);
    part.mirror = truncated(v[1]);
    part.anchor = eng::Vec2(v[2], v[3]);
    part.scaleX = v[4];
    part.scaleY = v[5];
    part.position = eng::Vec2(v[6], v[7]);
    part.rotation = v[8];
    part.zOrder = truncated(v[9]);
    part.parent = truncated(v[10]);
    return part;
}

GiantGun readGun(const char* weapon, const char* d) {
    float v[kGunValues] = {};
    stringSplitFloatV(d, ',', v, kGunValues);
    GiantGun gun;
    // The string takes its own copy, as the attribute text dies with the document in parseFromXml.
    // Without "w" the name stays empty; assigning a null pointer to a std::string is undefined.
    if (weapon) gun.weapon = weapon;
    gun.part = truncated(v[0]);
    gun.muzzle = eng::Vec2(v[1], v[2]);
    gun.attack = truncated(v[3]);
    gun.range = truncated(v[4]);
    gun.burst = truncated(v[5]);
    gun.shotInterval = truncated(v[6]);
    gun.reload = truncated(v[7]);
    gun.splashRadius = truncated(v[8]);
    gun.pierceCount = truncated(v[9]);
    gun.turnSpeed = v[10];
    // The flags are cut before the test, so 0.5 counts as false and 1 as true.
    gun.flag1 = truncated(v[11]) != 0;
    gun.flag2 = truncated(v[12]) != 0;
    return gun;
}

} // namespace

bool GiantLoader::loadFromRawFileNamed(const char* path) {
    if (!path) return false;
    std::vector<char> data;
    PackageRead read = readPackageData(path, data);
    // These two outcomes are logged here; any other result except Ok ends at the next test without
    // a line from this method.
    if (read == PackageRead::Unreadable || read == PackageRead::Empty) {
        eng::log("Giant file %s cannot be read", path);
        return false;
    }
    if (read != PackageRead::Ok) return false;
    return parseFromXml(data.data(), data.size());
}

bool GiantLoader::parseFromXml(const char* data, size_t length) {
    ENG_ASSERT(type_, "GiantLoader: no GiantType to fill");
    if (!type_ || !data || length == 0) return false;
    // Emptied before parsing, so a file that fails to parse leaves no lists from an earlier giant
    // behind.
    type_->purge();

    tinyxml2::XMLDocument doc;
    tinyxml2::XMLError error = doc.Parse(data, length);
    const tinyxml2::XMLElement* root = doc.FirstChildElement();
    // Both tests are needed: a document holding only a comment parses without error but has no
    // root element, and the log then shows code 0.
    if (error != tinyxml2::XML_SUCCESS || !root) {
        eng::log("Giant File Invalid! Error Code: %d", static_cast<int>(error));
        return false;
    }

    GiantType& giant = *type_;
    giant.hp = intAttribute(root, "hp");
    giant.hpSlot = string2CCP(root->Attribute("hp_slot"));
    eng::log("Giant Hp Slot: %f %f", giant.hpSlot.x, giant.hpSlot.y);
    giant.dropGem = intAttribute(root, "drop_gem");
    giant.dropOre = intAttribute(root, "drop_ore");
    giant.dropDiamon = intAttribute(root, "drop_diamon");
    if (const char* tex = root->Attribute("tex")) stringSplit(tex, ',', giant.textures);
    if (const char* points = root->Attribute("points")) {
        std::vector<float> values;
        stringSplitFloatV(points, ',', values, nullptr);
        // Values are taken in pairs and an odd last one is dropped: "1,2,3" gives the single point
        // (1, 2). Writing i + 1 < size() also copes with an empty list, where size() - 1 would
        // wrap around.
        for (size_t i = 0; i + 1 < values.size(); i += 2) giant.points.emplace_back(values[i], values[i + 1]);
    }

    // A file without a parts or guns element has none of them.
    const tinyxml2::XMLElement* parts = root->FirstChildElement();
    // The two lists are told apart by order and not by element name, so guns need an element
    // before them, even an empty one.
    const tinyxml2::XMLElement* guns = parts ? parts->NextSiblingElement() : nullptr;
    for (const tinyxml2::XMLElement* e = parts ? parts->FirstChildElement() : nullptr; e;
         e = e->NextSiblingElement()) {
        const char* d = e->Attribute("d");
        ENG_ASSERT(d, "Giant part without \"d\"");
        // An element without "d" still adds a part. Skipping it would move later parts down by one
        // and make parents and guns point at the wrong ones.
        giant.parts.push_back(readPart(d ? d : ""));
    }
    for (const tinyxml2::XMLElement* e = guns ? guns->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
        const char* d = e->Attribute("d");
        ENG_ASSERT(d, "Giant gun without \"d\"");
        giant.guns.push_back(readGun(e->Attribute("w"), d ? d : ""));
    }

    // Has to wait until the lists are complete, because a part may name a parent that comes later
    // in the file.
    if (!checkIndexes()) {
        giant.purge();
        return false;
    }
    eng::log("Giant Loaded!");
    eng::log("Giant Info (textures: %d parts: %d guns: %d points: %d)", static_cast<int>(giant.textures.size()),
             static_cast<int>(giant.parts.size()), static_cast<int>(giant.guns.size()),
             static_cast<int>(giant.points.size()));
    return true;
}

// Goes on after a bad entry, so one run logs the problems of the whole file. It changes nothing
// itself; the caller empties the type.
bool GiantLoader::checkIndexes() const {
    const GiantType& giant = *type_;
    const int partCount = static_cast<int>(giant.parts.size());
    const int textureCount = static_cast<int>(giant.textures.size());
    bool ok = true;
    for (int i = 0; i < partCount; ++i) {
        const GiantPart& part = giant.parts[i];
        const int number = i + 1;
        if (part.texture < 0 || part.texture > textureCount) {
            eng::log("Giant part %d: texture %d not in 0..%d", number, part.texture, textureCount);
            ok = false;
        }
        if (part.parent < 0 || part.parent > partCount || part.parent == number) {
            eng::log("Giant part %d: parent %d not another part of 1..%d or 0", number, part.parent, partCount);
            ok = false;
            // The walk below indexes parts with this parent, so a bad one must not get that far.
            continue;
        }
        // Walking up from a part must reach the giant within partCount steps, or the
        // parents form a loop.
        int at = part.parent;
        // With parts 1 and 2 as each other's parent, the walk from 1 goes to 2 and back to 1, and
        // stops with at still not 0. A part 3 hanging under that loop never meets its own number,
        // so the step limit ends its walk and it is reported too.
        for (int steps = 0; at != 0 && steps <= partCount; ++steps) {
            const int up = giant.parts[at - 1].parent;
            at = (up < 0 || up > partCount) ? 0 : up;   // a bad index is reported at its own part
            if (at == number) break;
        }
        if (at != 0) {
            eng::log("Giant part %d: its parents form a loop", number);
            ok = false;
        }
    }
    for (size_t i = 0; i < giant.guns.size(); ++i) {
        const GiantGun& gun = giant.guns[i];
        // Unlike a parent, 0 is refused here: a gun must sit on a real part, so a giant without
        // parts cannot have guns.
        if (gun.part < 1 || gun.part > partCount) {
            eng::log("Giant gun %d: part %d not in 1..%d", static_cast<int>(i + 1), gun.part, partCount);
            ok = false;
        }
    }
    if (!ok) eng::log("Giant refused: its indexes point outside the file");
    return ok;
}
