/*
 * Fills a FighterType and its levels from a fighter XML file. The file's bytes go to a SAX parser,
 * whose callbacks drive a small state machine: before the root, inside it, inside the levels,
 * done. Attributes of the root part go straight into the type, while those within a level go to
 * the level that is open at that moment. The target type must be set before parsing. The file has
 * to give the type's class and ability flags before its levels, because the flags decide which
 * level attributes are read.
 */
#include "GameObject/FighterLoader.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GameObject/FighterType.h"
#include "Model/ClampedAtoi.h"
#include "Utils/FindAttribute.h"
#include "Utils/PackageData.h"
#include "Utils/StringConvert.h"
#include "Utils/StringSplit.h"
#include "engine/base/Log.h"

namespace {

// Longest name or animation name kept; a longer one is refused whole, never cut short.
constexpr size_t kMaxNameLength = 127;

// strtod stops at the first character that is not part of a number and gives 0 when there is none,
// so "12.5px" reads as 12.5.
float readFloat(const char* text) { return static_cast<float>(std::strtod(text, nullptr)); }
bool readBool(const char* text) { return clampedAtoi(text) != 0; }

// The comparison covers the prefix length only, and a text shorter than the prefix does not match.
// "lv12" starts with "lv", but "levels" does not, which keeps the container element apart from the
// level elements.
bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// A text for a name field: too long ones are logged by their length and refused.
bool fitsName(const char* what, const char* text) {
    size_t length = std::strlen(text);
    if (length <= kMaxNameLength) return true;
    eng::log("Fighter file: %s of %u characters refused (at most %u)", what, static_cast<unsigned>(length),
             static_cast<unsigned>(kMaxNameLength));
    return false;
}

// A 16-bit field takes only values that fit it; others are logged and leave it unchanged.
void readU16(const char* attribute, const char* text, uint16_t& field) {
    // Held as an int until the range is checked, because a direct cast would wrap: 70000 would
    // silently become 4464.
    int value = clampedAtoi(text);
    if (value < 0 || value > UINT16_MAX) {
        eng::log("Fighter file: %s %d out of range 0..%d", attribute, value, UINT16_MAX);
        return;
    }
    field = static_cast<uint16_t>(value);
}

std::vector<float> readFloatList(const char* text) {
    std::vector<float> list;
    stringSplitFloatV(text, ",", list, nullptr);
    return list;
}

// "x,y" into a point; anything else asserts and leaves it unchanged.
void readPoint(const char* text, eng::Vec2& point, const char* message) {
    std::vector<float> values;
    stringSplitFloatV(text, ',', values, nullptr);
    if (values.size() != 2) {
        ENG_ASSERT(false, message);
        return;
    }
    point = eng::Vec2(values[0], values[1]);
}

// Keeps the name a single path component. Any ".." is refused, even in the middle, so "a..b" fails
// as well as "../a".
bool isUsableFileName(const std::string& name) {
    return !name.empty() && name.size() <= kMaxNameLength && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

} // namespace

// Must be called before a parse, which returns false without a type. The loader only borrows the
// type and writes into it directly, so values read before a parse error stay in it.
void FighterLoader::setFighterType(FighterType* type, int level) {
    type_ = type;
    level_ = level;
}

bool FighterLoader::loadFromRawFileNamed(const char* path) {
    if (!path) return false;
    std::vector<char> data;
    PackageRead read = readPackageData(path, data);
    if (read == PackageRead::Unreadable || read == PackageRead::Empty) {
        eng::log("Fighter file %s cannot be read", path);
        return false;
    }
    // Any other failed read also ends here, without a log line from this method.
    if (read != PackageRead::Ok) return false;
    bool ok = parseFromXml(data.data(), data.size());
    if (!ok) eng::log("Fighter file %s is not valid XML", path);
    return ok;
}

bool FighterLoader::parseFromXml(const char* data, size_t length) {
    ENG_ASSERT(data, "FighterLoader: null data");
    ENG_ASSERT(length > 0, "FighterLoader: empty data");
    ENG_ASSERT(type_, "FighterLoader: no FighterType to fill");
    // Repeats the asserted conditions as a plain return, so bad arguments still give false where
    // an assertion lets execution continue.
    if (!data || length == 0 || !type_) return false;
    // The parse state lives in members, so a call made from within a running parse would overwrite
    // it; it is turned away instead.
    if (parsing_) return false;

    parsing_ = true;
    // State and open level are reset on each run, which lets one loader parse several files in
    // turn.
    state_ = kStateBeforeRoot;
    current_ = nullptr;
    eng::SaxParser parser;
    // The parser reports back through startElement and endElement while parse runs, so all filling
    // of the type is finished when parse returns.
    parser.setDelegate(this);
    bool ok = parser.parse(data, length);
    if (!ok) eng::log("FighterLoader: %s", parser.lastError().c_str());
    state_ = kStateDone;
    // The level belongs to the type; dropping the pointer keeps the loader from holding on to it
    // after the parse.
    current_ = nullptr;
    parsing_ = false;
    return ok;
}

// The state decides which element names mean anything; names not expected in the current state are
// passed over without an error. An "atts" element inside the levels, for example, is not read.
void FighterLoader::startElement(const char* name, const char** attrs) {
    switch (state_) {
    case kStateBeforeRoot:
        if (std::strcmp(name, "fighter") == 0) state_ = kStateRoot;
        break;
    case kStateRoot:
        if (std::strcmp(name, "atts") == 0)
            readAtts(attrs);
        else if (std::strcmp(name, "levels") == 0)
            state_ = kStateLevels;
        break;
    case kStateLevels:
        if (startsWith(name, "lv")) {
            openLevel(name);
            break;
        }
        // Unknown elements leave before the check for an open level, so only the five known names
        // can trigger its assertion.
        if (std::strcmp(name, "animation") != 0 && std::strcmp(name, "weapon") != 0 &&
            std::strcmp(name, "upgrade") != 0 && std::strcmp(name, "gather_meter") != 0 &&
            std::strcmp(name, "gather_arm") != 0)
            break;
        if (!current_) {
            ENG_ASSERT(false, "Level data outside a level");
            break;
        }
        if (std::strcmp(name, "animation") == 0)
            readAnimation(attrs);
        else if (std::strcmp(name, "weapon") == 0)
            readWeapon(attrs);
        else if (std::strcmp(name, "upgrade") == 0)
            readUpgrade(attrs);
        else if (std::strcmp(name, "gather_meter") == 0)
            readGatherMeter(attrs);
        else
            readGatherArm(attrs);
        break;
    case kStateDone: break;
    }
}

// Closing a level clears the open level, so a data element between two levels is caught instead of
// changing the previous one. Closing the levels returns to the root state, where a further "atts"
// or "levels" element is accepted. Closing the root ends the reading, and whatever follows is
// ignored.
void FighterLoader::endElement(const char* name) {
    if (state_ == kStateLevels && startsWith(name, "lv")) {
        if (current_) eng::log("One Level Parsed!");
        current_ = nullptr;
    } else if ((state_ == kStateRoot || state_ == kStateLevels) &&
               (std::strcmp(name, "atts") == 0 || std::strcmp(name, "levels") == 0)) {
        state_ = kStateRoot;
        current_ = nullptr;
    } else if (state_ == kStateRoot && std::strcmp(name, "fighter") == 0) {
        state_ = kStateDone;
    }
}

// Character data is dropped, since every value this loader reads comes from attributes.
void FighterLoader::textHandler(const char*, int) {}

void FighterLoader::readAtts(const char** attrs) {
    // The attributes come as a flat array of alternating names and values, ended by a null name,
    // hence the step of two. Unknown names are skipped, and attributes that are absent leave their
    // fields unchanged.
    for (const char** a = attrs; a && a[0]; a += 2) {
        const char* key = a[0];
        const char* value = a[1];
        if (std::strcmp(key, "name") == 0) {
            if (fitsName("name", value)) type_->name = value;
        } else if (std::strcmp(key, "type") == 0) {
            // The code is also tested in readUpgrade, where the guardian class turns on the
            // reading of armor and turn rate.
            type_->type = FighterType::getFtCode(value);
            ENG_ASSERT(type_->type != kFighterClassNone, "Invalid Fighter Type!");
        } else if (std::strcmp(key, "desc") == 0) {
            type_->desc = value;
        } else if (std::strcmp(key, "is_boss") == 0) {
            type_->setFlag(kFighterIsBoss, readBool(value));
        } else if (std::strcmp(key, "can_attack") == 0) {
            type_->setFlag(kFighterCanAttack, readBool(value));
        } else if (std::strcmp(key, "can_heal") == 0) {
            type_->setFlag(kFighterCanHeal, readBool(value));
        } else if (std::strcmp(key, "can_gather") == 0) {
            type_->setFlag(kFighterCanGather, readBool(value));
        } else if (std::strcmp(key, "can_move") == 0) {
            type_->setFlag(kFighterCanMove, readBool(value));
        } else if (std::strcmp(key, "bound_box") == 0) {
            std::vector<float> values;
            // The separator here is a semicolon, unlike the commas of the other lists: "40;60"
            // gives a box 40 wide and 60 high. Any other count of values leaves the box as it was.
            stringSplitFloatV(value, ';', values, nullptr);
            if (values.size() == 2)
                type_->boundBox = eng::Size(values[0], values[1]);
            else
                eng::log("invalid data");
        } else if (std::strcmp(key, "levels") == 0) {
            int count = clampedAtoi(value);
            if (count < 0 || count > UINT8_MAX)
                eng::log("Fighter file: level count %d out of range 0..%d", count, UINT8_MAX);
            else
                type_->levelCount = static_cast<uint8_t>(count);
        } else if (std::strcmp(key, "num") == 0) {
            type_->id = clampedAtoi(value);
        } else if (std::strcmp(key, "evolution_cond") == 0) {
            readEvolution(value);
        }
    }
}

// Reads a reform target followed by three numbers. "abc,10,5,3" means target "abc", 10 gems, and 3
// pieces of fragment 5. The condition is attached to the type only at the end, so an early return
// leaves the type's previous one in place.
void FighterLoader::readEvolution(const char* value) {
    if (std::strlen(value) < 2) {
        ENG_ASSERT(false, "Invalid EvolutionCond!");
        return;
    }
    const char* comma = std::strchr(value, ',');
    if (!comma) {
        // No target can be told from the costs: the fighter does not reform.
        ENG_ASSERT(false, "Invalid EvolutionCond!");
        return;
    }
    // Copies the characters before the first comma, here used as the end of the range.
    std::string target(value, comma);
    // The target becomes a path under "Units/" when the reform loads it.
    if (!isUsableFileName(target)) {
        eng::log("Fighter file: reform target of %u characters is not a usable file name",
                 static_cast<unsigned>(target.size()));
        ENG_ASSERT(false, "Invalid EvolutionCond!");
        return;
    }
    auto cond = std::make_unique<EvolutionCond>();
    cond->target = target;
    std::vector<std::string> fields;
    stringSplit(comma + 1, ',', fields);
    if (fields.size() == 3) {
        cond->gemCost = clampedAtoi(fields[0].c_str());
        cond->fragmentId = clampedAtoi(fields[1].c_str());
        cond->fragmentCount = clampedAtoi(fields[2].c_str());
    } else {
        ENG_ASSERT(false, "Invalid Upgrade Condition.");
    }
    // Logged before the move, because cond is null afterwards.
    eng::log("Evolution: %s %d %d %d", cond->target.c_str(), cond->gemCost, cond->fragmentId, cond->fragmentCount);
    type_->evolution = std::move(cond);
}

// Takes the level number from the element's name, so "lv12" opens level 12. Accepted numbers are 1
// to 255, and leading zeros are allowed: "lv007" is level 7. A refused name leaves the open level
// unchanged, which is null once the previous level was closed.
void FighterLoader::openLevel(const char* name) {
    const char* digits = name + 2;
    if (*digits == '\0') {
        ENG_ASSERT(false, "Level element without a number");
        return;
    }
    size_t length = std::strlen(digits);
    int number = 0;
    // At most three digits are taken, which bounds the number at 999 and rules out overflow before
    // the range check.
    bool valid = length <= 3;
    for (size_t i = 0; valid && i < length; ++i) {
        valid = digits[i] >= '0' && digits[i] <= '9';
        // Each digit shifts the earlier ones left: for "12" the number goes from 1 to 1 * 10 + 2.
        number = number * 10 + (digits[i] - '0');
    }
    if (!valid || number < 1 || number > UINT8_MAX) {
        eng::log("Fighter file: level element \"lv\" + %u characters is not a level of 1 to %d",
                 static_cast<unsigned>(length), UINT8_MAX);
        return;
    }
    uint8_t level = static_cast<uint8_t>(number);
    // A level number that appears again reopens the existing level, so later attributes are laid
    // over the earlier ones. A new level is handed to the type, which owns it, and current_ only
    // points to it.
    current_ = type_->getLevel(level);
    if (!current_) current_ = type_->setLevel(level, std::make_unique<FighterLevel>(level));
    eng::log("Parsing Level: %d", number);
}

void FighterLoader::readAnimation(const char** attrs) {
    if (const char* explode = findAttribute("explode", attrs))
        if (fitsName("explode animation", explode)) current_->explodeAnimation = explode;
    if (const char* body = findAttribute("body", attrs))
        if (fitsName("body animation", body)) current_->bodyAnimation = std::string(body);
}

void FighterLoader::readWeapon(const char** attrs) {
    if (const char* ref = findAttribute("ref", attrs))
        if (fitsName("weapon name", ref)) current_->weaponName = ref;
    // A level number takes precedence: the colour is read only when "lv" is absent. A colour sets
    // the weapon level to 0, which marks that no built-in texture is to be picked.
    if (const char* lv = findAttribute("lv", attrs)) {
        readU16("weapon lv", lv, current_->weaponLevel);
    } else if (const char* color = findAttribute("color", attrs)) {
        current_->weaponColor = string2Color3B(color);
        current_->weaponLevel = 0;
    }
}

// Reads the level's numbers, with the groups for attack, gathering, healing and speed read only
// when the type has that ability. Most absent attributes keep the field's present value; the
// splash radius, the chains and a guardian's turn rate fall back to a fixed value instead.
void FighterLoader::readUpgrade(const char** attrs) {
    FighterLevel& lv = *current_;
    auto intAttr = [attrs](const char* name, int& field) {
        if (const char* v = findAttribute(name, attrs)) field = clampedAtoi(v);
    };
    auto u16Attr = [attrs](const char* name, uint16_t& field) {
        if (const char* v = findAttribute(name, attrs)) readU16(name, v, field);
    };

    if (type_->canAttack()) {
        intAttr("attack", lv.attack);
        intAttr("attack_range", lv.attackRange);
        intAttr("attack_interval", lv.attackInterval);
        intAttr("max_target", lv.maxTarget);
        u16Attr("pierce_count", lv.pierceCount);
        u16Attr("pierce_range", lv.pierceRange);
        const char* splash = findAttribute("splash_radius", attrs);
        // An attacker without this attribute gets a radius of 30, not the field's initial 0.
        lv.splashRadius = splash ? clampedAtoi(splash) : 30;
        eng::log("level %d attack: %d range: %d att_interval: %d", lv.level, lv.attack, lv.attackRange,
                 lv.attackInterval);
    }
    if (type_->canGather()) {
        intAttr("gather_speed", lv.gatherSpeed);
        intAttr("range", lv.range);
        intAttr("capacity", lv.capacity);
    }
    if (type_->canHeal()) {
        intAttr("heal_speed", lv.healSpeed);
        intAttr("heal_interval", lv.healInterval);
        // Gathering and healing share this field and attribute, so a fighter that does both has
        // one range for both.
        intAttr("range", lv.range);
        intAttr("max_target", lv.maxTarget);
        if (const char* v = findAttribute("heal_all", attrs)) lv.healAll = readBool(v);
    }
    if (const char* v = findAttribute("muzzles", attrs)) {
        std::vector<float> list = readFloatList(v);
        // An empty list is not stored, so the level keeps having no muzzle list, or the one it had
        // before.
        if (!list.empty()) {
            ENG_ASSERT(list.size() % 3 == 0, "Invalid Muzzles Format!");
            lv.muzzles = std::move(list);
        }
    }
    if (type_->canMove())
        if (const char* v = findAttribute("speed", attrs)) lv.speed = readFloat(v);

    intAttr("defence", lv.defence);
    intAttr("max_hp", lv.maxHp);
    intAttr("build_time", lv.buildTime);
    intAttr("build_cd", lv.buildCd);
    intAttr("build_cost", lv.buildCost);
    intAttr("upg_cost", lv.upgCost);
    intAttr("action_interval", lv.actionInterval);
    u16Attr("action_repeat", lv.actionRepeat);
    if (const char* v = findAttribute("action_interruptable", attrs)) lv.actionInterruptable = readBool(v);
    // Every upgrade states its chains: one that leaves them out has none.
    const char* chains = findAttribute("chains", attrs);
    lv.chains = chains ? clampedAtoi(chains) : 0;
    if (const char* v = findAttribute("thruster", attrs)) {
        // The thruster list may be given once per level, whereas a repeated muzzle list replaces
        // the earlier one.
        ENG_ASSERT(!lv.thrusters, "Truster Dup!");
        std::vector<float> list = readFloatList(v);
        ENG_ASSERT(list.size() % 3 == 0, "Invalid Thruster Format!");
        lv.thrusters = std::move(list);
    }

    if (type_->type == kFighterGuardian) {
        const char* conf = findAttribute("guardian_conf", attrs);
        // For guardians the optional always holds a value after this, 0 when the attribute is
        // missing; for other classes it is not touched.
        lv.guardianConf = conf ? readFloat(conf) : 0.0f;
        const char* armor = findAttribute("armor", attrs);
        if (!armor) {
            ENG_ASSERT(false, "Null Armor!");
        } else {
            // Two values are expected: "50,80" puts 50 in the first slot and 80 in the second. Any
            // other count leaves both slots unchanged.
            std::vector<std::string> fields;
            stringSplit(armor, ',', fields);
            if (fields.size() == 2) {
                lv.armor[0] = clampedAtoi(fields[0].c_str());
                lv.armor[1] = clampedAtoi(fields[1].c_str());
            } else {
                ENG_ASSERT(false, "Invalid Armor!");
            }
        }
        eng::log("Armor: %d %d", lv.armor[0], lv.armor[1]);
    }
    intAttr("drop_gem", lv.dropGem);
    intAttr("drop_ore", lv.dropOre);
}

void FighterLoader::readGatherMeter(const char** attrs) {
    if (const char* rect = findAttribute("meter_rect", attrs)) {
        // The meter is created only when a rectangle is given, so levels without one keep a null
        // pointer. A second element reuses the meter and replaces its rectangle.
        if (!current_->gatherMeter) current_->gatherMeter = std::make_unique<GatherMeter>();
        current_->gatherMeter->meterRect = string2Rect(rect);
    }
}

// Each element adds one arm, in file order. The arm is built locally, so attributes that are left
// out keep the defaults of GatherArm and do not carry over from the arm before.
void FighterLoader::readGatherArm(const char** attrs) {
    GatherArm arm;
    if (const char* v = findAttribute("anchor", attrs)) readPoint(v, arm.anchor, "Invalid Arm Anchor!");
    if (const char* v = findAttribute("position", attrs)) readPoint(v, arm.position, "Invalid Arm Position!");
    if (const char* v = findAttribute("normal_angle", attrs)) arm.normalAngle = readFloat(v);
    if (const char* v = findAttribute("rotate_angle", attrs)) arm.rotateAngle = readFloat(v);
    if (const char* v = findAttribute("rotate_speed", attrs)) arm.rotateSpeed = readFloat(v);
    if (const char* v = findAttribute("side", attrs)) {
        if (std::strcmp(v, "left") == 0)
            arm.side = 'l';
        else if (std::strcmp(v, "right") == 0)
            arm.side = 'r';
        else
            arm.side = 0;
    }
    current_->gatherArms.push_back(arm);
}
