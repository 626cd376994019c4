/*
 * Turns the text of a property list into a ParticleConfig, refusing the whole text at the first
 * entry that does not fit. A table maps each key to a small reader function that checks one value,
 * then stores it or explains the problem. parseParticleFile() walks the dict through that table
 * and fills in the default that depends on other keys; loadParticleFile() adds the file access,
 * the log line and the choice of texture path.
 */
#include "engine/particles/ParticleFile.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"
#include "engine/xml/PropertyList.h"

namespace eng {

namespace {

bool blendFactorNamed(const std::string& name, BlendFactor& out) {
    static const std::map<std::string, BlendFactor> names = {
        {"zero", BlendFactor::Zero},
        {"one", BlendFactor::One},
        {"srcColor", BlendFactor::SrcColor},
        {"oneMinusSrcColor", BlendFactor::OneMinusSrcColor},
        {"srcAlpha", BlendFactor::SrcAlpha},
        {"oneMinusSrcAlpha", BlendFactor::OneMinusSrcAlpha},
        {"dstAlpha", BlendFactor::DstAlpha},
        {"oneMinusDstAlpha", BlendFactor::OneMinusDstAlpha},
        {"dstColor", BlendFactor::DstColor},
        {"oneMinusDstColor", BlendFactor::OneMinusDstColor},
    };
    auto it = names.find(name);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

// One key's reader: false with `error` set when the value does not fit.
using Reader = std::function<bool(const PlistValue&, ParticleConfig&, std::string& error)>;

Reader number(float ParticleConfig::*field, float min = -INFINITY) {
    return [field, min](const PlistValue& v, ParticleConfig& c, std::string& error) {
        // The finite test has to come before the range test, since a NaN compares false with min
        // and would slip past it.
        if (!v.isNumber() || !std::isfinite(v.number)) {
            error = "is not a number";
            return false;
        }
        if (v.number < min) {
            error = "is below " + std::to_string(min);
            return false;
        }
        c.*field = static_cast<float>(v.number);
        return true;
    };
}

// Accepts a string holding exactly count numbers. The message depends only on whether count is 2,
// so a new caller with a size other than 2 or 4 would need its own wording.
bool tuple(const PlistValue& v, size_t count, std::vector<float>& out, std::string& error) {
    if (v.kind != PlistValue::Kind::String || !parseNumberList(v.text, out) || out.size() != count) {
        error = count == 2 ? "is not {x,y}" : "is not {r,g,b,a}";
        return false;
    }
    return true;
}

Reader vec2(Vec2 ParticleConfig::*field) {
    return [field](const PlistValue& v, ParticleConfig& c, std::string& error) {
        std::vector<float> n;
        if (!tuple(v, 2, n, error)) return false;
        c.*field = Vec2(n[0], n[1]);
        return true;
    };
}

Reader color(Color4F ParticleConfig::*field) {
    return [field](const PlistValue& v, ParticleConfig& c, std::string& error) {
        std::vector<float> n;
        if (!tuple(v, 4, n, error)) return false;
        for (float x : n)
            if (x < 0 || x > 1) {
                error = "has a part outside 0..1";
                return false;
            }
        c.*field = Color4F(n[0], n[1], n[2], n[3]);
        return true;
    };
}

// apply both checks the text and stores it, and its false becomes the error. The reader keeps only
// the pointer expected, so that string must outlive it; the literals used below do.
Reader text(std::function<bool(const std::string&, ParticleConfig&)> apply, const char* expected) {
    return [apply, expected](const PlistValue& v, ParticleConfig& c, std::string& error) {
        if (v.kind != PlistValue::Kind::String || !apply(v.text, c)) {
            error = std::string("is not ") + expected;
            return false;
        }
        return true;
    };
}

const std::map<std::string, Reader>& readers() {
    using C = ParticleConfig;
    // Built on the first call and shared afterwards, as the readers hold no per-file state and get
    // the config as an argument.
    static const std::map<std::string, Reader> table = {
        {"capacity",
         [](const PlistValue& v, C& c, std::string& error) {
             // The kind must be Integer, so a real is refused even when it is whole. The upper
             // limit of one million keeps the cast to unsigned in range and bounds the storage
             // ParticleSystem reserves from it.
             if (v.kind != PlistValue::Kind::Integer || v.number < 1 || v.number > 1e6) {
                 error = "is not an <integer> from 1";
                 return false;
             }
             c.capacity = static_cast<unsigned>(v.number);
             return true;
         }},
        {"duration",
         [](const PlistValue& v, C& c, std::string& error) {
             // The one negative allowed is exactly -1, the value of kForever; -0.5 is refused.
             if (!v.isNumber() || (v.number < 0 && v.number != -1)) {
                 error = "is neither -1 nor a number from 0";
                 return false;
             }
             c.duration = static_cast<float>(v.number);
             return true;
         }},
        {"rate", number(&C::rate, 0)},
        {"life", number(&C::life, 0)},
        {"lifeVar", number(&C::lifeVar, 0)},
        {"speed", number(&C::speed)},
        {"speedVar", number(&C::speedVar, 0)},
        {"heading", number(&C::heading)},
        {"headingVar", number(&C::headingVar, 0)},
        {"gravity", vec2(&C::gravity)},
        {"radialAccel", number(&C::radialAccel)},
        {"radialAccelVar", number(&C::radialAccelVar, 0)},
        {"tangentialAccel", number(&C::tangentialAccel)},
        {"tangentialAccelVar", number(&C::tangentialAccelVar, 0)},
        {"startSize", number(&C::startSize, 0)},
        {"startSizeVar", number(&C::startSizeVar, 0)},
        {"endSize", number(&C::endSize, -1)},
        {"endSizeVar", number(&C::endSizeVar, 0)},
        {"startSpin", number(&C::startSpin)},
        {"startSpinVar", number(&C::startSpinVar, 0)},
        {"endSpin", number(&C::endSpin)},
        {"endSpinVar", number(&C::endSpinVar, 0)},
        {"startColor", color(&C::startColor)},
        {"startColorVar", color(&C::startColorVar)},
        {"endColor", color(&C::endColor)},
        {"endColorVar", color(&C::endColorVar)},
        {"spawnArea", vec2(&C::spawnArea)},
        {"texture", text([](const std::string& s, C& c) { c.texture = s; return true; }, "a string")},
        {"blendSource",
         text([](const std::string& s, C& c) { return blendFactorNamed(s, c.blend.src); }, "a blend factor name")},
        {"blendDestination",
         text([](const std::string& s, C& c) { return blendFactorNamed(s, c.blend.dst); }, "a blend factor name")},
        {"position", text(
                         [](const std::string& s, C& c) {
                             if (s == "free") c.position = ParticlePositionType::Free;
                             else if (s == "relative") c.position = ParticlePositionType::Relative;
                             else if (s == "grouped") c.position = ParticlePositionType::Grouped;
                             else return false;
                             return true;
                         },
                         "free, relative or grouped")},
        {"emitter", text([](const std::string& s, C&) { return s == "gravity"; }, "gravity")},
    };
    return table;
}

// Keeps the trailing slash, so a name can be appended directly: fx/fire.plist gives fx/, and a
// path without a slash gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

std::optional<ParticleConfig> parseParticleFile(const std::string& text, std::string* error) {
    std::string why;
    std::optional<PlistValue> root = parsePlist(text.data(), text.size(), &why);
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return std::nullopt;
    };
    if (!root) return fail(why);
    if (!root->isDict()) return fail("the plist does not hold a dict");
    ParticleConfig c;
    bool rateGiven = false;
    for (size_t i = 0; i < root->keys.size(); ++i) {
        const std::string& key = root->keys[i];
        auto it = readers().find(key);
        if (it == readers().end()) return fail("unknown key \"" + key + "\"");
        // Readers word their error as the end of a sentence that starts with the key, as in "rate"
        // is not a number.
        if (!it->second(root->items[i], c, why)) return fail("\"" + key + "\" " + why);
        rateGiven = rateGiven || key == "rate";
    }
    // Zero can stand for a missing key here because the capacity reader refuses values below 1.
    if (c.capacity == 0) return fail("no \"capacity\"");
    // Worked out after the loop because keys may come in any order. The flag tells an explicit
    // rate of 0, which is kept, from no rate at all. Capacity 120 and life 0.8 give 150 per
    // second; a life of 0 gives 0 instead of a division by zero.
    if (!rateGiven) c.rate = c.life > 0 ? static_cast<float>(c.capacity) / c.life : 0;
    return c;
}

std::optional<ParticleConfig> loadParticleFile(const std::string& path) {
    // readText logs a missing file itself.
    std::optional<std::string> text = FileSystem::instance().readText(path);
    if (!text) return std::nullopt;
    std::string error;
    std::optional<ParticleConfig> c = parseParticleFile(*text, &error);
    if (!c) {
        log("ParticleFile: %s: %s", path.c_str(), error.c_str());
        return std::nullopt;
    }
    if (!c->texture.empty()) {
        std::string beside = directoryOf(path) + c->texture;
        // The path beside the particle file wins when it exists, and also when neither path does.
        // The name as written is kept only when it alone is found: for fx/fire.plist and
        // spark.png, fx/spark.png is tried first.
        if (FileSystem::instance().exists(beside) || !FileSystem::instance().exists(c->texture)) c->texture = beside;
    }
    return c;
}

} // namespace eng
