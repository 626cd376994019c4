#pragma once
// Reads one fighter file ("Units/<name>", scrambled XML) into a FighterType: the class
// attributes of `atts`, then one FighterLevel per `lv<N>` element of `levels`. A
// short-lived object: name the type to fill, load, hand the type to the registry.
// Problems in the file are logged and parsing goes on.

#include <cstddef>

#include "engine/xml/SaxParser.h"

class FighterType;
struct FighterLevel;

class FighterLoader : public eng::SaxDelegate {
public:
    // The level is kept for the callers' sake; every level of the file is read.
    void setFighterType(FighterType* type, int level = 1);

    // Reads the package file, unscrambles it and parses it. False when the file cannot
    // be read, unscrambled or parsed.
    bool loadFromRawFileNamed(const char* path);
    // Plain XML. False without data or target, while another parse of this loader runs,
    // or for malformed XML (which fills nothing).
    bool parseFromXml(const char* data, size_t length);

    void startElement(const char* name, const char** attrs) override;
    void endElement(const char* name) override;
    void textHandler(const char* text, int length) override;

private:
    enum State { kStateDone = 0, kStateBeforeRoot = 1, kStateRoot = 2, kStateLevels = 4 };

    void readAtts(const char** attrs);
    void readEvolution(const char* value);
    void openLevel(const char* name);
    void readAnimation(const char** attrs);
    void readWeapon(const char** attrs);
    void readUpgrade(const char** attrs);
    void readGatherMeter(const char** attrs);
    void readGatherArm(const char** attrs);

    FighterType* type_ = nullptr;
    int level_ = 1;
    FighterLevel* current_ = nullptr;   // the open level, owned by the type
    State state_ = kStateDone;
    bool parsing_ = false;
};
