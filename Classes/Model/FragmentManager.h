#pragma once
// The fragment (tatter) vocabulary every screen that shows one needs: the eight ids in
// four families, the family icon and the localised name of an id, and the icon of a
// collection article. A catalogue of Fragment records read from a fragments file is part
// of it as well, though the game itself names fragments only through the static calls.

#include <string>
#include <vector>

#include "engine/xml/SaxParser.h"

struct Fragment {
    int id = 0;
    std::string name;
    std::string icon;
};

struct FragmentEntry;

class FragmentManager : public eng::SaxDelegate {
public:
    FragmentManager() = default;
    ~FragmentManager() override;
    FragmentManager(const FragmentManager&) = delete;
    FragmentManager& operator=(const FragmentManager&) = delete;

    // Appends 100, 101, 200, 201, 300, 301, 400, 401.
    static void getTotalFrags(std::vector<int>& ids);
    // The family icon; null below 100.
    static const char* getFragIcon(int id);
    // The family's language text, a blank and the Roman numeral of the id within its
    // family ("frag1" text + " I" for 100); empty below 100 and from 500 on. A missing
    // text shows its key; a position past X shows the text alone.
    static std::string getFragName(int id);

    // The scrambled fragments file: a "frags" element of "F" children with "name",
    // "icon" and "id". False when it cannot be read or parsed.
    bool load(const char* path);
    bool parse(const char* text, size_t length);
    // Takes the record; a known id ("Frag Already In") or null frees it and gives false.
    bool addFragment(Fragment* fragment);
    Fragment* getFragment(int id) const;
    // Appends every record in the order they were added.
    void getFragments(std::vector<Fragment*>* list) const;
    void removeAllFrags();

    void startElement(const char* name, const char** attrs) override;
    void endElement(const char* name) override;
    void textHandler(const char*, int) override {}

private:
    enum State { kOutside = 0, kInFrags = 1, kInFragment = 2 };

    FragmentEntry* table_ = nullptr;
    State state_ = kOutside;
};

// "img/collections/collection_<id>.png".
std::string _getArticleIcon(int articleId);
