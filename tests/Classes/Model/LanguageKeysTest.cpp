// Both language files of Resources/ against every key the game names: keys written in the
// code, keys the code builds from ids the data files define, and keys the data files give.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "PackageFiles.h"

namespace {

namespace fs = std::filesystem;

using Table = std::map<std::string, std::string>;

// Problems are collected as texts and not raised at once, so one run reports all of them.
struct LanguageFile {
    Table entries;
    std::vector<std::string> problems;
};

// Reads one language file into key and value pairs. Malformed lines are noted and skipped, and
// reading goes on to the end.
LanguageFile readLanguage(const std::string& code) {
    LanguageFile file;
    std::string text = packagefiles::resource("Lang/lang." + code);
    // A missing file and an empty one look the same here; the loop below then has no lines to
    // read.
    if (text.empty()) file.problems.push_back("Lang/lang." + code + " is missing or empty");
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (line.empty()) continue;
        std::string where = "lang." + code + " line " + std::to_string(number);
        // getline removes only the line feed, so a file with Windows line ends shows up here. The
        // line is still read, with the carriage return left in its value.
        if (line.back() == '\r') file.problems.push_back(where + " ends in a carriage return");
        // The first equals sign splits the line, so "a=b=c" is the key "a" with the text "b=c". A
        // line that starts with the sign has no key and is refused, while an empty text after it
        // is allowed.
        size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0) {
            file.problems.push_back(where + " is no key=value line");
            continue;
        }
        std::string key = line.substr(0, equals);
        // emplace does not overwrite, so the first text of a repeated key stays and the second is
        // reported.
        if (!file.entries.emplace(key, line.substr(equals + 1)).second)
            file.problems.push_back(where + " repeats the key " + key);
    }
    return file;
}

// The printf conversions of a text, in order ("%d", "%s", "%3.1f", ...); "%%" is none.
std::vector<std::string> specifiers(const std::string& text) {
    // The "%%" comes first in the pattern so that both signs are used up together; otherwise the
    // second sign in "%%d" would be taken for the start of "%d". A space counts as a flag, as in
    // printf, so a lone percent sign in "50% off" is read as the conversion "% o".
    static const std::regex conversion(R"x(%(%|[-+ #0]*[0-9]*(?:\.[0-9]+)?(?:hh|h|ll|l|L|z|j|t)?[diouxXeEfFgGaAcsp]))x");
    std::vector<std::string> out;
    for (std::sregex_iterator it(text.begin(), text.end(), conversion), end; it != end; ++it)
        if (it->str() != "%%") out.push_back(it->str());
    return out;
}

// The order in which the directories are walked is not fixed, so no caller may rely on it.
std::vector<fs::path> sources() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(packagefiles::repositoryRoot() / "Classes")) {
        if (!entry.is_regular_file()) continue;
        std::string ext = entry.path().extension().string();
        if (ext == ".cpp" || ext == ".h") files.push_back(entry.path());
    }
    return files;
}

// What the data files define.
struct Content {
    std::set<int> skillCodes;
    std::set<int> fighterIds;
    std::set<std::string> keys;   // texts the data files name by key
};

