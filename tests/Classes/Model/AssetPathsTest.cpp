// Every asset path the game's code and data name must be in the package. Paths are collected
// from Classes/ and Resources/ themselves, so a new name is checked without editing this file;
// a path the code builds from numbers is expanded over the values the data defines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "PackageFiles.h"

namespace {

namespace fs = std::filesystem;

// Matched case-sensitively against the end of a text. An extension left out of this list is
// recognised by its folder alone, and isBuilt then takes the path for the start of a built one, so
// it needs an entry in expansions().
const char* const kAssetExtensions[] = {".png", ".plist", ".ccbi", ".mp3"};
// Prefixes tested from the first character, with the slash included, so "img/x" matches while
// "myimg/x" and "img" do not.
const char* const kAssetFolders[] = {"img/", "Fighters/", "effects/", "Sounds/", "fonts/", "map_image/"};

// The size test has to come first: with a tail longer than s the unsigned subtraction would wrap
// round to a huge position and compare would throw.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
// compare clamps the range to the length of s, so a text shorter than head simply compares unequal
// and needs no size test.
bool startsWith(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }

bool hasAssetExtension(const std::string& s) {
    for (const char* ext : kAssetExtensions)
        if (endsWith(s, ext)) return true;
    return false;
}
// Either sign is enough: "plain.png" passes by extension, "img/icons/ore_" by folder. An empty
// text passes neither test.
bool looksLikeAsset(const std::string& s) {
    if (hasAssetExtension(s)) return true;
    for (const char* folder : kAssetFolders)
        if (startsWith(s, folder)) return true;
    return false;
}
// ".png" alone is the tail of a path built in pieces; the piece that starts it is what counts.
bool isBareExtension(const std::string& s) {
    // Equality, not a tail match: ".png" is dropped, but a piece such as "_icon.png" stays and is
    // then checked as a whole path.
    for (const char* ext : kAssetExtensions)
        if (s == ext) return true;
    return false;
}
// Finds a printf conversion anywhere in the text: "%d" and "%02d" match, a lone "%" at the end
// does not. A space counts as a flag, so "% o" matches as well.
bool hasConversion(const std::string& s) { return std::regex_search(s, std::regex("%[-+ #0-9.]*[a-zA-Z]")); }

// Declared ahead of its definition because sheetFrameNames below already calls it.
std::vector<fs::path> filesUnder(const fs::path& root, const std::vector<std::string>& extensions);

// The frame names of every sprite sheet of the package: code names frames ("plain_life_pro.png")
// the way it names files, and the sheet is what holds them.
const std::set<std::string>& sheetFrameNames() {
    // Filled on the first call and shared by later ones, so the plists are scanned once per run
    // however many paths are looked up. The returned reference stays valid until the program ends.
    static const std::set<std::string> names = [] {
        std::set<std::string> out;
        const std::regex key("<key>([^<]+\\.png)</key>");
        for (const fs::path& file : filesUnder(packagefiles::resources(), {".plist"})) {
            const std::string text = packagefiles::read(file);
            // Particle plists and other property lists have no frames dictionary; without this
            // test any key of theirs ending in ".png" would count as a packaged picture.
            if (text.find("<key>frames</key>") == std::string::npos) continue;
            for (std::sregex_iterator it(text.begin(), text.end(), key), end; it != end; ++it) out.insert((*it)[1]);
        }
        return out;
    }();
    return names;
}

// A path passes as a file or folder under Resources/ or as a frame name equal to it character for
// character. exists accepts directories too, which is what lets the "img/collections" entry of
// expansions() pass.
bool inPackage(const std::string& path) {
    return fs::exists(packagefiles::resources() / path) || sheetFrameNames().count(path) != 0;
}

// Works on the path text without touching the disk, and writes forward slashes on every platform
// so that failure messages look the same everywhere.
std::string relativeToRoot(const fs::path& p) { return p.lexically_relative(packagefiles::repositoryRoot()).generic_string(); }

// text keeps escapes as written in the source, backslash included; where gives the line on which
// the literal opens.
struct Literal {
    std::string text;
    std::string where;  // "Classes/...cpp:37"
};

// The string literals of one C++ source, comments skipped, each with its line.
std::vector<Literal> stringLiterals(const fs::path& file) {
    const std::string src = packagefiles::read(file);
    const std::string name = relativeToRoot(file);
    std::vector<Literal> out;
    int line = 1;
    // One pass over the characters that skips comments and quoted text as units, so a quote inside
    // a comment opens no string and "//" inside a string starts no comment. Each branch must leave
    // i on the last character it consumed, because the loop's own ++i follows.
    for (size_t i = 0; i < src.size(); ++i) {
        const char c = src[i];
        if (c == '\n') {
            ++line;
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            while (i < src.size() && src[i] != '\n') ++i;
            // The skip stops on the newline itself; stepping back lets the next round see it and
            // count the line.
            --i;
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            for (i += 2; i + 1 < src.size() && !(src[i] == '*' && src[i + 1] == '/'); ++i)
                if (src[i] == '\n') ++line;
            // Moves from the closing star to the slash; the outer ++i then steps past it.
            ++i;
        } else if (c == '\'' || c == '"') {
            // Digit separators (1'000) are not char literals.
            if (c == '\'' && i > 0 && std::isxdigit(static_cast<unsigned char>(src[i - 1]))) continue;
            // Remembered before the scan, since a literal continued with a backslash and newline
            // moves line on.
            const int startLine = line;
            std::string text;
            // Ends at the same kind of quote that opened it, so an apostrophe inside a string is
            // plain text. i is left on the closing quote.
            for (++i; i < src.size() && src[i] != c; ++i) {
                // Copies the backslash and moves to the character after it, so an escaped quote
                // cannot end the literal. The newline test below comes after this step and so also
                // counts an escaped newline.
                if (src[i] == '\\' && i + 1 < src.size()) text += src[i++];
                if (src[i] == '\n') ++line;
                text += src[i];
            }
            // Character literals are scanned but not kept: reading them through stops a quoted
            // double quote, '"', from opening a string.
            if (c == '"') out.push_back({text, name + ":" + std::to_string(startLine)});
        }
    }
    return out;
}

// Searches subfolders too. An empty extension list means all regular files, which is how data
// files without an extension, such as "pf1", are reached. A missing directory makes the iterator
// throw, which fails the calling test.
std::vector<fs::path> filesUnder(const fs::path& dir, const std::vector<std::string>& extensions) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        // Includes the leading dot, so callers pass ".cpp" rather than "cpp".
        const std::string ext = entry.path().extension().string();
        if (extensions.empty() || std::find(extensions.begin(), extensions.end(), ext) != extensions.end())
            out.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps the order of failures the same from run to
    // run.
    std::sort(out.begin(), out.end());
    return out;
}

