#pragma once
// Maps the font names the game asks for onto installed font files, picks the file that
// draws each character (CJK goes to the Chinese font), and keeps the opened fonts.
// Main thread only, like everything that touches the font library.

#include <map>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace eng {

class FontRegistry {
public:
    static constexpr const char* kLatinFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kLatinBoldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* kChineseFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    static FontRegistry& instance();
    ~FontRegistry();
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    // A registered name; else a font file named directly (a path or a package path ending
    // in .ttf, .ttc or .otf that exists); else the Latin default.
    std::string fileFor(const std::string& name) const;
    bool isRegistered(const std::string& name) const;
    // Adds or replaces a name (a language file's own font name, say).
    void registerFont(const std::string& name, const std::string& file);

    // The file that draws `cp` in a label set in `name`. CJK characters take the Chinese
    // font first, so a whole Chinese run looks alike; any other character takes the
    // name's own file when it has the glyph, then the first fallback that has it. When no
    // file has it, the own file draws its missing-glyph box.
    std::string fileForChar(const std::string& name, char32_t cp);
    static bool isCjk(char32_t cp);

    // The file opened at a pixel size, cached. Null when it cannot be opened; that is
    // logged once per file.
    TTF_Font* font(const std::string& file, int pixelSize);
    // Drops the opened fonts; they reopen on demand.
    void closeFonts();
    // True once the font library started; false (logged once) when it cannot.
    bool ready();

private:
    FontRegistry();
    bool hasGlyph(const std::string& file, char32_t cp);

    std::map<std::string, std::string> names_;
    std::map<std::pair<std::string, int>, TTF_Font*> open_;
    std::vector<std::string> failed_;    // files already reported as unopenable
    bool initTried_ = false, initOk_ = false;
};

} // namespace eng