// The caller passes the document because it owns the elements: the returned root is valid only as
// long as doc lives and is not parsed again. Null stands for a missing, empty or malformed file
// alike, and callers then collect nothing from it.
const tinyxml2::XMLElement* rootOf(tinyxml2::XMLDocument& doc, const std::string& relative) {
    std::string text = packagefiles::resource(relative);
    if (text.empty() || doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return nullptr;
    return doc.RootElement();
}

// Goes by place and not by name, so the key has to be the first attribute of the element in the
// data file.
const char* firstValue(const tinyxml2::XMLElement* e) {
    const tinyxml2::XMLAttribute* a = e->FirstAttribute();
    return a ? a->Value() : nullptr;
}

// Gathers the ids and text keys from the files under Units and Maps. Sets are used because several
// files may name the same key, which needs checking only once.
Content readContent() {
    Content content;
    tinyxml2::XMLDocument skills;
    if (const tinyxml2::XMLElement* root = rootOf(skills, "Units/captainSkills_list"))
        for (const tinyxml2::XMLElement* s = root->FirstChildElement("skill"); s; s = s->NextSiblingElement())
            content.skillCodes.insert(s->IntAttribute("id"));

    std::smatch m;
    static const std::regex playerFighter("pf([0-9]+)");
    static const std::regex map("map[0-9_]+");
    static const std::regex captain("Captain[0-9][0-9]");
    for (const auto& entry : fs::directory_iterator(packagefiles::resources() / "Units")) {
        std::string name = entry.path().filename().string();
        // regex_match needs the whole file name to fit: "pf12" gives the id 12, while "pf12.txt"
        // gives none. The match refers into name, so it has to be read while name is alive.
        if (std::regex_match(name, m, playerFighter)) content.fighterIds.insert(std::stoi(m[1]));
        if (std::regex_match(name, captain)) {
            tinyxml2::XMLDocument doc;
            if (const tinyxml2::XMLElement* root = rootOf(doc, "Units/" + name))
                if (const char* key = firstValue(root)) content.keys.insert(key);
        }
    }
    tinyxml2::XMLDocument galaxy;
    if (const tinyxml2::XMLElement* root = rootOf(galaxy, "Maps/galaxy"))
        for (const tinyxml2::XMLElement* g = root->FirstChildElement("g"); g; g = g->NextSiblingElement("g"))
            if (const char* name = g->Attribute("name")) content.keys.insert(name);
    // directory_iterator throws on a missing directory, so without this check the fixture would
    // fail before any test could report.
    if (fs::is_directory(packagefiles::resources() / "Maps"))
        for (const auto& entry : fs::directory_iterator(packagefiles::resources() / "Maps")) {
            std::string name = entry.path().filename().string();
            // Only digits and underscores may follow "map", which leaves out Maps/galaxy, read
            // separately above.
            if (!std::regex_match(name, map)) continue;
            tinyxml2::XMLDocument doc;
            if (const tinyxml2::XMLElement* root = rootOf(doc, "Maps/" + name))
                if (const char* key = root->Attribute("name")) content.keys.insert(key);
        }

    tinyxml2::XMLDocument achievements;
    if (const tinyxml2::XMLElement* root = rootOf(achievements, "Units/Achievement"))
        for (const tinyxml2::XMLElement* g = root->FirstChildElement("galaxy"); g; g = g->NextSiblingElement()) {
            if (const char* name = firstValue(g)) content.keys.insert(name);
            for (const tinyxml2::XMLElement* a = g->FirstChildElement("achieve"); a; a = a->NextSiblingElement()) {
                // Entries of type 13 are passed over entirely, so neither their key nor their text
                // is demanded of the language files.
                if (a->IntAttribute("type") == 13) continue;
                if (const char* key = firstValue(a)) content.keys.insert(key);
                const tinyxml2::XMLElement* text = a->FirstChildElement("text");
                // GetText returns null for an element without leading text, and a std::string must
                // not be made from null.
                if (text && text->GetText()) content.keys.insert(text->GetText());
            }
        }
    tinyxml2::XMLDocument collections;
    if (const tinyxml2::XMLElement* root = rootOf(collections, "Units/Collection"))
        for (const tinyxml2::XMLElement* g = root->FirstChildElement("galaxy"); g; g = g->NextSiblingElement()) {
            if (const char* name = firstValue(g)) content.keys.insert(name);
            for (const tinyxml2::XMLElement* c = g->FirstChildElement("collection"); c; c = c->NextSiblingElement())
                if (const char* name = firstValue(c)) content.keys.insert(name);
        }
    return content;
}

// Keys the code names: written out, or built from a prefix and an id.
struct CodeKeys {
    std::map<std::string, std::string> literal;   // key -> the source that names it
    std::map<std::string, std::string> prefixes;  // "skill_name_" -> source
    std::set<std::string> literals;               // every short literal, to match the files' keys
};

// Searches the sources as plain text without parsing C++, so a call inside a comment counts too. A
// key held in a variable escapes the lookup patterns, which is why all short literals are gathered
// as well.
CodeKeys scanCode() {
    static const std::regex lookup(R"x(gLanguage\s*(?:\[|\.\s*getString\s*\(|->\s*getString\s*\()\s*"([^"]+)")x");
    // Keys passed to the helpers that look them up.
    static const std::regex helper(R"x((?:formatDesc|plainDesc|langText|showState|StartupNotice::post)\s*\(\s*"([^"]+)")x");
    // Both patterns want the prefix to end in an underscore with the id right after it:
    // "skill_name_%d" and "skill_name_" + std::to_string(id) both give "skill_name_". A literal
    // with more text after %d is not matched.
    static const std::regex formatKey(R"x("([a-z][a-z0-9_]*_)%d")x");
    static const std::regex concatKey(R"x("([a-z][a-z0-9_]*_)"\s*\+\s*std::to_string)x");
    static const std::regex anyLiteral(R"x("([A-Za-z][A-Za-z0-9_\-]{1,63})")x");
    CodeKeys keys;
    for (const fs::path& file : sources()) {
        std::string text = packagefiles::read(file);
        std::string where = fs::relative(file, packagefiles::repositoryRoot()).string();
        // A key found in several places keeps the first source met, which is enough to lead a
        // reader of the failure to the code.
        for (const std::regex* pattern : {&lookup, &helper})
            for (std::sregex_iterator it(text.begin(), text.end(), *pattern), end; it != end; ++it)
                keys.literal.emplace((*it)[1], where);
        for (const std::regex* pattern : {&formatKey, &concatKey})
            for (std::sregex_iterator it(text.begin(), text.end(), *pattern), end; it != end; ++it)
                keys.prefixes.emplace((*it)[1], where);
        for (std::sregex_iterator it(text.begin(), text.end(), anyLiteral), end; it != end; ++it)
            keys.literals.insert((*it)[1]);
    }
    return keys;
}

class LanguageKeysTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so the files and sources are read again every time
    // and no test sees changes made by another.
    LanguageFile en = readLanguage("en");
    LanguageFile zh = readLanguage("zh");
    Content content = readContent();
    CodeKeys code = scanCode();

    // Every key the game can ask for, with where it comes from.
    std::map<std::string, std::string> required() const {
        // The keys written in code go in first, and emplace keeps them, so a key that a data file
        // also names is reported with its source file.
        std::map<std::string, std::string> keys = code.literal;
        for (const std::string& key : content.keys) keys.emplace(key, "a data file");
        // Prefixes the code builds that are no language keys: payment names, texture names.
        static const std::set<std::string> notLanguage = {"gems_", "energy_", "captain_", "w_"};
        // The help panel's ten entries.
        static const std::set<int> helpEntries = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        // Joins each prefix with the ids that belong to it. A skill code of 12, for example,
        // demands both skill_name_12 and skill_des_12.
        for (const auto& [prefix, where] : code.prefixes) {
            if (notLanguage.count(prefix)) continue;
            const std::set<int>* ids = nullptr;
            if (prefix == "skill_name_" || prefix == "skill_des_") ids = &content.skillCodes;
            else if (prefix == "fighter_name_" || prefix == "fighter_description_") ids = &content.fighterIds;
            else if (prefix == "help_description_") ids = &helpEntries;
            // An unknown prefix becomes a key that no language file will hold, so the test fails
            // with the instruction in its text. A new prefix thus cannot go unchecked: it needs a
            // set of ids here or a place in notLanguage.
            if (!ids) {
                keys.emplace(prefix + "<no id source: teach this test which ids " + where + " uses>", where);
                continue;
            }
            for (int id : *ids) keys.emplace(prefix + std::to_string(id), where);
        }
        return keys;
    }
};

TEST_F(LanguageKeysTest, BothFilesAreWellFormed) {
    EXPECT_EQ(std::vector<std::string>{}, en.problems);
    EXPECT_EQ(std::vector<std::string>{}, zh.problems);
    // With no ids the prefixes would demand no keys and the next test would pass without checking
    // them, so empty sets have to fail here.
    EXPECT_FALSE(content.skillCodes.empty());
    EXPECT_FALSE(content.fighterIds.empty());
}

TEST_F(LanguageKeysTest, EveryKeyTheGameNamesExistsInBothLanguages) {
    std::vector<std::string> missing;
    for (const auto& [key, where] : required()) {
        if (!en.entries.count(key)) missing.push_back("en: " + key + " (" + where + ")");
        if (!zh.entries.count(key)) missing.push_back("zh: " + key + " (" + where + ")");
    }
    // Keys kept in variables or tables of the code: a literal that one file knows must be in both.
    for (const std::string& literal : code.literals) {
        // A literal that neither file knows is taken for ordinary text and not for a key, so a key
        // missing from both files is caught only by the loop above.
        if (en.entries.count(literal) && !zh.entries.count(literal)) missing.push_back("zh: " + literal + " (code)");
        if (zh.entries.count(literal) && !en.entries.count(literal)) missing.push_back("en: " + literal + " (code)");
    }
    EXPECT_EQ(std::vector<std::string>{}, missing);
}

// Code passes the same arguments whatever the language is, so the conversions must agree in type
// and order, or printf would read an argument as the wrong type.
TEST_F(LanguageKeysTest, BothLanguagesHoldTheSameKeysWithTheSameFormatSpecifiers) {
    std::vector<std::string> differences;
    for (const auto& [key, text] : en.entries) {
        auto other = zh.entries.find(key);
        if (other == zh.entries.end()) {
            differences.push_back("only in en: " + key);
            continue;
        }
        if (specifiers(text) != specifiers(other->second)) differences.push_back("specifiers differ: " + key);
    }
    // Keys in both files were compared above, so this way round only looks for those that en
    // lacks.
    for (const auto& entry : zh.entries)
        if (!en.entries.count(entry.first)) differences.push_back("only in zh: " + entry.first);
    EXPECT_EQ(std::vector<std::string>{}, differences);
}

TEST(LanguageSpecifierTest, ConversionsAreReadInOrderAndPercentSignsAreNone) {
    EXPECT_EQ((std::vector<std::string>{"%d", "%s"}), specifiers("%d of %s"));
    // The first two bytes are a yen sign in UTF-8, which shows that bytes outside ASCII just
    // before a conversion do no harm.
    EXPECT_EQ((std::vector<std::string>{"%3.1f", "%ld"}), specifiers("\xc2\xa5%3.1f, 100%% and %ld"));
    EXPECT_EQ(std::vector<std::string>{}, specifiers("50%% off"));
    EXPECT_NE(specifiers("%d %s"), specifiers("%s %d"));
}

} // namespace