// Returns the first match, and "" both for a missing attribute and for an empty one, so callers
// cannot tell the two apart. name goes into the pattern unescaped and must hold no regex
// characters.
std::string attribute(const std::string& tag, const std::string& name) {
    std::smatch m;
    if (std::regex_search(tag, m, std::regex("\\b" + name + "=\"([^\"]*)\""))) return m[1];
    return "";
}
// Returns whole opening or self-closing tags, attributes included, ready for attribute(). The word
// boundary keeps "w" from matching "<weapon", and closing tags do not match because a slash
// follows their bracket.
std::vector<std::string> tags(const std::string& text, const std::string& element) {
    std::vector<std::string> out;
    const std::regex re("<" + element + "\\b[^>]*>");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    return out;
}

// One path the code builds, with the data entry that supplies its numbers.
struct Expanded {
    std::string path;
    // Used in failure messages alone; it may be a data file or a description such as "language
    // code 0".
    std::string from;
};

// What the data defines that the built paths are made of.
struct PackageData {
    struct Unit {
        std::string file;  // "Units/pf1"
        // Set by the "ef" file prefix. An own and an enemy unit can share a number, so id
        // identifies a unit only together with this flag.
        bool enemy = false;
        int id = 0;
        // Pictures are expected for levels 1 to this number; 0, the result of a missing tag or
        // attribute, expects none.
        int levels = 0;
        std::string type;
        std::vector<std::pair<std::string, int>> weapons;  // ref, lv
    };
    std::vector<Unit> units;
    // Weapon name to id; if a name occurs twice, the later entry wins.
    std::map<std::string, int> weaponIds;
    std::set<int> captainIds;
    std::set<int> articleIds;
    std::set<int> crystalNumbers;

