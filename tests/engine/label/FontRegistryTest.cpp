/*
 * Checks how a font name is turned into a file, how a character missing from that file is looked
 * up in the fallback files, and how opened fonts are cached. The tests use real font files through
 * SDL_ttf, so SetUp first makes sure they are installed. The registry is shared by the whole
 * process and is not reset between tests. Names registered here therefore carry the suite's name,
 * to keep them from affecting other lookups.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/label/FontRegistry.h"

namespace {

using eng::FontRegistry;

class FontRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stopping here gives one clear message; otherwise a missing file would show up as wrong
        // fallbacks or null fonts further on.
        for (const char* f : {FontRegistry::kLatinFile, FontRegistry::kLatinBoldFile, FontRegistry::kChineseFile})
            ASSERT_TRUE(std::filesystem::exists(f)) << f << " is missing; scripts/install-deps installs it";
    }
    FontRegistry& fonts = FontRegistry::instance();
};

TEST_F(FontRegistryTest, MapsTheGameFontNamesOntoInstalledFiles) {
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"Arial-BoldMT", FontRegistry::kLatinBoldFile},
        {"Helvetica", FontRegistry::kLatinFile},
        {"", FontRegistry::kLatinFile},
        {"WenQuanYi Micro Hei", FontRegistry::kChineseFile},
        {"NoSuchFont-Regular", FontRegistry::kLatinFile},                 // unknown: the Latin default
        {"fonts/not_packaged.ttf", FontRegistry::kLatinFile},             // a file name that is not there
        {"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"},
    };
    for (const auto& c : cases) EXPECT_EQ(fonts.fileFor(c.name), c.file) << "name \"" << c.name << "\"";
    // Falling back to the default does not register the name, so a language can still be
    // recognised later as having added its own.
    EXPECT_FALSE(fonts.isRegistered("NoSuchFont-Regular"));
}

TEST_F(FontRegistryTest, ALanguageCanRegisterItsOwnFontName) {
    fonts.registerFont("FontRegistryTest-cn", FontRegistry::kChineseFile);
    EXPECT_TRUE(fonts.isRegistered("FontRegistryTest-cn"));
    EXPECT_EQ(fonts.fileFor("FontRegistryTest-cn"), FontRegistry::kChineseFile);
}

TEST_F(FontRegistryTest, PicksTheFileForEachCharacter) {
    const struct {
        const char* name;
        char32_t cp;
        const char* file;
    } cases[] = {
        {"Helvetica", U'A', FontRegistry::kLatinFile},
        {"Helvetica", U'中', FontRegistry::kChineseFile},
        {"Arial-BoldMT", U'矿', FontRegistry::kChineseFile},
        {"Helvetica", U'。', FontRegistry::kChineseFile},              // CJK punctuation goes with the ideographs
        {"WenQuanYi Micro Hei", U'7', FontRegistry::kChineseFile},     // its own file has digits
        {"NoSuchFont-Regular", U'石', FontRegistry::kChineseFile},
    };
    // The cast prints the code point as a number, which keeps the failure message readable for
    // characters the terminal cannot show.
    for (const auto& c : cases)
        EXPECT_EQ(fonts.fileForChar(c.name, c.cp), c.file) << c.name << " U+" << std::hex << static_cast<int>(c.cp);
}

TEST_F(FontRegistryTest, AGlyphMissingFromTheOwnFileComesFromAFallback) {
    // A b with a stroke: in DejaVu Sans, not in the Chinese font.
    const char32_t barredB = 0x0180;
    // These two conditions make the lookup below meaningful: the glyph has to be absent from the
    // name's own file and present in the fallback. With other font versions the test stops here
    // instead of reporting a wrong file.
    ASSERT_TRUE(TTF_GlyphIsProvided32(fonts.font(FontRegistry::kLatinFile, 16), barredB));
    ASSERT_FALSE(TTF_GlyphIsProvided32(fonts.font(FontRegistry::kChineseFile, 16), barredB));
    EXPECT_EQ(fonts.fileForChar("WenQuanYi Micro Hei", barredB), FontRegistry::kLatinFile);
}

TEST_F(FontRegistryTest, AnUnopenableFileIsReportedOnceAndTheFallbacksDraw) {
    fonts.registerFont("FontRegistryTest-broken", "/nonexistent/broken.ttf");
    eng::LogCapture log;
    EXPECT_EQ(fonts.font("/nonexistent/broken.ttf", 20), nullptr);
    // Another size of the same file fails again but must not be reported again, so the failure is
    // remembered by file and not by file and size.
    EXPECT_EQ(fonts.font("/nonexistent/broken.ttf", 30), nullptr);
    // When a name's own file cannot be opened, the Chinese font is the one that supplies 'A', not
    // the Latin default used for unknown names.
    EXPECT_EQ(fonts.fileForChar("FontRegistryTest-broken", U'A'), FontRegistry::kChineseFile);
    int reports = 0;
    // rfind() with position 0 tests for a prefix, which leaves the rest of the line, such as a
    // reason, free to vary.
    for (const std::string& line : log.lines())
        if (line.rfind("FontRegistry: cannot open the font /nonexistent/broken.ttf", 0) == 0) ++reports;
    EXPECT_EQ(reports, 1);
}

TEST_F(FontRegistryTest, OpenFontsAreSharedPerFileAndSize) {
    TTF_Font* a = fonts.font(FontRegistry::kLatinFile, 18);
    ASSERT_NE(a, nullptr);
    // Both calls return the same pointer, so closing the font through one holder would break it
    // for the others.
    EXPECT_EQ(fonts.font(FontRegistry::kLatinFile, 18), a);
    EXPECT_NE(fonts.font(FontRegistry::kLatinFile, 19), a);
}

} // namespace
