#pragma once
// The texts of the current language, by key. Filled from the scrambled key=value file
// "Lang/lang.<code name>"; loading another language over it replaces the keys the new
// file holds and keeps the rest.

#include <string>

enum VDLangCode {
    kLangNone = -1,   // nothing loaded yet
    kLangEn = 0,
    kLangZh = 1,
};

// One stored text: NUL-terminated, `length` bytes without the NUL.
struct LangString {
    std::string value;
    const char* text() const { return value.c_str(); }
    unsigned length() const { return static_cast<unsigned>(value.size()); }
};

struct tLangElement;

class Language {
public:
    Language() = default;
    ~Language();
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

    // Reads the whole file, unscrambles it and parses it. False when the file cannot be
    // read or unscrambled; the table and the code are then unchanged.
    bool load(const char* path, VDLangCode code);
    // Parses `length` bytes of plain text and makes `code` the current language.
    void load(const char* text, unsigned length, VDLangCode code);

    // Copies the key; an existing key keeps its entry and gets the new value. A null
    // value stores an empty text.
    void setString(const char* key, unsigned keyLength, const char* value, unsigned valueLength);

    // The stored text, or null when the key is absent.
    const LangString* operator[](const char* key) const;
    // The text for showing: "" (with a log line) when the key is absent.
    const char* getString(const char* key) const;

    void purge();
    unsigned size() const;

    VDLangCode getLanCode() const { return code_; }
    // "en" for 0, "zh" for 1, "" otherwise.
    static const char* getLanCodeName(VDLangCode code);
    // The language the "lan" setting asks for: 1 is Chinese, anything else English.
    static VDLangCode codeFromSetting(int lan);

private:
    tLangElement* table_ = nullptr;
    VDLangCode code_ = kLangNone;
};

extern Language& gLanguage;