    // Reads the data once for all expanders. Numbers from attributes go through atoi, which turns
    // a missing value into 0, while stoi is applied to text a regex has already matched as a
    // number.
    static PackageData read() {
        PackageData d;
        const fs::path units = packagefiles::resources() / "Units";
        for (const fs::path& file : filesUnder(units, {})) {
            // Must be a named variable: the match results m point into it when the prefix and
            // number are read below.
            const std::string name = file.filename().string();
            std::smatch m;
            if (!std::regex_match(name, m, std::regex("(pf|ef)([0-9]+)"))) continue;
            const std::string text = packagefiles::read(file);
            const std::vector<std::string> atts = tags(text, "atts");
            Unit u;
            u.file = "Units/" + name;
            u.enemy = m[1] == "ef";
            u.id = std::stoi(m[2]);
            // The first atts tag of the file supplies both levels and type; later ones are
            // ignored.
            u.levels = atts.empty() ? 0 : std::atoi(attribute(atts[0], "levels").c_str());
            u.type = atts.empty() ? "" : attribute(atts[0], "type");
            for (const std::string& w : tags(text, "weapon"))
                u.weapons.emplace_back(attribute(w, "ref"), std::atoi(attribute(w, "lv").c_str()));
            d.units.push_back(u);
        }
        for (const std::string& w : tags(packagefiles::resource("weapons.xml"), "w"))
            d.weaponIds[attribute(w, "name")] = std::atoi(attribute(w, "id").c_str());
        // Kept in a variable because the regex iterator holds positions into the text while it
        // runs.
        const std::string captains = packagefiles::resource("Units/captain_list");
        const std::regex captainRe("Captain([0-9]+)");
        for (auto it = std::sregex_iterator(captains.begin(), captains.end(), captainRe); it != std::sregex_iterator(); ++it)
            d.captainIds.insert(std::stoi((*it)[1]));
        const std::string collection = packagefiles::resource("Units/Collection");
        const std::regex vectorRe("<vector>([^<]*)</vector>");
        for (auto it = std::sregex_iterator(collection.begin(), collection.end(), vectorRe); it != std::sregex_iterator();
             ++it) {
            const std::string list = (*it)[1];
            // Any run of digits is an id and the separators do not matter:
            // "<vector>1,2,30</vector>" adds 1, 2 and 30.
            const std::regex num("[0-9]+");
            for (auto n = std::sregex_iterator(list.begin(), list.end(), num); n != std::sregex_iterator(); ++n)
                d.articleIds.insert(std::stoi(n->str()));
        }
        // A crystal "seq" is number,x,y triples.
        for (const fs::path& file : filesUnder(packagefiles::resources() / "Maps", {})) {
            for (const std::string& p : tags(packagefiles::read(file), "p")) {
                const std::string seq = attribute(p, "seq");
                const std::regex num("-?[0-9]+");
                // Position of the number within the whole seq. For "2,100,-40,5,60,80" positions 0
                // and 3 are kept, giving crystals 2 and 5. The numbers must be integers: "1.5"
                // would count as two and shift the triples after it.
                int index = 0;
                for (auto n = std::sregex_iterator(seq.begin(), seq.end(), num); n != std::sregex_iterator(); ++n, ++index)
                    if (index % 3 == 0) d.crystalNumbers.insert(std::stoi(n->str()));
            }
        }
        return d;
    }
};

using Expander = std::function<std::vector<Expanded>(const PackageData&)>;

// The paths the code builds from numbers, by the literal that starts them. A literal that
// takes numbers and is missing here fails the test, so add it with the data it ranges over.
// "<stem>0.png" and "<stem>1.png": English and Chinese.
Expander byLanguage(const std::string& stem) {
    // stem is captured by value because the returned function lives on in the table after this
    // call has ended; a reference would dangle.
    return [stem](const PackageData&) {
        return std::vector<Expanded>{{stem + "0.png", "language code 0"}, {stem + "1.png", "language code 1"}};
    };
}

