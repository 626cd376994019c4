/*
 * Reads weapon definitions from an XML file and appends one WeaponType for each accepted `w`
 * element to the caller's list. The loader is its own SAX delegate: parseFromXml sets the members
 * up, and the parser calls back into startElement and endElement, which move state_ between
 * outside, weapon and anim. current_ points at the type being filled, and skipping_ marks a `w`
 * that is being passed over. These members serve one parse at a time.
 */
#include "Weapon/WeaponLoader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Model/ClampedAtoi.h"
#include "Utils/FindAttribute.h"
#include "Utils/PackageData.h"
#include "Weapon/WeaponType.h"
#include "engine/base/Log.h"

namespace {

// Longest weapon name kept; a longer one is refused whole, never cut into another name.
constexpr size_t kMaxNameLength = 127;
// Code words are short; a long value is logged only in part.
constexpr size_t kLoggedValueLength = 32;

// Text that does not start with a number reads as 0, and anything after the number is ignored:
// "12.5x" gives 12.5.
float readFloat(const char* text) { return static_cast<float>(std::strtod(text, nullptr)); }
// Returns an int because the `%.*s` format takes its precision as one; a value of 40 characters is
// logged as its first 32.
int loggedLength(const char* text) { return static_cast<int>(std::min(std::strlen(text), kLoggedValueLength)); }

} // namespace

bool WeaponLoader::loadFromRawFileNamed(const char* path, TypeList& out, const std::vector<std::string>* filter) {
    if (!path) return false;
    std::vector<char> data;
    PackageRead read = readPackageData(path, data);
    if (read == PackageRead::Unreadable || read == PackageRead::Empty) {
        eng::log("Weapon file %s cannot be read", path);
        return false;
    }
    // The remaining failures return false without a log line here.
    if (read != PackageRead::Ok) return false;
    // Types are appended while the parse runs and are not taken back, so a file that fails halfway
    // can leave its earlier weapons in `out`.
    bool ok = parseFromXml(out, data.data(), data.size(), filter);
    if (!ok) eng::log("Weapon file %s is not valid XML", path);
    return ok;
}

bool WeaponLoader::parseFromXml(TypeList& out, const char* data, size_t length, const std::vector<std::string>* filter) {
    ENG_ASSERT(data, "WeaponLoader: null data");
    ENG_ASSERT(length > 0, "WeaponLoader: empty data");
    if (!data || length == 0) return false;
    // A call made from inside a running parse would overwrite the members that parse is using, so
    // it is refused.
    if (parsing_) return false;

    parsing_ = true;
    out_ = &out;
    filter_ = filter;
    state_ = kStateOutside;
    skipping_ = false;
    current_ = nullptr;

    eng::SaxParser parser;
    parser.setDelegate(this);
    bool ok = parser.parse(data, length);
    if (!ok) eng::log("WeaponLoader: %s", parser.lastError().c_str());

    // In this state both element handlers do nothing. The pointers are cleared as well, since the
    // list and the filter belong to the caller and may not outlive the call.
    state_ = kStateDone;
    current_ = nullptr;
    out_ = nullptr;
    filter_ = nullptr;
    parsing_ = false;
    return ok;
}

// No filter lets each name through, while an empty one ignores them all. Names must match exactly,
// case included.
bool WeaponLoader::shouldIgnore(const char* name) const {
    if (!filter_) return false;
    return std::find(filter_->begin(), filter_->end(), name) == filter_->end();
}

// A `w` is recognised at whatever depth it stands, as the elements around it are not tracked. An
// `anim` counts only inside a `w` that made a type.
void WeaponLoader::startElement(const char* name, const char** attrs) {
    if (state_ == kStateOutside) {
        if (std::strcmp(name, "w") == 0) startWeapon(attrs);
    } else if (state_ == kStateWeapon) {
        if (!skipping_ && std::strcmp(name, "anim") == 0) {
            state_ = kStateAnim;
            readAnim(attrs);
        }
    }
}

void WeaponLoader::endElement(const char* name) {
    if (state_ == kStateWeapon && std::strcmp(name, "w") == 0) {
        state_ = kStateOutside;
        current_ = nullptr;
        skipping_ = false;
    } else if (state_ == kStateAnim && std::strcmp(name, "anim") == 0) {
        state_ = kStateWeapon;
    }
}

void WeaponLoader::textHandler(const char*, int) {}

