/*
 * Turns an XML catalogue into a uthash table of AnimConfig entries keyed by name.
 * loadFromRawFileNamed reads the package file and passes its bytes to parseFromXml, whose SAX
 * parser calls back startElement; elements inside the root go to readEntry, which builds the model
 * the type asks for and stores it with setAnimation. Frame animations have a second half, the
 * engine Animation in the AnimationCache, added while the entry is read and taken out in
 * removeAllAnimations. The table owns its entries, so a pointer from getAnimation is good only
 * until that call.
 */
#include "Animation/AnimManager.h"

#include <uthash.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Animation/AnimConfig.h"
#include "Game/BattleAssert.h"
#include "Utils/FindAttribute.h"
#include "Utils/PackageData.h"
#include "Utils/StringConvert.h"
#include "Utils/StringSplit.h"
#include "engine/base/Log.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/AnimationCache.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/xml/SaxParser.h"

// A table node. The hash keeps a pointer to name, not a copy, so the string must stay unchanged
// and alive until the node has left the table.
struct tAnimElement {
    char* name;   // owned copy
    AnimConfig* config;
    UT_hash_handle hh;
};

AnimManager* gAnimManager = nullptr;

namespace {

constexpr const char* kSource = "jni/../../Classes/Animation/AnimManager";
// Frame names are made into a buffer of this size; a longer name is cut, never overrun.
constexpr size_t kFrameNameSize = 256;
// No animation has more frames than this; a range beyond it is a slip in the file that
// would otherwise fill the memory with names.
constexpr long kMostFrames = 4096;

float readFloat(const char* text) { return text ? static_cast<float>(std::strtod(text, nullptr)) : 0.0f; }

// A range format comes from the data file and goes to snprintf with one int: it may hold
// exactly one integer conversion (flags and a width that fits a name allowed) and no other
// conversion.
bool isRangeFormat(const char* format) {
    int conversions = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        // A doubled percent sign prints one and takes no argument, so it is not counted.
        if (*p == '%') continue;
        while (*p && std::strchr("-+ 0#", *p)) ++p;
        size_t width = 0;
        while (std::isdigit(static_cast<unsigned char>(*p))) {
            width = width * 10 + static_cast<size_t>(*p - '0');
            // Checked after each digit, which also keeps the sum from overflowing: %255d passes,
            // %256d is refused.
            if (width >= kFrameNameSize) return false;
            ++p;
        }
        // A format that ends after the percent sign is caught first, since strchr would also match
        // the terminating zero. Length modifiers, precision and * are refused here too, because
        // just one plain int is passed.
        if (!*p || !std::strchr("diu", *p)) return false;
        ++conversions;
    }
    // Without a conversion all frames would get the same name; with two, snprintf would read an
    // argument that is not there.
    return conversions == 1;
}

// Either names separated by ',' (empty ones skipped), or "*FORMAT:FIRST:LAST".
std::vector<std::string> expandFrames(const char* text) {
    std::vector<std::string> frames;
    if (text[0] != '*') {
        std::vector<std::string> names;
        stringSplit(text, ',', names);
        for (std::string& name : names)
            if (!name.empty()) frames.push_back(std::move(name));
        return frames;
    }
    std::vector<std::string> parts;
    // For "*ship_%02d.png:1:3" the parts are "ship_%02d.png", "1" and "3", and the loop below
    // makes ship_01.png, ship_02.png and ship_03.png.
    stringSplit(text + 1, ':', parts);
    if (parts.size() != 3) {
        BATTLE_ASSERT(kSource, false, "a frame range needs a format, a first and a last number");
        return frames;
    }
    if (!isRangeFormat(parts[0].c_str())) {
        BATTLE_ASSERT(kSource, false, "a frame range's format must hold one integer conversion");
        return frames;
    }
    long first = std::strtol(parts[1].c_str(), nullptr, 10);
    long last = std::strtol(parts[2].c_str(), nullptr, 10);
    // The numbers are cast to int for snprintf, so the ends must fit one. A last number below the
    // first gets past both checks and yields an empty list.
    if (first < INT_MIN || last > INT_MAX) return frames;
    // Both ends count: 0:4095 gives the full 4096 frames, 0:4096 is refused.
    if (last >= first && last - first >= kMostFrames) {
        BATTLE_ASSERT(kSource, false, "a frame range of too many frames");
        return frames;
    }
    for (long i = first; i <= last; ++i) {
        char name[kFrameNameSize];
        std::snprintf(name, sizeof name, parts[0].c_str(), static_cast<int>(i));
        frames.push_back(name);
    }
    return frames;
}