// Keys are compared with source literals as whole texts, so a key must repeat the literal exactly,
// "%d" included. The second test checks both directions: a built literal needs an entry, and an
// entry needs a literal.
const std::map<std::string, Expander>& expansions() {
    static const std::map<std::string, Expander> table = {
        // Fighter looks: own side f_, enemy e_, a guardian's seat b_; a gatherer's parts.
        {"Fighters/",
         [](const PackageData& d) {
             std::vector<Expanded> out;
             for (const auto& u : d.units) {
                 const std::string side = u.enemy ? "e" : "f";
                 for (int lv = 1; lv <= u.levels; ++lv) {
                     // Unit 3 with two levels on the own side gives "Fighters/f_3_1.png" and
                     // "Fighters/f_3_2.png".
                     const std::string stem = std::to_string(u.id) + "_" + std::to_string(lv);
                     out.push_back({"Fighters/" + side + "_" + stem + ".png", u.file});
                     // The seat picture carries no side letter, so "pf1" and "ef1", if both are
                     // guardians, need the same file.
                     if (u.type == "guardian") out.push_back({"Fighters/b_" + stem + ".png", u.file});
                     // Parts come on top of the plain picture: own gatherer 5 at level 1 needs
                     // "f_5_1.png" and also "f_5_1_1.png", "f_5_1_3.png" and "f_5_1_4.png".
                     if (u.type == "gatherer")
                         for (int part : {1, 3, 4})
                             out.push_back({"Fighters/" + side + "_" + stem + "_" + std::to_string(part) + ".png", u.file});
                 }
             }
             return out;
         }},
        // The built-in picture of each weapon a fighter carries, at the level it carries it.
        {"img/Bullet/",
         [](const PackageData& d) {
             std::vector<Expanded> out;
             for (const auto& u : d.units)
                 for (const auto& [ref, lv] : u.weapons) {
                     const auto id = d.weaponIds.find(ref);
                     if (id == d.weaponIds.end()) {
                         // A weapon without an id has no path to build, so this text stands in for
                         // one. Nothing in the package bears such a name, and the test therefore
                         // reports it along with the unit's file instead of passing over it.
                         out.push_back({"<weapon \"" + ref + "\" not in weapons.xml>", u.file});
                         continue;
                     }
                     // The own side's letter is "w" here, not the "f" of the fighter pictures:
                     // weapon id 12 at level 3 gives "img/Bullet/w12_3.png" for an own unit and
                     // "img/Bullet/e12_3.png" for an enemy.
                     out.push_back({"img/Bullet/" + std::string(u.enemy ? "e" : "w") + std::to_string(id->second) + "_" +
                                        std::to_string(lv) + ".png",
                                    u.file});
                 }
             return out;
         }},
        {"img/icons/ore_",
         [](const PackageData& d) {
             std::vector<Expanded> out;
             for (int n : d.crystalNumbers)
                 out.push_back({"img/icons/ore_" + std::to_string(n) + ".png", "Maps/* crystal seq"});
             return out;
         }},
        {"img/collections/collection_%d.png",
         [](const PackageData& d) {
             std::vector<Expanded> out;
             for (int id : d.articleIds)
                 out.push_back({"img/collections/collection_" + std::to_string(id) + ".png", "Units/Collection"});
             return out;
         }},
        // The default article icon folder.
        {"img/collections", [](const PackageData&) { return std::vector<Expanded>{{"img/collections", "default"}}; }},
        // The battle's map backgrounds, which the support button cycles through.
        {"map_image/map-%d.ccbi",
         [](const PackageData&) {
             std::vector<Expanded> out;
             // The range is fixed here rather than read from data, so it has to be changed
             // together with the range the button cycles through.
             for (int n = 1; n <= 15; ++n)
                 out.push_back({"map_image/map-" + std::to_string(n) + ".ccbi", "the support button's 1..15"});
             return out;
         }},
        // The captain screen's portraits.
        {"img/captains/captain_%d.ccbi",
         [](const PackageData& d) {
             std::vector<Expanded> out;
             for (int id : d.captainIds)
                 out.push_back({"img/captains/captain_" + std::to_string(id) + ".ccbi", "Units/captain_list"});
             return out;
         }},
        // The shop's tabs, one picture per language code.
        {"img/image_text/buy_gem_text_%d.png", byLanguage("img/image_text/buy_gem_text_")},
        {"img/image_text/buy_gem_text_selected_%d.png", byLanguage("img/image_text/buy_gem_text_selected_")},
        {"img/image_text/buy_energy_text_%d.png", byLanguage("img/image_text/buy_energy_text_")},
        {"img/image_text/buy_energy_text_selected_%d.png", byLanguage("img/image_text/buy_energy_text_selected_")},
        {"img/captains/captain_%d_icon.png",
         [](const PackageData& d) {
             std::vector<Expanded> out;
             for (int id : d.captainIds)
                 out.push_back({"img/captains/captain_" + std::to_string(id) + "_icon.png", "Units/captain_list"});
             return out;
         }},
        // Worded pictures of the station, one per language code.
        {"img/image_text/main_button_plain_info_%d.png", byLanguage("img/image_text/main_button_plain_info_")},
        {"img/image_text/main_button_map_%d.png", byLanguage("img/image_text/main_button_map_")},
        {"img/image_text/main_button_collection_%d.png", byLanguage("img/image_text/main_button_collection_")},
        {"img/image_text/main_button_achievement_%d.png", byLanguage("img/image_text/main_button_achievement_")},
        {"img/image_text/main_button_option_%d.png", byLanguage("img/image_text/main_button_option_")},
        {"img/image_text/back_text_%d.png", byLanguage("img/image_text/back_text_")},
        {"img/image_text/back_captain_%d.png", byLanguage("img/image_text/back_captain_")},
        // The title's invitation, and the fighter icons that fly past it (codes 1 to 4).
        {"img/image_text/into_space_station_%d.png", byLanguage("img/image_text/into_space_station_")},
        {"img/icons/random_plain_%d.png",
         [](const PackageData&) {
             std::vector<Expanded> out;
             // Another range held here by hand; a fifth code in the game would go unchecked until
             // this limit is raised.
             for (int code = 1; code <= 4; ++code)
                 out.push_back({"img/icons/random_plain_" + std::to_string(code) + ".png", "BackgroundAdorn"});
             return out;
         }},
    };
    return table;
}