void WeaponLoader::startWeapon(const char** attrs) {
    state_ = kStateWeapon;
    current_ = nullptr;
    // A `w` that makes no type is passed over whole, its `anim` too.
    skipping_ = true;

    const char* name = findAttribute("name", attrs);
    ENG_ASSERT(name, "Weapon without a name");
    if (!name || shouldIgnore(name)) return;
    if (std::strlen(name) > kMaxNameLength) {
        eng::log("Weapon name of %u characters refused (at most %u)", static_cast<unsigned>(std::strlen(name)),
                 static_cast<unsigned>(kMaxNameLength));
        return;
    }
    const char* typeName = findAttribute("type", attrs);
    ENG_ASSERT(typeName, "Weapon without a type");
    if (!typeName) return;
    std::unique_ptr<WeaponType> type = WeaponType::makeType(WeaponType::name2Type(typeName));
    if (!type) {
        ENG_ASSERT(false, "unkown weapon");
        return;
    }

    skipping_ = false;
    // The raw pointer stays good after the move below, because the move passes on ownership and
    // leaves the object where it is.
    current_ = type.get();
    current_->name = name;
    const char* id = findAttribute("id", attrs);
    current_->id = id ? clampedAtoi(id) : 0;
    out_->push_back(std::move(type));
    eng::log("Weapon Named: %s", name);

    // These defaults must be set before the attribute loop, so that values from the file win over
    // them.
    current_->setFlag(kWeaponFlagReLock, false);
    current_->setFlag(kWeaponFlagKeepLock, false);
    // Zero also marks a top speed that was not given: init_speed 300 without max_speed ends as 300
    // for both, and so does an explicit max_speed of 0.
    current_->maxSpeed = 0;

    // The attributes are a flat array of key and value pairs ended by a null key. Keys not matched
    // here, such as name, type and id, are passed over.
    for (const char** a = attrs; a && a[0]; a += 2) {
        const char* key = a[0];
        const char* value = a[1];
        if (std::strcmp(key, "orbit") == 0) {
            current_->orbit = WeaponType::name2Orbit(value);
            eng::log("weapon orbit: %.*s", loggedLength(value), value);
        } else if (std::strcmp(key, "speed_mode") == 0) {
            current_->speedMode = WeaponType::name2SpeedMode(value);
            eng::log("weapon speed mode: %.*s", loggedLength(value), value);
        } else if (std::strcmp(key, "init_speed") == 0) {
            current_->initSpeed = readFloat(value);
        } else if (std::strcmp(key, "max_speed") == 0) {
            current_->maxSpeed = readFloat(value);
        } else if (std::strcmp(key, "attach_source") == 0) {
            current_->setFlag(kWeaponFlagAttachSource, clampedAtoi(value) != 0);
        } else if (std::strcmp(key, "pierce") == 0) {
            current_->setFlag(kWeaponFlagPierce, clampedAtoi(value) != 0);
        } else if (std::strcmp(key, "keep_lock") == 0) {
            current_->setFlag(kWeaponFlagKeepLock, clampedAtoi(value) != 0);
        } else if (std::strcmp(key, "re_lock") == 0) {
            current_->setFlag(kWeaponFlagReLock, clampedAtoi(value) != 0);
        } else if (std::strcmp(key, "splash") == 0) {
            current_->setFlag(kWeaponFlagSplash, clampedAtoi(value) != 0);
        } else if (std::strcmp(key, "mode") == 0) {
            current_->mode = WeaponType::name2WeaponMode(value);
            eng::log("weapon mode: %.*s", loggedLength(value), value);
        } else if (std::strcmp(key, "chain") == 0) {
            current_->chain = value;
        }
    }
    // A file that gives only a starting speed means a steady one.
    if (current_->initSpeed > 0 && current_->maxSpeed == 0) current_->maxSpeed = current_->initSpeed;
}

void WeaponLoader::readAnim(const char** attrs) {
    if (!current_) return;
    // An attribute that is absent leaves its field alone, so a second `anim` in the same weapon
    // replaces just the animations it names.
    for (const char** a = attrs; a && a[0]; a += 2) {
        if (std::strcmp(a[0], "body") == 0)
            current_->bodyAnimation = a[1];
        else if (std::strcmp(a[0], "tail") == 0)
            current_->tailAnimation = a[1];
        else if (std::strcmp(a[0], "ex") == 0)
            current_->explodeAnimation = a[1];
    }
}