// The frame animation of a "sprites" (image files) or "sprite_frames" (sheet frames) entry,
// handed to the engine's animation cache under the entry's name.
FrameModel* readFrameModel(const char* entryName, int type, const char** attrs) {
    auto* model = new FrameModel();
    unsigned loops = 1;
    // Without the attribute the animation plays once. A "-" sets the model's flag and leaves the
    // loop count at 1, because the player wraps the action in RepeatForever instead.
    if (const char* repeat = findAttribute("repeate", attrs)) {
        if (std::strcmp(repeat, "-") == 0) {
            model->forever = true;
        } else {
            long n = std::strtol(repeat, nullptr, 10);
            if (n < 0) {
                // A negative count would wrap into billions of loops that never end.
                eng::log("Animation %s: invalid repeat %s, none played", entryName, repeat);
                n = 0;
            }
            loops = static_cast<unsigned>(n > INT_MAX ? INT_MAX : n);
        }
    }
    const char* blend = findAttribute("blend_func", attrs);
    model->hasBlend = blend != nullptr;
    if (blend) model->blend = string2BlendFunc(blend);
    float delay = readFloat(findAttribute("delay", attrs));
    eng::log("New Animation: %s repeat: %f delay: %f", entryName, static_cast<double>(loops),
             static_cast<double>(delay));
    eng::log("Frames:");

    const char* framesText = findAttribute("frames", attrs);
    if (!framesText) {
        BATTLE_ASSERT(kSource, false, type == kAnimSprites ? "no frames found" : "");
        // An empty text expands to no names, so the animation is cached without frames; the player
        // checks the frame count before it shows a first one.
        framesText = "";
    }
    std::vector<std::string> names = expandFrames(framesText);
    for (const std::string& name : names) eng::log("%s", name.c_str());

    eng::Animation* animation = nullptr;
    if (type == kAnimSprites) {
        animation = eng::Animation::create();
        for (const std::string& name : names) animation->addFrameWithFile(name);
        animation->setDelayPerFrame(delay);
    } else {
        const char* sheet = findAttribute("file", attrs);
        BATTLE_ASSERT(kSource, sheet, "");
        eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
        // The sheet has to be in the frame cache before its frames are looked up by name below.
        if (sheet) frames.addFramesFromFile(sheet);
        std::vector<eng::SpriteFrame*> list;
        for (const std::string& name : names) list.push_back(frames.get(name));
        animation = eng::Animation::create(list, delay);
    }
    animation->setLoops(loops);
    // The player fetches the frames by the name it was asked to play, so this key must equal the
    // entry's name in the table.
    eng::AnimationCache::instance().add(animation, entryName);
    return model;
}

// Missing numbers become 0 through readFloat. The caller owns the result.
StreakModel* readStreakModel(const char** attrs) {
    auto* model = new StreakModel();
    model->fade = readFloat(findAttribute("fade", attrs));
    model->minSegment = readFloat(findAttribute("min_seg", attrs));
    model->stroke = readFloat(findAttribute("stroke", attrs));
    model->color = string2Color3B(findAttribute("color", attrs));
    const char* texture = findAttribute("texture", attrs);
    BATTLE_ASSERT(kSource, texture, "");
    // A std::string cannot be assigned a null pointer, hence the empty text for a missing texture.
    model->texture = texture ? texture : "";
    return model;
}

BeamModel* readBeamModel(const char** attrs) {
    auto* model = new BeamModel();
    // The list alternates names and values and ends with a null name, hence the step of two.
    // Unknown keys are skipped, and absent ones leave the defaults of BeamModel.
    for (int i = 0; attrs && attrs[i]; i += 2) {
        const char* key = attrs[i];
        const char* value = attrs[i + 1];
        if (std::strcmp(key, "file") == 0) {
            model->sheetFile = value;
            std::string sheet = value;
            std::string::size_type dot = sheet.rfind('.');
            // The frame list is expected beside the image: "fx/beam.png" loads "fx/beam.plist". A
            // name without a dot loads nothing.
            if (dot != std::string::npos)
                eng::SpriteFrameCache::instance().addFramesFromFile(sheet.substr(0, dot) + ".plist");
        } else if (std::strcmp(key, "light") == 0) {
            model->light = value;
        } else if (std::strcmp(key, "density") == 0) {
            model->density = readFloat(value);
        } else if (std::strcmp(key, "blend_func") == 0) {
            std::vector<int> factors;
            stringSplitIntV(value, ',', factors, nullptr);
            // The text must split into exactly two numbers before it is converted; otherwise the
            // blend function keeps its default.
            if (factors.size() == 2) model->blend = string2BlendFunc(value);
        } else if (std::strcmp(key, "color") == 0) {
            model->color = string2Color3B(value);
        } else if (std::strcmp(key, "ttl") == 0) {
            model->lifetime = readFloat(value);
        } else if (std::strcmp(key, "time_diff") == 0) {
            model->timeStep = readFloat(value);
        }
    }
    return model;
}

} // namespace

AnimManager::~AnimManager() { removeAllAnimations(); }

int AnimManager::loadFromRawFileNamed(const char* path, const char* filter) {
    if (!path) return 0;
    std::vector<char> data;
    if (readPackageData(path, data) != PackageRead::Ok) {
        eng::log("Animation file %s cannot be read", path);
        return 0;
    }
    return parseFromXml(data.data(), data.size(), filter);
}

