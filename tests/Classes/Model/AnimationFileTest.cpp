// The shipped animation file, read the way the battle reads it: each entry checked against
// its type's rules and against the sheets and images of Resources/, and every animation the
// game or its data files play present with a type and looping that can show it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "PackageFiles.h"
#include "engine/xml/PropertyList.h"
#include "engine/xml/SaxParser.h"

namespace {

namespace fs = std::filesystem;

// The order must match the enum below, because typeOf returns the index into this list and callers
// compare it with the enumerators. A new type needs a name here, an enumerator at the same place
// and a higher bound in typeOf.
const char* const kTypeNames[] = {"single_sprite", "sprites", "single_sprite_frame", "sprite_frames",
                                  "particle",      "streak",  "beam"};
enum { kSingleSprite, kSprites, kSingleSpriteFrame, kSpriteFrames, kParticle, kStreak, kBeam };

int typeOf(const std::string& name) {
    for (int i = 0; i < 7; ++i)
        if (name == kTypeNames[i]) return i;
    // -1 matches no enumerator, so an unknown type ends in the default branch of checkEntry and
    // fits no role in checkUses.
    return -1;
}

// find() tells an absent attribute (null) from an empty one, and the checks depend on it: a
// missing repeate is accepted, an empty one is a fault.
struct Entry {
    std::string name;
    std::map<std::string, std::string> attrs;
    const std::string* find(const std::string& key) const {
        auto it = attrs.find(key);
        return it == attrs.end() ? nullptr : &it->second;
    }
};

// Elements before the root are passed over; under "animations" every element is one entry
// named by its element name, nested ones too.
class CatalogueReader : public eng::SaxDelegate {
public:
    std::vector<Entry> entries;
    bool sawRoot = false;

