/*
 * Turns collection XML into pages of sets and passes each page to gMainInterfaceManager. The
 * raw-file entry unscrambles the file and feeds its text to the XML entry, which walks root,
 * pages, sets and their child elements in document order. Faults inside the content are logged and
 * cost at most the page or set concerned; only unreadable, empty or malformed input makes the load
 * fail. Two counters carry meaning across the loops: the page number, and the number of sets
 * accepted so far, which decides the article ids expected next.
 */
#include "Model/CollectionLoader.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GameObject/CollectionGalaxy.h"
#include "GameObject/CollectionType.h"
#include "Model/ClampedAtoi.h"
#include "Model/MainInterfaceManager.h"
#include "Model/UnscrambledFile.h"
#include "Utils/NumberStrings.h"
#include "Utils/StringSplit.h"
#include "engine/base/Log.h"

namespace {

const char* const kSource = "jni/../../Classes/Model/CollectionLoader";
// Article counts are saved under 3000 + id, below the achievement keys from 3900.
constexpr int kMaxArticleId = 899;
const int kFragmentIds[] = {100, 101, 200, 201, 300, 301, 400, 401};

// GetText() gives null for an element such as <result/>, and building a std::string from null is
// undefined, so callers get "" instead.
const char* textOf(const tinyxml2::XMLElement* e) {
    const char* text = e->GetText();
    return text ? text : "";
}

// The codes the collection screen can pay.
bool isRewardCode(int code) {
    // Codes 1 to 3 pass as a range, the rest only by exact match: 201 is accepted, 4 and 102 are
    // not.
    if (code >= 1 && code <= 3) return true;
    return std::find(std::begin(kFragmentIds), std::end(kFragmentIds), code) != std::end(kFragmentIds);
}

// Empty parts are kept and a text without the separator comes back whole, so the result has at
// least one part: "100&&5" gives "100" and "5", "100" gives one part, "100&&" gives "100" and "".
std::vector<std::string> splitAtDoubleAmpersand(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find("&&", start)) != std::string::npos; start = at + 2)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Needs exactly two parts, a code and a number: "100&&5" becomes setReward(100, 5). On a wrong
// part count or an unknown code the set keeps the reward it had and is still loaded.
void readResult(CollectionType& set, const char* text) {
    std::vector<std::string> parts = splitAtDoubleAmpersand(text);
    if (parts.size() != 2) {
        eng::log("[result] invalid data");
        return;
    }
    const std::string& code = parts[0];
    if (code.empty() || !isValidIntString(code.c_str()) || !isRewardCode(clampedAtoi(code.c_str()))) {
        eng::log("--- --- parse : %s error!", "result");
        return;
    }
    set.setReward(clampedAtoi(code.c_str()), clampedAtoi(parts[1].c_str()));
}

// False when an article id is out of range: the set is then not kept.
bool readVector(CollectionType& set, const char* text) {
    int ids[CollectionType::kMaxArticles];
    unsigned n = stringSplitIntV(text, ",", ids, CollectionType::kMaxArticles);
    // No numbers at all is only logged: the set stays, with its article list untouched.
    if (n == 0) {
        eng::log("[vector] invalid data");
        return true;
    }
    std::vector<int> list(ids, ids + n);
    // One bad id rejects the whole list before anything is stored in the set.
    for (int id : list) {
        if (id < 1 || id > kMaxArticleId) {
            eng::log("Collection %s: article %d out of range 1 to %d", set.getName().c_str(), id, kMaxArticleId);
            return false;
        }
    }
    set.setCollectionVector(&list);
    return true;
}

} // namespace

bool CollectionLoader::loadFromRawFileNamed(const char* path) {
    std::string text;
    if (!readUnscrambledFile(path, text)) return false;
    return parseFromXml(text.data(), text.size());
}

bool CollectionLoader::parseFromXml(const char* text, size_t length) {
    if (!text || length == 0) {
        eng::assertFailed("Collection file without text", kSource, __func__, __LINE__);
        return false;
    }
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text, length) != tinyxml2::XML_SUCCESS) {
        eng::log("Collection file is not valid XML: %s", doc.ErrorStr());
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) {
        eng::log("Collection file has no root element");
        return false;
    }
    int galaxyIndex = 0;
    int setsKept = 0;   // across pages: articles are numbered in blocks of five, set after set
    for (const tinyxml2::XMLElement* g = root->FirstChildElement("galaxy"); g; g = g->NextSiblingElement()) {
        // Counted before the name check, so a page without a name still uses up its number and
        // later pages keep theirs.
        ++galaxyIndex;
        const tinyxml2::XMLAttribute* first = g->FirstAttribute();
        const tinyxml2::XMLAttribute* second = first ? first->Next() : nullptr;
        const tinyxml2::XMLAttribute* third = second ? second->Next() : nullptr;
        if (!first) {
            eng::log("Collection page %d has no name", galaxyIndex);
            continue;
        }
        auto galaxy = std::make_unique<CollectionGalaxy>();
        galaxy->setName(first->Value());
        galaxy->setIndex(galaxyIndex);
        // Attributes are taken by position, not by name: the first is the page's name, and the
        // third locks the page only when its value is exactly "lock".
        galaxy->setLocked(third && std::strcmp(third->Value(), "lock") == 0);

        int id = 0;
        for (const tinyxml2::XMLElement* e = g->FirstChildElement("collection"); e; e = e->NextSiblingElement()) {
            // Restarts at 1 on each page and also counts sets that are dropped below, so an id is
            // the set's position in the file.
            ++id;
            const tinyxml2::XMLAttribute* name = e->FirstAttribute();
            if (!name) {
                eng::log("Collection page %d: set %d has no name", galaxyIndex, id);
                continue;
            }
            auto set = std::make_unique<CollectionType>();
            set->setId(id);
            set->setName(name->Value());
            bool articlesOk = true;
            for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
                const char* child = c->Name();
                // Elements with other names are ignored. For "vector" the call stands left of the
                // &&, so each such element is read and one failure sticks.
                if (std::strcmp(child, "have_done") == 0) set->setHaveDone(clampedAtoi(textOf(c)) > 0);
                else if (std::strcmp(child, "index") == 0) set->setIndex(clampedAtoi(textOf(c)));
                else if (std::strcmp(child, "result") == 0) readResult(*set, textOf(c));
                else if (std::strcmp(child, "vector") == 0) articlesOk = readVector(*set, textOf(c)) && articlesOk;
            }
            if (set->getIndex() == 0) eng::log("--- --- parse : %s error!", "index");
            if (!articlesOk) continue;

            // The collection screen shows a set as the five ids of its block.
            const std::vector<int>& articles = set->getArticles();
            // With blocks of five, the third accepted set (setsKept is 2) should hold 11 to 15. A
            // dropped set does not advance the count, so the next one is measured against the same
            // block.
            int firstId = setsKept * CollectionType::kMaxArticles + 1;
            bool block = articles.size() == static_cast<size_t>(CollectionType::kMaxArticles);
            for (size_t i = 0; block && i < articles.size(); ++i) block = articles[i] == firstId + static_cast<int>(i);
            // The block check comes before this because `articles` refers into the set, which is
            // given away here. A mismatch is only logged; the set stays on the page.
            if (galaxy->addCollectionType(set.release())) {
                if (!block)
                    eng::log("Collection page %d: set %d does not hold articles %d to %d", galaxyIndex, id, firstId,
                             firstId + CollectionType::kMaxArticles - 1);
                ++setsKept;
            }
        }
        // A page is registered even when none of its sets was accepted.
        gMainInterfaceManager.addCollectionGalaxy(galaxy.release());
    }
    return true;
}
