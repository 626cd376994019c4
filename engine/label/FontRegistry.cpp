#include "engine/label/FontRegistry.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"

namespace eng {

namespace {

bool hasFontExtension(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".ttf" || ext == ".ttc" || ext == ".otf";
}

// Fallbacks in the order they are tried for a glyph the label's own font lacks.
const char* const kFallbacks[] = {FontRegistry::kChineseFile, FontRegistry::kLatinFile};

} // namespace

FontRegistry& FontRegistry::instance() {
    static FontRegistry registry;
    return registry;
}

FontRegistry::FontRegistry() {
    // The names the game's code and language files use. No Arial or Helvetica ships on
    // the target, so they map onto the metric-neutral DejaVu faces.
    for (const char* n : {"Arial-BoldMT", "Arial-Bold", "Arial Bold", "Helvetica-Bold", "DejaVu Sans Bold",
                          "DejaVuSans-Bold"})
        names_[n] = kLatinBoldFile;
    for (const char* n : {"", "Helvetica", "Arial", "ArialMT", "DejaVu Sans", "DejaVuSans"}) names_[n] = kLatinFile;
    for (const char* n : {"WenQuanYi Micro Hei", "wqy-microhei"}) names_[n] = kChineseFile;
}

FontRegistry::~FontRegistry() {
    closeFonts();
    if (initOk_) TTF_Quit();
}

bool FontRegistry::ready() {
    if (!initTried_) {
        initTried_ = true;
        initOk_ = TTF_Init() == 0;
        if (!initOk_) log("FontRegistry: the font library does not start: %s", TTF_GetError());
    }
    return initOk_;
}

std::string FontRegistry::fileFor(const std::string& name) const {
    auto it = names_.find(name);
    if (it != names_.end()) return it->second;
    if (hasFontExtension(name)) {
        std::string full = FileSystem::instance().fullPath(name);
        if (!full.empty()) return full;
    }
    return kLatinFile;
}

bool FontRegistry::isRegistered(const std::string& name) const { return names_.count(name) != 0; }

void FontRegistry::registerFont(const std::string& name, const std::string& file) { names_[name] = file; }

bool FontRegistry::isCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) ||    // Hangul jamo
           (c >= 0x2E80 && c <= 0x33FF) ||    // radicals, CJK punctuation, kana, bopomofo, enclosed
           (c >= 0x3400 && c <= 0x4DBF) ||    // extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||    // unified ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||    // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||    // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||    // compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) ||    // full-width forms
           (c >= 0x20000 && c <= 0x2FFFF);    // supplementary ideographs
}

bool FontRegistry::hasGlyph(const std::string& file, char32_t cp) {
    // Coverage does not depend on the size, so one probe size serves every label.
    TTF_Font* f = font(file, 16);
    return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp));
}

std::string FontRegistry::fileForChar(const std::string& name, char32_t cp) {
    std::string own = fileFor(name);
    if (isCjk(cp) && hasGlyph(kChineseFile, cp)) return kChineseFile;
    if (cp < 0x20 || hasGlyph(own, cp)) return own;
    for (const char* fallback : kFallbacks)
        if (own != fallback && hasGlyph(fallback, cp)) return fallback;
    return own;
}

TTF_Font* FontRegistry::font(const std::string& file, int pixelSize) {
    if (pixelSize < 1) pixelSize = 1;
    auto key = std::make_pair(file, pixelSize);
    auto it = open_.find(key);
    if (it != open_.end()) return it->second;
    if (std::find(failed_.begin(), failed_.end(), file) != failed_.end()) return nullptr;
    if (!ready()) return nullptr;
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
    if (!f) {
        log("FontRegistry: cannot open the font %s: %s", file.c_str(), TTF_GetError());
        failed_.push_back(file);
        return nullptr;
    }
    open_[key] = f;
    return f;
}

void FontRegistry::closeFonts() {
    for (auto& entry : open_) TTF_CloseFont(entry.second);
    open_.clear();
    failed_.clear();
}

} // namespace eng