int AnimManager::parseFromXml(const char* data, size_t length, const char* filter) {
    BATTLE_ASSERT(kSource, data && length > 0, "");
    if (!data || length == 0) return 0;
    // A call made while a parse is running is refused, since both would share parseState_ and
    // filter_.
    if (parseState_ != 0) return 0;
    filter_ = filter ? filter : "";
    parseState_ = 1;
    eng::SaxParser parser;
    parser.setDelegate(this);
    bool ok = parser.parse(data, length);
    // Entries read before the error stay in the table, although the result is 0.
    if (!ok) eng::log("AnimManager: %s", parser.lastError().c_str());
    parseState_ = 0;
    return ok ? 1 : 0;
}

AnimConfig* AnimManager::getAnimation(const char* name) const {
    if (!name) return nullptr;
    tAnimElement* element = nullptr;
    HASH_FIND_STR(table_, name, element);
    return element ? element->config : nullptr;
}

int AnimManager::getTotalAnimations() const { return static_cast<int>(HASH_COUNT(table_)); }

// Takes ownership of config whatever the outcome: it is stored, or deleted when the name is null
// or already present. Callers must not use the pointer afterwards unless they fetch it again by
// name.
void AnimManager::setAnimation(const char* name, AnimConfig* config) {
    BATTLE_ASSERT(kSource, name && config, "");
    if (!name || !config) {
        delete config;
        return;
    }
    tAnimElement* element = nullptr;
    HASH_FIND_STR(table_, name, element);
    if (element) {
        BATTLE_ASSERT(kSource, false, "Animation Loaded!");
        delete config;
        return;
    }
    element = new tAnimElement();
    size_t length = std::strlen(name);
    element->name = new char[length + 1];
    std::memcpy(element->name, name, length + 1);
    element->config = config;
    // The key length leaves out the terminating zero, to match HASH_FIND_STR, which hashes
    // strlen(name) bytes.
    HASH_ADD_KEYPTR(hh, table_, element->name, length, element);
}

void AnimManager::removeAllAnimations() {
    tAnimElement* element = nullptr;
    tAnimElement* next = nullptr;
    // HASH_ITER fetches the next node before the body runs, which allows the current one to be
    // deleted.
    HASH_ITER(hh, table_, element, next) {
        // The node leaves the table while its name still exists, because that string is the hash
        // key.
        HASH_DEL(table_, element);
        int type = element->config->type;
        // These are the two types that readFrameModel puts in the engine's cache.
        if (type == kAnimSprites || type == kAnimSpriteFrames) eng::AnimationCache::instance().remove(element->name);
        delete element->config;
        delete[] element->name;
        delete element;
    }
    eng::log("AnimManager::removeAllAnimations");
}

// Marks the entry and does no further work, as its model and frames were prepared during the
// parse. The null check also covers an unknown name from loadAnimNamed.
bool AnimManager::loadAnim(AnimConfig* config) {
    if (!config) return false;
    config->loaded = true;
    return true;
}

bool AnimManager::loadAnimNamed(const char* name) { return loadAnim(getAnimation(name)); }

// Elements before the "animations" tag are ignored. After it, each start tag, at whatever depth,
// is read as an entry, and the tag itself is the animation's name. End tags do not change the
// state; parseFromXml resets it once the parser returns.
void AnimManager::startElement(const char* name, const char** attrs) {
    if (parseState_ == 1) {
        if (std::strcmp(name, "animations") == 0) parseState_ = 2;
        return;
    }
    if (parseState_ == 2) readEntry(name, attrs);
}

void AnimManager::endElement(const char*) {}

void AnimManager::textHandler(const char*, int) {}

void AnimManager::readEntry(const char* name, const char** attrs) {
    auto* config = new AnimConfig();
    const char* typeName = findAttribute("type", attrs);
    if (!typeName) {
        BATTLE_ASSERT(kSource, false, "invalid anim config");
        // Stored with type kAnimNone: the name can be found, but the player returns null for it
        // because it is no frame animation.
        setAnimation(name, config);
        return;
    }
    eng::log("Animation Type: %s", typeName);
    config->type = AnimConfig::getAnimationType(typeName);
    switch (config->type) {
    case kAnimSingleSprite:
    case kAnimSingleSpriteFrame: {
        const char* file = findAttribute("file", attrs);
        BATTLE_ASSERT(kSource, file, "");
        config->file = file ? file : "";
        break;
    }
    case kAnimSprites:
    // The unique_ptr takes over the model; the engine's Animation has already gone to the cache
    // under the same name.
    case kAnimSpriteFrames: config->frames.reset(readFrameModel(name, config->type, attrs)); break;
    case kAnimParticle: break;
    case kAnimStreak: config->streak.reset(readStreakModel(attrs)); break;
    case kAnimBeam: config->beam.reset(readBeamModel(attrs)); break;
    default: BATTLE_ASSERT(kSource, false, "Unkown animation type"); break;
    }
    setAnimation(name, config);
}