std::vector<Literal> sourceAssetLiterals() {
    std::vector<Literal> out;
    // Literals come out by sorted file and then in source order, so the first use of a pattern is
    // the same in each run.
    for (const fs::path& file : filesUnder(packagefiles::repositoryRoot() / "Classes", {".cpp", ".h"}))
        for (Literal& l : stringLiterals(file))
            if (looksLikeAsset(l.text) && !isBareExtension(l.text)) out.push_back(std::move(l));
    return out;
}

// A whole path the code names, or the start of one it builds.
bool isBuilt(const std::string& text) { return hasConversion(text) || !hasAssetExtension(text); }

TEST(AssetPathsTest, SourcesNameOnlyPackagedAssets) {
    const std::vector<Literal> literals = sourceAssetLiterals();
    // Without this, a scan that found nothing would let the loop below pass without having checked
    // anything.
    ASSERT_FALSE(literals.empty()) << "no asset names found under Classes/";
    for (const Literal& l : literals)
        if (!isBuilt(l.text) && !inPackage(l.text)) ADD_FAILURE() << l.where << " names missing asset " << l.text;
}

TEST(AssetPathsTest, BuiltPathsExpandOverDataToPackagedAssets) {
    // Both are required because without units or weapon ids several expansions would shrink to
    // nothing or to false reports.
    const PackageData data = PackageData::read();
    ASSERT_FALSE(data.units.empty());
    ASSERT_FALSE(data.weaponIds.empty());
    // Literals expanded so far. It prevents repeated work in the loop and afterwards shows which
    // table entries no source uses.
    std::set<std::string> used;
    for (const Literal& l : sourceAssetLiterals()) {
        if (!isBuilt(l.text)) continue;
        const auto entry = expansions().find(l.text);
        if (entry == expansions().end()) {
            // Comes before the used check, so an unregistered literal is reported at every place
            // it occurs.
            ADD_FAILURE() << l.where << " builds asset paths from \"" << l.text
                          << "\": add it to expansions() in AssetPathsTest.cpp with the data it ranges over";
            continue;
        }
        // A repeated literal would expand to the same paths, so a missing file is reported once
        // per pattern, at its first use.
        if (!used.insert(l.text).second) continue;
        const std::vector<Expanded> paths = entry->second(data);
        // An empty result usually means the data's format no longer fits the reader; the path loop
        // alone would pass silently.
        EXPECT_FALSE(paths.empty()) << l.where << " \"" << l.text << "\" expands to nothing";
        for (const Expanded& e : paths)
            if (!inPackage(e.path))
                ADD_FAILURE() << l.where << " \"" << l.text << "\" for " << e.from << " names missing asset " << e.path;
    }
    // Keeps the table from collecting patterns the sources have dropped.
    for (const auto& [pattern, expand] : expansions())
        EXPECT_TRUE(used.count(pattern)) << "expansions() entry \"" << pattern << "\" is no longer in Classes/; remove it";
}