    void startElement(const char* name, const char** attrs) override {
        // Elements up to and including the root return here without becoming entries. The flag is
        // not reset, so each text needs a reader of its own.
        if (!sawRoot) {
            sawRoot = std::strcmp(name, "animations") == 0;
            return;
        }
        Entry entry;
        entry.name = name;
        // The attributes come as one list of name, value, name, value, ended by a null, hence the
        // step of two.
        for (int i = 0; attrs && attrs[i]; i += 2) entry.attrs[attrs[i]] = attrs[i + 1];
        entries.push_back(std::move(entry));
    }
    void endElement(const char*) override {}
    void textHandler(const char*, int) override {}
};

// On a parse error the entries read up to that point stay in the reader; callers give up on false
// and do not use them.
bool readCatalogue(const std::string& text, CatalogueReader& reader, std::string& error) {
    eng::SaxParser parser;
    parser.setDelegate(&reader);
    if (!parser.parse(text)) {
        error = parser.lastError();
        return false;
    }
    return true;
}

// Keeps empty pieces: ",a" gives an empty piece and "a", and an empty text gives one empty piece.
// The counting checks rely on this, so "1,2," has three parts and is no pair.
std::vector<std::string> split(const std::string& text, char delimiter) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type end = text.find(delimiter, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

bool isDecimal(const std::string& text, double* value = nullptr) {
    if (text.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use. Only when that is the end of the text was
    // all of it a number: "0.05" passes, "0.05s" does not.
    if (*end != '\0') return false;
    if (value) *value = v;
    return true;
}

bool isCount(const std::string& text, long* value = nullptr) {
    // At most nine digits, so the largest value is 999999999. That fits a 32-bit long and also the
    // int that expandFrames hands to the format. Signs are refused by the digit check.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    if (value) *value = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

bool isIntegerList(const std::string& text, size_t count) {
    std::vector<std::string> parts = split(text, ',');
    if (parts.size() != count) return false;
    for (const std::string& part : parts) {
        char* end = nullptr;
        std::strtol(part.c_str(), &end, 10);
        // The empty test is needed as well: strtol on an empty piece stops at once on the
        // terminator, which would look like a fully read number.
        if (part.empty() || *end != '\0') return false;
    }
    return true;
}

// The graphics library's blend factor numbers the game understands.
bool isBlendFunc(const std::string& text) {
    // Comes first so that the loop below meets exactly two readable integers. "770" alone fails
    // here, "770,1" passes.
    if (!isIntegerList(text, 2)) return false;
    for (const std::string& part : split(text, ',')) {
        long v = std::strtol(part.c_str(), nullptr, 10);
        // Besides 0 and 1, the numbers 768 to 775 are accepted.
        if (v != 0 && v != 1 && (v < 0x300 || v > 0x307)) return false;
    }
    return true;
}

// A range's format is handed to printf with one int, so it may hold exactly one integer
// conversion and nothing else that reads an argument.
bool isRangeFormat(const std::string& format) {
    int conversions = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        // The increment moves on to the character after the percent sign whether or not the test
        // succeeds. A doubled percent sign prints itself and reads no argument, so it is not
        // counted.
        if (++i < format.size() && format[i] == '%') continue;
        while (i < format.size() && std::strchr("-+ 0#", format[i])) ++i;
        while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) ++i;
        // Flags and width are behind us by now: in "%02d" the 0 is taken as a flag, the 2 as the
        // width, and d is the conversion. "%s", "%ld" and "%.2d" stop on another character and are
        // refused, as is "%*d", which would read a second argument. The length test comes first
        // for a percent sign that ends the text.
        if (i >= format.size() || !std::strchr("diu", format[i])) return false;
        ++conversions;
    }
    return conversions == 1;
}

// Names separated by ',' (empty ones skipped), or "*FORMAT:FIRST:LAST".
bool expandFrames(const std::string& value, std::vector<std::string>& frames, std::string& why) {
    if (value.empty() || value[0] != '*') {
        for (const std::string& name : split(value, ','))
            if (!name.empty()) frames.push_back(name);
        return true;
    }
    std::vector<std::string> parts = split(value.substr(1), ':');
    long first = 0, last = 0;
    // The star is already cut off. A colon inside the format itself would make a fourth part and
    // is refused here too.
    if (parts.size() != 3) {
        why = "a frame range needs a format, a first and a last number";
        return false;
    }
    if (!isRangeFormat(parts[0])) {
        why = "a frame range's format must hold one integer conversion";
        return false;
    }
    if (!isCount(parts[1], &first) || !isCount(parts[2], &last)) {
        why = "a frame range's bounds must be numbers";
        return false;
    }
    // "bullet_%02d.png:1:4" gives bullet_01.png to bullet_04.png, both ends included. With the
    // first number above the last, as in 3:1, the list stays empty and the call still succeeds;
    // the caller reports that no frame is named.
    for (long i = first; i <= last; ++i) {
        char name[256];
        // The format has passed isRangeFormat, so it reads exactly this one int. A name too long
        // for the buffer is cut to 255 characters.
        std::snprintf(name, sizeof name, parts[0].c_str(), static_cast<int>(i));
        frames.push_back(name);
    }
    return true;
}

// Checks entries against the files below one resource folder.
class CatalogueChecker {
public:
    explicit CatalogueChecker(fs::path resources) : resources_(std::move(resources)) {}

    std::vector<std::string> check(const std::vector<Entry>& entries) {
        // Problems start afresh with each call, while the sheets already read stay in the cache.
        problems_.clear();
        std::set<std::string> seen;
        for (const Entry& entry : entries) {
            // A repeated name is reported but still goes through checkEntry, so its own faults
            // show as well.
            if (!seen.insert(entry.name).second)
                problem(entry, "a second entry of this name; the game keeps the first");
            checkEntry(entry);
        }
        return problems_;
    }

    // The frames of a sheet (a property list with a "frames" dict whose texture sits beside
    // it); null when it cannot be used, with the reason among the problems.
    const std::set<std::string>* sheetFrames(const Entry& entry, const std::string& path) {
        // Sheets that could not be used are cached too, so each entry naming one gets the reason
        // without another read. The returned pointer stays valid while more sheets are added,
        // because a std::map does not move its elements.
        auto cached = sheets_.find(path);
        if (cached == sheets_.end()) cached = sheets_.emplace(path, loadSheet(path)).first;
        if (!cached->second.frames) problem(entry, cached->second.error);
        return cached->second.frames ? &*cached->second.frames : nullptr;
    }

private:
    // Either frames is set or error holds the reason. The optional keeps an unusable sheet apart
    // from one whose frame list is merely empty.
    struct Sheet {
        std::optional<std::set<std::string>> frames;
        std::string error;
    };

    Sheet loadSheet(const std::string& path) const {
        Sheet sheet;
        std::string text = packagefiles::read(resources_ / path);
        // An empty file is reported in the same way as a missing one.
        if (text.empty()) {
            sheet.error = "sheet \"" + path + "\" is missing";
            return sheet;
        }
        std::string error;
        std::optional<eng::PlistValue> root = eng::parsePlist(text.data(), text.size(), &error);
        // frames, and the values looked up below, point into root. That is why the names are
        // copied into the sheet before root goes out of scope.
        const eng::PlistValue* frames = root ? root->find("frames") : nullptr;
        if (!frames || !frames->isDict()) {
            sheet.error = "sheet \"" + path + "\" has no frames: " + error;
            return sheet;
        }
        const eng::PlistValue* meta = root->find("metadata");
        const eng::PlistValue* texture = meta ? meta->find("textureFileName") : nullptr;
        // The texture name is taken relative to the folder of the sheet, not to Resources: for
        // img/anim/bullet.plist it is looked for in img/anim.
        if (!texture || !fs::is_regular_file(resources_ / fs::path(path).parent_path() / texture->text)) {
            sheet.error = "the texture of sheet \"" + path + "\" is missing";
            return sheet;
        }
        sheet.frames.emplace(frames->keys.begin(), frames->keys.end());
        return sheet;
    }

    void problem(const Entry& entry, const std::string& what) { problems_.push_back(entry.name + ": " + what); }

    // An absent and an empty attribute count as the same fault, and at most one problem is added
    // per call.
    void requireFile(const Entry& entry, const char* key) {
        const std::string* file = entry.find(key);
        if (!file || file->empty())
            problem(entry, std::string("no \"") + key + "\"");
        else if (!fs::is_regular_file(resources_ / *file))
            problem(entry, "\"" + *file + "\" is missing");
    }

    // Absent or empty reads as 0; anything else must be a number.
    void optionalFloat(const Entry& entry, const char* key) {
        const std::string* v = entry.find(key);
        if (v && !v->empty() && !isDecimal(*v)) problem(entry, std::string("\"") + key + "\" is no number");
    }

    void optionalColour(const Entry& entry) {
        // An absent colour is accepted, an empty one is not, since it splits into one empty part
        // instead of three numbers.
        const std::string* v = entry.find("color");
        if (v && !isIntegerList(*v, 3)) problem(entry, "\"color\" needs three numbers, else it is black");
    }

    void checkEntry(const Entry& entry) {
        const std::string* type = entry.find("type");
        // Reports and leaves in one statement; problem() returns nothing, so its call may stand in
        // the return of a void method.
        if (!type) return problem(entry, "no type");
        switch (typeOf(*type)) {
        case kSingleSprite: requireFile(entry, "file"); break;
        case kSingleSpriteFrame: {
            // The entry names a frame but not the sheet it belongs to, so there is no list to look
            // it up in; only its presence is checked.
            const std::string* frame = entry.find("file");
            if (!frame || frame->empty()) problem(entry, "no \"file\"");
            break;
        }
        case kSprites:
        case kSpriteFrames: checkFrameAnimation(entry, typeOf(*type)); break;
        case kParticle: break;
        case kStreak:
            for (const char* key : {"fade", "min_seg", "stroke"}) optionalFloat(entry, key);
            optionalColour(entry);
            requireFile(entry, "texture");
            break;
        case kBeam: checkBeam(entry); break;
        default: problem(entry, "unknown type \"" + *type + "\"");
        }
    }

    // Faults in repeate, blend_func and delay are noted and the checks go on, so one entry can
    // report several. The frame checks stop at the first step that leaves no list to work with.
    void checkFrameAnimation(const Entry& entry, int type) {
        const std::string* repeat = entry.find("repeate");
        // The attribute is spelled "repeate" in the data. Absent is fine, "-" means without end,
        // and a number must be above 0; an empty value fails in isCount.
        if (repeat && *repeat != "-") {
            long loops = 0;
            if (!isCount(*repeat, &loops) || loops == 0)
                problem(entry, "\"repeate\" must be \"-\" or a loop count above 0");
        }
        const std::string* blend = entry.find("blend_func");
        if (blend && !isBlendFunc(*blend)) problem(entry, "\"blend_func\" needs two known blend factors");
        double delay = 0;
        const std::string* delayText = entry.find("delay");
        // The order counts: delay is compared only after isDecimal has filled it in. A missing
        // delay is a fault here, unlike the optional numbers of a streak or beam.
        if (!delayText || !isDecimal(*delayText, &delay) || delay <= 0)
            problem(entry, "\"delay\" must be seconds per frame above 0");

        const std::string* framesText = entry.find("frames");
        if (!framesText) return problem(entry, "no \"frames\"");
        std::vector<std::string> frames;
        std::string why;
        if (!expandFrames(*framesText, frames, why)) return problem(entry, why);
        // Catches what expandFrames lets through with an empty list: a range that runs backwards,
        // or a value made of commas alone.
        if (frames.empty()) return problem(entry, "\"frames\" names no frame");

        // Each frame of this type is an image file of its own, so no sheet is involved.
        if (type == kSprites) {
            for (const std::string& image : frames)
                if (!fs::is_regular_file(resources_ / image)) problem(entry, "frame image \"" + image + "\" is missing");
            return;
        }
        const std::string* sheet = entry.find("file");
        if (!sheet || sheet->empty()) return problem(entry, "no sheet \"file\"");
        const std::set<std::string>* known = sheetFrames(entry, *sheet);
        // sheetFrames has already added the reason, so a second message for the same sheet is
        // avoided.
        if (!known) return;
        for (const std::string& frame : frames)
            if (!known->count(frame)) problem(entry, "frame \"" + frame + "\" is not in \"" + *sheet + "\"");
    }

    void checkBeam(const Entry& entry) {
        requireFile(entry, "file");
        // requireFile has reported a missing file already; the null test further down only keeps
        // the sheet name from being built out of nothing.
        const std::string* file = entry.find("file");
        const std::string* light = entry.find("light");
        if (!light || light->empty()) {
            problem(entry, "no \"light\"");
        } else if (file && file->find('.') != std::string::npos) {
            // The sheet beside the file gives the light's frame.
            std::string sheet = fs::path(*file).replace_extension(".plist").string();
            if (const std::set<std::string>* known = sheetFrames(entry, sheet))
                if (!known->count(*light)) problem(entry, "light \"" + *light + "\" is not in \"" + sheet + "\"");
        } else if (!fs::is_regular_file(resources_ / *light)) {
            problem(entry, "light image \"" + *light + "\" is missing");
        }
        for (const char* key : {"density", "ttl", "time_diff"}) optionalFloat(entry, key);
        const std::string* blend = entry.find("blend_func");
        if (blend && !isBlendFunc(*blend)) problem(entry, "\"blend_func\" needs two known blend factors");
        optionalColour(entry);
    }

    fs::path resources_;
    std::map<std::string, Sheet> sheets_;
    std::vector<std::string> problems_;
};

// How a user plays an animation, which decides the types that can show it and whether it
// may loop: a one-shot play ends only when its last frame has shown.
enum class Role { OneShot, Looping, OwnClock, WeaponBody, Tail, FighterBody };

struct Use {
    // name is the entry looked up, and where only tells the reader of a message who plays it.
    std::string name;
    Role role;
    std::string where;
    std::string sheet;   // when set, the frames must come from this sheet
};

bool isFrameType(int type) { return type == kSprites || type == kSpriteFrames; }

// Takes each use on its own. A missing entry or an unfit type ends the checks for that use, while
// a wrong loop setting and a wrong sheet can both be reported.
std::vector<std::string> checkUses(const std::vector<Entry>& entries, const std::vector<Use>& uses) {
    std::vector<std::string> problems;
    for (const Use& use : uses) {
        // The first entry of a name is taken, in keeping with the duplicate rule in
        // CatalogueChecker::check.
        const Entry* entry = nullptr;
        for (const Entry& e : entries)
            if (e.name == use.name) {
                entry = &e;
                break;
            }
        std::string who = use.name + " (" + use.where + "): ";
        if (!entry) {
            problems.push_back(who + "no entry");
            continue;
        }
        // An entry without a type gets -1 and so fits no role.
        int type = entry->find("type") ? typeOf(*entry->find("type")) : -1;
        bool fits = false;
        switch (use.role) {
        case Role::OneShot:
        case Role::Looping:
        // These three roles need a list of frames. OwnClock has no loop rule further down, so such
        // an animation may loop or not.
        case Role::OwnClock: fits = isFrameType(type); break;
        case Role::WeaponBody:
            // Of the seven types this leaves out particle and streak.
            fits = type == kSingleSprite || isFrameType(type) || type == kSingleSpriteFrame || type == kBeam;
            break;
        case Role::Tail: fits = type == kStreak; break;
        case Role::FighterBody: fits = type == kSingleSprite || type == kSingleSpriteFrame; break;
        }
        if (!fits) {
            problems.push_back(who + "its type cannot be shown there");
            continue;
        }
        const std::string* repeat = entry->find("repeate");
        // Only "-" counts as looping. With no repeate, or with a count such as 3, the animation
        // ends by itself, which suits OneShot but not Looping.
        bool forever = repeat && *repeat == "-";
        if (use.role == Role::OneShot && forever) problems.push_back(who + "loops, so it would never end");
        if (use.role == Role::Looping && !forever) problems.push_back(who + "must loop until stopped");
        const std::string* sheet = entry->find("file");
        if (!use.sheet.empty() && (!sheet || *sheet != use.sheet))
            problems.push_back(who + "its frames must come from \"" + use.sheet + "\"");
    }
    return problems;
}

// Names the game's code plays itself.
std::vector<Use> codeUses() {
    return {
        {"thruster", Role::Looping, "fighter thrusters", "Fighters/plainFire.plist"},
        {"enemyEx", Role::OneShot, "enemy deaths and station blasts", ""},
        {"friendEx", Role::OneShot, "own deaths and station blasts", ""},
        {"bossEx", Role::OneShot, "giant blasts", ""},
        {"bullet", Role::OneShot, "default weapon hit and splash skills", ""},
        {"missileEx01", Role::OneShot, "splash blast of side 1", ""},
        {"missileEx02", Role::OneShot, "splash blast of other sides", ""},
        {"heal", Role::OneShot, "repairs", ""},
        {"allure", Role::OneShot, "betrayal", ""},
        {"magnetic", Role::OneShot, "chain links", ""},
        {"mineral", Role::OwnClock, "ore deposits", ""},
    };
}

// Records what fighter files and the weapon file name in their animation elements.
class DataUseReader : public eng::SaxDelegate {
public:
    // Keeps a reference to the list, which must therefore outlive the reader. Several readers
    // append to the same list in turn.
    DataUseReader(std::string where, std::vector<Use>& uses) : where_(std::move(where)), uses_(uses) {}

    void startElement(const char* name, const char** attrs) override {
        // Only the element at depth 0 sets the root, and the depth grows with each start and falls
        // with each end. The root decides what counts: "animation" only in a fighter file, "anim"
        // only in the weapon file.
        if (depth_++ == 0) root_ = name;
        bool fighterAnimation = root_ == "fighter" && std::strcmp(name, "animation") == 0;
        bool weaponAnimation = root_ == "weapons" && std::strcmp(name, "anim") == 0;
        for (int i = 0; attrs && attrs[i]; i += 2) {
            std::string key = attrs[i];
            if (fighterAnimation && key == "explode") add(attrs[i + 1], Role::OneShot, "explode");
            if (fighterAnimation && key == "body") add(attrs[i + 1], Role::FighterBody, "body");
            if (weaponAnimation && key == "ex") add(attrs[i + 1], Role::OneShot, "ex");
            if (weaponAnimation && key == "body") add(attrs[i + 1], Role::WeaponBody, "body");
            if (weaponAnimation && key == "tail") add(attrs[i + 1], Role::Tail, "tail");
        }
    }
    void endElement(const char*) override { --depth_; }
    void textHandler(const char*, int) override {}

private:
    // The name is copied into a string, so the entry does not depend on the parser's text after
    // the callback. The place reads like "weapons.xml tail".
    void add(const char* name, Role role, const char* key) { uses_.push_back({name, role, where_ + " " + key, ""}); }

    std::string where_;
    std::vector<Use>& uses_;
    std::string root_;
    int depth_ = 0;
};

// Each distinct (name, role) once, so a name used by 150 levels is reported once.
void addDistinct(std::vector<Use>& uses, std::vector<Use> found) {
    // Compares with the growing list, so repeats within found are dropped as well. The sheet is
    // not compared: whichever use came first stays, with its sheet and its place.
    for (Use& use : found) {
        bool known = false;
        for (const Use& u : uses) known = known || (u.name == use.name && u.role == use.role);
        if (!known) uses.push_back(std::move(use));
    }
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "  " + line + "\n";
    return text;
}

// Reads the shipped file anew for each test. A fatal failure in SetUp keeps the test body from
// running on an empty or half-read list.
class AnimationFileShipped : public ::testing::Test {
protected:
    void SetUp() override {
        std::string text = packagefiles::resource("animations.xml");
        ASSERT_FALSE(text.empty()) << "Resources/animations.xml cannot be read";
        std::string error;
        ASSERT_TRUE(readCatalogue(text, reader, error)) << error;
    }
    CatalogueReader reader;
};

TEST_F(AnimationFileShipped, HasItsRootAndEntries) {
    // Needed as a test of its own: without the root there would be no entries, and the check of
    // the entries below would pass with nothing to look at.
    EXPECT_TRUE(reader.sawRoot);
    EXPECT_FALSE(reader.entries.empty());
}

TEST_F(AnimationFileShipped, EntriesAreWellFormedAndNameFilesThatExist) {
    CatalogueChecker checker(packagefiles::resources());
    std::vector<std::string> problems = checker.check(reader.entries);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST_F(AnimationFileShipped, EveryAnimationTheGamePlaysHasAFittingEntry) {
    // The code's own uses go in first, so that addDistinct keeps their sheet requirement when the
    // data names the same animation in the same role.
    std::vector<Use> uses = codeUses();
    std::vector<Use> fromData;
    fs::path units = packagefiles::resources() / "Units";
    for (const fs::directory_entry& file : fs::directory_iterator(units)) {
        std::string text = packagefiles::read(file.path());
        // Units holds other files too. Only those with a plain opening fighter tag, written
        // without attributes, are parsed.
        if (text.find("<fighter>") == std::string::npos) continue;
        // A fresh reader per file gives the messages the right file name, while all of them fill
        // fromData.
        DataUseReader data("Units/" + file.path().filename().string(), fromData);
        eng::SaxParser parser;
        parser.setDelegate(&data);
        EXPECT_TRUE(parser.parse(text)) << file.path() << ": " << parser.lastError();
    }
    DataUseReader weapons("weapons.xml", fromData);
    eng::SaxParser parser;
    parser.setDelegate(&weapons);
    EXPECT_TRUE(parser.parse(packagefiles::resource("weapons.xml"))) << parser.lastError();

    // The scan itself must see the names the data is known to use.
    std::set<std::string> dataNames;
    for (const Use& use : fromData) dataNames.insert(use.name);
    // If the scan found nothing, the remaining checks would cover only the code's names and still
    // pass. These three names show that the data was really read.
    EXPECT_TRUE(dataNames.count("enemyEx") && dataNames.count("friendEx") && dataNames.count("bullet"));

    addDistinct(uses, fromData);
    std::vector<std::string> problems = checkUses(reader.entries, uses);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// The checks themselves, on small files over the real sheets: each fault must be reported
// once with its reason, and the valid entry beside it not at all.
std::vector<std::string> problemsOf(const std::string& entries) {
    // Wraps the entries in a root, with an extra element before it that must not turn up as an
    // entry. A parse error comes back as a problem, so a broken case fails with its reason in the
    // list.
    CatalogueReader reader;
    std::string error;
    std::string text = "<?xml version=\"1.0\"?><before/><animations>" + entries + "</animations>";
    if (!readCatalogue(text, reader, error)) return {"unreadable: " + error};
    CatalogueChecker checker(packagefiles::resources());
    return checker.check(reader.entries);
}

// Stands in front of each faulty entry in the test below. A checker that wrongly complained about
// it would push the count of problems above one.
const char kGoodEntry[] =
    "<good type=\"sprite_frames\" file=\"img/anim/bullet.plist\" frames=\"*bullet_%02d.png:1:4\" delay=\"0.05\"/>";

TEST(AnimationFileChecks, PassValidEntriesOfEveryType) {
    // Covers the lenient sides of the rules as well: empty names in a frame list are skipped, an
    // empty min_seg is accepted, repeate may be a count, "-" or absent, and a particle needs
    // nothing beyond its type.
    std::vector<std::string> problems = problemsOf(
        std::string(kGoodEntry) +
        "<list type=\"sprite_frames\" file=\"img/anim/bullet.plist\" frames=\",bullet_01.png,,bullet_04.png\" "
        "delay=\"0.1\" repeate=\"3\" blend_func=\"770,1\"/>"
        "<shield type=\"single_sprite\" file=\"img/Bullet/shield01.png\"/>"
        "<hp type=\"single_sprite_frame\" file=\"plain_life_pro.png\"/>"
        "<pics type=\"sprites\" frames=\"img/Bullet/shield01.png,img/Bullet/shield_light.png\" delay=\"0.1\" repeate=\"-\"/>"
        "<dust type=\"particle\"/>"
        "<trail type=\"streak\" fade=\"0.3\" min_seg=\"\" stroke=\"8\" color=\"255,200,0\" texture=\"img/Bullet/shield_light.png\"/>"
        "<ray type=\"beam\" file=\"img/anim/ring.png\" light=\"ring_01.png\" density=\"6\" blend_func=\"770,1\" "
        "color=\"0,255,255\" ttl=\"0.4\" time_diff=\"0.02\"/>");
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST(AnimationFileChecks, ReportEachFaultWithItsReason) {
    struct Case {
        const char* entries;    // inside <animations>
        const char* expected;   // a part of the one problem
    };
    // Each case has a single fault, with everything else about it valid. The first reuses the name
    // "good", so only the repeated name is wrong. The range 3:1 expands to no frame at all, and
    // 1:5 goes one past the sheet's last bullet frame, so just bullet_05.png is reported.
    const Case cases[] = {

        {"<good type=\"particle\"/>", "good: a second entry"},
        {"<a file=\"x\"/>", "a: no type"},
        {"<a type=\"img\"/>", "unknown type \"img\""},
        {"<a type=\"sprite_frames\" file=\"img/anim/bullet.plist\" frames=\"*bullet_%02d.png:3:1\" delay=\"0.05\"/>",
                "names no frame"},
        {"<a type=\"sprite_frames\" file=\"img/anim/bullet.plist\" frames=\"*bullet_%02d.png:1\" delay=\"0.05\"/>",
                "a format, a first and a last"},
        {"<a type=\"sprite_frames\" file=\"img/anim/bullet.plist\" frames=\"*bullet_%s.png:1:4\" delay=\"0.05\"/>",
                "one integer conversion"},
        {"<a type=\"sprite_frames\" file=\"img/anim/bullet.plist\" frames=\"*bullet_%02d.png:1:5\" delay=\"0.05\"/>",
                "\"bullet_05.png\" is not in \"img/anim/bullet.plist\""},
        {"<a type=\"sprite_frames\" file=\"img/anim/nothing.plist\" frames=\"x.png\" delay=\"0.05\"/>",
                "sheet \"img/anim/nothing.plist\" is missing"},
        {"<a type=\"sprite_frames\" frames=\"bullet_01.png\" delay=\"0.05\"/>", "no sheet"},
        {"<a type=\"sprite_frames\" file=\"img/anim/bullet.plist\" delay=\"0.05\"/>", "no \"frames\""},
        {"<a type=\"sprite_frames\" file=\"img/anim/bullet.plist\" frames=\"bullet_01.png\" delay=\"\"/>",
                "\"delay\""},
        {"<a type=\"sprite_frames\" file=\"img/anim/bullet.plist\" frames=\"bullet_01.png\" delay=\"0.05\" repeate=\"\"/>",
                "\"repeate\""},
        {"<a type=\"sprite_frames\" file=\"img/anim/bullet.plist\" frames=\"bullet_01.png\" delay=\"0.05\" blend_func=\"770\"/>",
                "\"blend_func\""},
        {"<a type=\"sprites\" frames=\"img/anim/none.png\" delay=\"0.05\"/>", "\"img/anim/none.png\" is missing"},
        {"<a type=\"single_sprite\"/>", "no \"file\""},
        {"<a type=\"streak\" texture=\"img/Bullet/shield_light.png\" color=\"1,2\"/>", "three numbers"},
        {"<a type=\"streak\" fade=\"soon\" texture=\"img/Bullet/shield_light.png\"/>", "\"fade\" is no number"},
        {"<a type=\"beam\" file=\"img/anim/ring.png\" light=\"bullet_01.png\"/>",
                "light \"bullet_01.png\" is not in \"img/anim/ring.plist\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        std::vector<std::string> problems = problemsOf(std::string(kGoodEntry) + c.entries);
        // Fatal because problems[0] is read next, and because more than one problem would mean a
        // false report. It ends the whole test, so the cases after a failing one do not run.
        ASSERT_EQ(problems.size(), 1u) << joined(problems);
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
    }
}

TEST(AnimationFileUses, ReportEntriesThatCannotServeTheirUser) {
    CatalogueReader reader;
    std::string error;
    // Four entries that differ in what matters to a role: boom loops without end, flame plays
    // once, glow is a still picture and trail is a streak. checkUses looks only at the attributes,
    // so the files they name are not opened.
    ASSERT_TRUE(readCatalogue(
        "<animations>"
        "<boom type=\"sprite_frames\" file=\"img/anim/bullet.plist\" frames=\"bullet_01.png\" delay=\"0.05\" repeate=\"-\"/>"
        "<flame type=\"sprite_frames\" file=\"img/anim/bullet.plist\" frames=\"bullet_01.png\" delay=\"0.05\"/>"
        "<glow type=\"single_sprite\" file=\"img/Bullet/shield01.png\"/>"
        "<trail type=\"streak\" texture=\"img/Bullet/shield_light.png\"/>"
        "</animations>",
        reader, error))
        << error;
    struct Case {
        Use use;
        const char* expected;   // empty: no problem
    };
    // The same entry is tried in several roles to show that the role decides: boom fails as a
    // one-shot but passes as a looping flame, until a different sheet is demanded. flame passes as
    // OwnClock although it does not loop.
    const Case cases[] = {
        {{"boom", Role::OneShot, "hit", ""}, "never end"},
        {{"boom", Role::Looping, "flame", ""}, ""},
        {{"flame", Role::Looping, "flame", ""}, "must loop"},
        {{"boom", Role::Looping, "flame", "Fighters/plainFire.plist"}, "must come from \"Fighters/plainFire.plist\""},
        {{"glow", Role::OneShot, "hit", ""}, "cannot be shown"},
        {{"glow", Role::WeaponBody, "body", ""}, ""},
        {{"trail", Role::Tail, "tail", ""}, ""},
        {{"boom", Role::Tail, "tail", ""}, "cannot be shown"},
        {{"trail", Role::FighterBody, "body", ""}, "cannot be shown"},
        {{"flame", Role::OwnClock, "deposit", ""}, ""},
        {{"absent", Role::OneShot, "hit", ""}, "no entry"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems = checkUses(reader.entries, {c.use});
        // An empty expected text means the use must bring no problem. Otherwise exactly one is
        // required, and that count is checked before problems[0] is read.
        if (*c.expected == '\0') {
            EXPECT_TRUE(problems.empty()) << c.use.name << ": " << joined(problems);
        } else {
            ASSERT_EQ(problems.size(), 1u) << c.use.name << ": " << joined(problems);
            EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
        }
    }
}

} // namespace
