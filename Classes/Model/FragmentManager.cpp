/*
 * Answers questions about fragment ids in two separate ways. The static calls compute icons, names
 * and the id list from the constant arrays below and never touch an instance. An instance fills a
 * hash table: load reads the file, parse runs the SAX parser with this object as its delegate,
 * startElement builds a record from an "F" element and addFragment stores it. The table owns its
 * entries and their records until removeAllFrags, which the destructor also calls.
 */
#include "Model/FragmentManager.h"

#include <uthash.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "Language/Language.h"
#include "Model/ClampedAtoi.h"
#include "Model/UnscrambledFile.h"
#include "Utils/FindAttribute.h"
#include "Utils/NumberStrings.h"
#include "engine/base/Log.h"

// One hash node. Its id is a copy of the record's id and serves as the key, so a later change to
// fragment->id does not move the record.
struct FragmentEntry {
    int id;
    Fragment* fragment;
    // The uthash integer macros used below expect the handle under exactly this name.
    UT_hash_handle hh;
};

namespace {

const int kFragmentIds[] = {100, 101, 200, 201, 300, 301, 400, 401};
const char* const kNameKeys[] = {"frag1", "frag2", "frag3", "frag4"};
const char* const kIcons[] = {
    "img/icons/icon_tatter_collection.png",
    "img/icons/icon_tatter_killer.png",
    "img/icons/icon_tatter_angel.png",
    "img/icons/icon_tatter_defender.png",
};
// Longest name or icon path a fragments file may give; a longer one refuses the record.
constexpr size_t kMaxFragmentText = 255;

} // namespace

FragmentManager::~FragmentManager() { removeAllFrags(); }

void FragmentManager::getTotalFrags(std::vector<int>& ids) {
    ids.insert(ids.end(), std::begin(kFragmentIds), std::end(kFragmentIds));
}

// The hundreds give the family, and families past the fourth share the last icon: 201 gives family
// 2 and kIcons[1], while 700 gives family 7 and kIcons[3].
const char* FragmentManager::getFragIcon(int id) {
    if (id < 100) return nullptr;
    int family = id / 100;
    return kIcons[family >= 4 ? 3 : family - 1];
}

std::string FragmentManager::getFragName(int id) {
    // Keeps the family between 1 and 4, so the key index below stays within its four entries.
    if (id < 100 || id >= 500) return "";
    int family = id / 100;
    const char* key = kNameKeys[family - 1];
    const LangString* text = gLanguage[key];
    const char* shown = text ? text->text() : key;
    // The numeral counts from one within the family: 301 gives 301 - 300 + 1 = 2, shown as II.
    const char* numeral = num2RomaStr1_10(static_cast<unsigned>(id - family * 100 + 1));
    if (!numeral) return shown;
    return std::string(shown) + " " + numeral;
}

// Adds to the records already held; the table is not emptied first.
bool FragmentManager::load(const char* path) {
    std::string text;
    if (!readUnscrambledFile(path, text)) return false;
    return parse(text.data(), text.size());
}

bool FragmentManager::parse(const char* text, size_t length) {
    if (!text || length == 0) return false;
    eng::SaxParser parser;
    parser.setDelegate(this);
    // Reset before and after the run, since a parse that stops inside an element would otherwise
    // leave its state to the next one. Records added before an error stay in the table.
    state_ = kOutside;
    bool ok = parser.parse(text, length);
    if (!ok) eng::log("Fragments file: %s", parser.lastError().c_str());
    state_ = kOutside;
    return ok;
}

void FragmentManager::startElement(const char* name, const char** attrs) {
    if (state_ == kOutside) {
        if (std::strcmp(name, "frags") == 0) state_ = kInFrags;
        return;
    }
    if (state_ != kInFrags || std::strcmp(name, "F") != 0) return;
    // Set before the record can be refused, so that the closing tag finds the state it expects and
    // the next sibling is read.
    state_ = kInFragment;
    const char* fragName = findAttribute("name", attrs);
    const char* icon = findAttribute("icon", attrs);
    const char* id = findAttribute("id", attrs);
    fragName = fragName ? fragName : "";
    icon = icon ? icon : "";
    size_t nameLength = std::strlen(fragName);
    size_t iconLength = std::strlen(icon);
    if (nameLength > kMaxFragmentText || iconLength > kMaxFragmentText) {
        eng::log("Frag refused: name of %u and icon of %u characters (at most %u)", static_cast<unsigned>(nameLength),
                 static_cast<unsigned>(iconLength), static_cast<unsigned>(kMaxFragmentText));
        return;
    }
    auto fragment = new Fragment;
    fragment->id = id ? clampedAtoi(id) : 0;
    fragment->name = fragName;
    fragment->icon = icon;
    eng::log("Frag: %d %.*s %.*s", fragment->id, static_cast<int>(nameLength), fragName, static_cast<int>(iconLength),
             icon);
    addFragment(fragment);
}

void FragmentManager::endElement(const char* name) {
    if (state_ == kInFragment && std::strcmp(name, "F") == 0) state_ = kInFrags;
    else if (state_ == kInFrags && std::strcmp(name, "frags") == 0) state_ = kOutside;
}

// Owns the record from the first line, so the early returns free it; release hands it to the entry
// only once the id is known to be new.
bool FragmentManager::addFragment(Fragment* fragment) {
    std::unique_ptr<Fragment> owned(fragment);
    ENG_ASSERT(fragment, "Null Fragment!");
    if (!fragment) return false;
    FragmentEntry* entry = nullptr;
    HASH_FIND_INT(table_, &fragment->id, entry);
    if (entry) {
        eng::log("Frag Already In");
        return false;
    }
    entry = new FragmentEntry;
    entry->id = fragment->id;
    entry->fragment = owned.release();
    HASH_ADD_INT(table_, id, entry);
    return true;
}

Fragment* FragmentManager::getFragment(int id) const {
    FragmentEntry* entry = nullptr;
    HASH_FIND_INT(table_, &id, entry);
    return entry ? entry->fragment : nullptr;
}

void FragmentManager::getFragments(std::vector<Fragment*>* list) const {
    if (!list) return;
    // uthash links its entries in insertion order. The listed pointers remain the table's property
    // and end with removeAllFrags.
    for (FragmentEntry* entry = table_; entry; entry = static_cast<FragmentEntry*>(entry->hh.next))
        list->push_back(entry->fragment);
}

void FragmentManager::removeAllFrags() {
    FragmentEntry* entry = nullptr;
    FragmentEntry* next = nullptr;
    // HASH_ITER fetches the next entry beforehand, which allows deleting the current one.
    // Unlinking the last entry sets table_ to null, so the manager can be filled again.
    HASH_ITER(hh, table_, entry, next) {
        HASH_DEL(table_, entry);
        delete entry->fragment;
        delete entry;
    }
}

std::string _getArticleIcon(int articleId) {
    // The fixed text has 31 characters and an int at most 11, so 42 and the terminator fit.
    char path[64];
    std::snprintf(path, sizeof path, "img/collections/collection_%d.png", articleId);
    return path;
}