// Asset-looking pieces of a data value: lists split on ',' and ';'.
std::vector<std::string> assetPieces(const std::string& value) {
    std::vector<std::string> out;
    std::string piece;
    // The added comma ends the last piece, which would otherwise be lost. "img/a.png,5;img/b.png"
    // gives the two pictures and drops "5". Blanks are not trimmed and stay part of the piece.
    for (char c : value + ",") {
        if (c == ',' || c == ';') {
            if (looksLikeAsset(piece)) out.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    return out;
}

struct Named {
    std::string path;
    std::string where;
};

// Attribute values of an XML text that are asset paths, each with its line.
std::vector<Named> attributePaths(const fs::path& file) {
    std::vector<Named> out;
    const std::string text = packagefiles::read(file);
    const std::string name = relativeToRoot(file);
    const std::regex re("\\b[A-Za-z_:][-A-Za-z0-9_.:]*=\"([^\"]*)\"");
    // The line number is carried forward: only newlines between the previous match and this one
    // are counted, which works because matches come in ascending order. The result is the line
    // where the attribute's name starts.
    int line = 1;
    size_t counted = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
        line += static_cast<int>(std::count(text.begin() + counted, text.begin() + it->position(), '\n'));
        counted = it->position();
        for (const std::string& piece : assetPieces((*it)[1])) out.push_back({piece, name + ":" + std::to_string(line)});
    }
    return out;
}

// Texture names inside a plist: a sheet's textureFileName, a particle file's texture. They sit
// beside the plist, else at a package path; a sheet without one uses its own name as ".png".
std::vector<Named> plistPaths(const fs::path& file) {
    std::vector<Named> out;
    const std::string text = packagefiles::read(file);
    const std::string name = relativeToRoot(file);
    // The plist's folder as seen from Resources/, the form inPackage expects.
    const fs::path folder = file.parent_path().lexically_relative(packagefiles::resources());
    const std::regex re("<key>(textureFileName|texture)</key>\\s*<string>([^<]*)</string>");
    // Set by textureFileName but not by a particle's texture key, since only the former names the
    // picture of a sheet.
    bool sheetTexture = false;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
        const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + it->position(), '\n'));
        const std::string value = (*it)[2];
        if ((*it)[1] == "textureFileName") sheetTexture = true;
        const std::string beside = (folder / value).generic_string();
        // The path beside the plist wins if it exists, and the value as a package path comes
        // second. If neither exists the beside path is kept, so that the failure names the place
        // looked at first.
        out.push_back({inPackage(beside) || !inPackage(value) ? beside : value, name + ":" + std::to_string(line)});
    }
    // A sheet "img/a.plist" that names no texture is expected to have "img/a.png" next to it.
    if (!sheetTexture && text.find("<key>frames</key>") != std::string::npos)
        out.push_back({(folder / file.stem()).generic_string() + ".png", name + " (sheet's default texture)"});
    return out;
}

TEST(AssetPathsTest, DataFilesNameOnlyPackagedAssets) {
    const fs::path res = packagefiles::resources();
    std::vector<Named> named;
    // Appends one file's findings to the common list, so that the checks run together after all
    // files are read.
    auto add = [&](std::vector<Named> more) { named.insert(named.end(), more.begin(), more.end()); };
    // No extension filter, because the unit files have none.
    for (const fs::path& file : filesUnder(res / "Units", {})) add(attributePaths(file));
    for (const fs::path& file : filesUnder(res / "Maps", {})) add(attributePaths(file));
    add(attributePaths(res / "weapons.xml"));
    // These are scanned as text for attributes, like the XML data.
    for (const fs::path& file : filesUnder(res, {".ccbi"})) add(attributePaths(file));
    for (const fs::path& file : filesUnder(res, {".plist"})) add(plistPaths(file));
    // Guards against a pass on an empty list, as a changed folder layout or data format might
    // produce.
    ASSERT_FALSE(named.empty()) << "no asset names found in Resources/";
    for (const Named& n : named)
        if (!inPackage(n.path)) ADD_FAILURE() << n.where << " names missing asset " << n.path;
}

} // namespace
