#pragma once
// Reads the weapon file ("weapons.xml", scrambled) into new WeaponType objects: one per
// `w` element, with its `anim` child. A short-lived object on the caller's stack; the
// types belong to the caller's list until the registry takes them.

#include <memory>
#include <string>
#include <vector>

#include "engine/xml/SaxParser.h"

class WeaponType;

class WeaponLoader : public eng::SaxDelegate {
public:
    using TypeList = std::vector<std::unique_ptr<WeaponType>>;

    // Reads the package file, unscrambles it and parses it into `out`. With a filter, only
    // the types it names are made. False when the file cannot be read or parsed.
    bool loadFromRawFileNamed(const char* path, TypeList& out, const std::vector<std::string>* filter = nullptr);
    // Plain XML. False for no data, while another parse of this loader runs, or for
    // malformed XML (which makes no type at all).
    bool parseFromXml(TypeList& out, const char* data, size_t length, const std::vector<std::string>* filter = nullptr);

    // True for a name the filter does not hold; false for every name without a filter.
    bool shouldIgnore(const char* name) const;

    void startElement(const char* name, const char** attrs) override;
    void endElement(const char* name) override;
    void textHandler(const char* text, int length) override;

private:
    enum State { kStateDone = 0, kStateOutside = 1, kStateWeapon = 2, kStateAnim = 3 };

    void startWeapon(const char** attrs);
    void readAnim(const char** attrs);

    State state_ = kStateDone;
    bool parsing_ = false;
    bool skipping_ = false;         // inside a `w` that makes no type
    WeaponType* current_ = nullptr; // the type of the open `w`, owned by the list
    TypeList* out_ = nullptr;
    const std::vector<std::string>* filter_ = nullptr;
};
