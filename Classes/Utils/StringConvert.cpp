/*
 * Turns comma-separated texts into engine values: each function splits its text into numbers and
 * insists on the exact count for its type. With any other count it returns a fixed default and
 * logs nothing. A null text yields no fields and so ends in the same default.
 */
#include "Utils/StringConvert.h"

#include <vector>

#include "Utils/StringSplit.h"
#include "engine/base/Log.h"

namespace {

std::vector<float> floatFields(const char* text) {
    std::vector<float> values;
    if (text) stringSplitFloatV(text, ',', values, nullptr);
    return values;
}

std::vector<int> intFields(const char* text) {
    std::vector<int> values;
    if (text) stringSplitIntV(text, ',', values, nullptr);
    return values;
}

// The graphics library's numbers for the blend factors.
bool blendFactorOf(int number, eng::BlendFactor* factor) {
    using eng::BlendFactor;
    // An unknown number leaves *factor unwritten, so the caller must test the result.
    switch (number) {
    case 0: *factor = BlendFactor::Zero; return true;
    case 1: *factor = BlendFactor::One; return true;
    case 0x300: *factor = BlendFactor::SrcColor; return true;
    case 0x301: *factor = BlendFactor::OneMinusSrcColor; return true;
    case 0x302: *factor = BlendFactor::SrcAlpha; return true;
    case 0x303: *factor = BlendFactor::OneMinusSrcAlpha; return true;
    case 0x304: *factor = BlendFactor::DstAlpha; return true;
    case 0x305: *factor = BlendFactor::OneMinusDstAlpha; return true;
    case 0x306: *factor = BlendFactor::DstColor; return true;
    case 0x307: *factor = BlendFactor::OneMinusDstColor; return true;
    default: return false;
    }
}

} // namespace

eng::Rect string2Rect(const char* text) {
    std::vector<float> v = floatFields(text);
    if (v.size() != 4) return eng::Rect();
    return eng::Rect(v[0], v[1], v[2], v[3]);
}

eng::Vec2 string2CCP(const char* text) {
    std::vector<float> v = floatFields(text);
    if (v.size() != 2) return eng::Vec2();
    return eng::Vec2(v[0], v[1]);
}

eng::BlendFunc string2BlendFunc(const char* text) {
    // The usual blending for colours already multiplied by their alpha.
    const eng::BlendFunc fallback(eng::BlendFactor::One, eng::BlendFactor::OneMinusSrcAlpha);
    std::vector<int> v = intFields(text);
    if (v.size() != 2) return fallback;
    eng::BlendFunc blend;
    // "770,771" is 0x302 and 0x303, so it gives SrcAlpha and OneMinusSrcAlpha. If either number is
    // unknown the whole pair is dropped. `text` cannot be null here, since two fields were read
    // from it.
    if (!blendFactorOf(v[0], &blend.src) || !blendFactorOf(v[1], &blend.dst)) {
        eng::log("string2BlendFunc: unknown blend factor in \"%s\"", text);
        return fallback;
    }
    return blend;
}

eng::Color3B string2Color3B(const char* text) {
    std::vector<int> v = intFields(text);
    if (v.size() != 3) return eng::Color3B(0, 0, 0);
    // Masking keeps the low eight bits and does not clamp: 256 becomes 0 and -1 becomes 255.
    return eng::Color3B(static_cast<uint8_t>(v[0] & 0xff), static_cast<uint8_t>(v[1] & 0xff),
                        static_cast<uint8_t>(v[2] & 0xff));
}
