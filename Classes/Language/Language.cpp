/*
 * Holds key and text pairs in a uthash table, filled from lines of the form key=value. The path
 * form of load fetches the file and passes its bytes to the text form, which cuts them into lines
 * and stores each valid one through setString; operator[] and getString look them up. The entries
 * belong to the table, so a pointer from operator[] is good until purge or the destructor, though
 * its text changes when the key is set again.
 */
#include "Language/Language.h"

#include <cstring>
#include <vector>

#include <uthash.h>

#include "Utils/PackageData.h"
#include "engine/base/Log.h"

struct tLangElement {
    std::string key;
    LangString value;
    UT_hash_handle hh;
};

Language::~Language() { purge(); }

bool Language::load(const char* path, VDLangCode code) {
    if (!path) return false;
    std::vector<char> text;
    PackageRead read = readPackageData(path, text);
    // Parsing still-scrambled bytes would fill the table with garbage.
    if (read == PackageRead::Unreadable || read == PackageRead::NotUnscrambled) return false;
    load(text.data(), static_cast<unsigned>(text.size()), code);
    return true;
}

void Language::load(const char* text, unsigned length, VDLangCode code) {
    ENG_ASSERT(code != kLangNone, "Language load without a language code");
    code_ = code;
    if (!text) return;

    unsigned start = 0;
    // i runs up to length itself so that a last line without a newline is stored too; the length
    // test comes first, so text[length] is not read.
    for (unsigned i = 0; i <= length; ++i) {
        if (i < length && text[i] != '\n') continue;
        const char* line = text + start;
        unsigned lineLength = i - start;
        start = i + 1;
        if (lineLength == 0) continue;

        // The first '=' splits the line: a=b=c gives key a and value b=c, with lengths 1 and 5 - 1
        // - 1 = 3.
        const void* found = std::memchr(line, '=', lineLength);
        const char* equals = static_cast<const char*>(found);
        if (!equals || equals == line) {
            ENG_ASSERT(false, "Invalid Language Line.");
            continue;
        }
        unsigned keyLength = static_cast<unsigned>(equals - line);
        setString(line, keyLength, equals + 1, lineLength - keyLength - 1);
    }
}

void Language::setString(const char* key, unsigned keyLength, const char* value, unsigned valueLength) {
    if (!key) {
        ENG_ASSERT(false, "Language setString without a key");
        return;
    }
    tLangElement* element = nullptr;
    HASH_FIND(hh, table_, key, keyLength, element);
    if (!element) {
        element = new tLangElement();
        element->key.assign(key, keyLength);
        // The table points at the key's bytes, which stay put while the entry lives.
        HASH_ADD_KEYPTR(hh, table_, element->key.data(), element->key.size(), element);
    }
    if (value) element->value.value.assign(value, valueLength);
    else element->value.value.clear();
}

const LangString* Language::operator[](const char* key) const {
    if (!key) return nullptr;
    tLangElement* element = nullptr;
    HASH_FIND(hh, table_, key, std::strlen(key), element);
    return element ? &element->value : nullptr;
}

const char* Language::getString(const char* key) const {
    const LangString* s = (*this)[key];
    if (s) return s->text();
    eng::log("Language: no text for key %s", key ? key : "(null)");
    return "";
}

void Language::purge() {
    tLangElement* element = nullptr;
    tLangElement* next = nullptr;
    // HASH_ITER fetches the next entry before the body runs, which is what allows deleting the
    // current one.
    HASH_ITER(hh, table_, element, next) {
        HASH_DEL(table_, element);
        delete element;
    }
}

unsigned Language::size() const { return HASH_COUNT(table_); }

const char* Language::getLanCodeName(VDLangCode code) {
    switch (code) {
    case kLangEn: return "en";
    case kLangZh: return "zh";
    default: return "";
    }
}

VDLangCode Language::codeFromSetting(int lan) { return lan == kLangZh ? kLangZh : kLangEn; }
