#pragma once
// Named tuning numbers and texts read from the scrambled parameter file "param.xml";
// applyConfig copies the numbers into the battle's tuning globals (TuningGlobals.h).
//
// File layout: a root element of any name with children <float> and <string> (others
// are skipped); each of their children, of any name, is one entry with the attributes
// "id" and "value" in either order. The first entry of a name wins.

#include <map>
#include <string>

class Parameters {
public:
    // Reads the whole file (a relative path is looked up in the package), unscrambles it
    // and adds its entries. False, with a log line naming the file, when it cannot be
    // read, unscrambled or parsed; nothing is added then. The flag is not used.
    bool loadFromFile(const char* path, bool flag = false);

    // Insert when the name is absent (a later entry of the same name is ignored) and log
    // the entry.
    void addFloat(float value, const char* name);
    void addString(const char* value, const char* name);
    // Replace or insert.
    void setValue(const char* name, float value);
    void setValue(const char* name, const std::string& value);

    bool hasFloat(const char* name) const;
    bool hasString(const char* name) const;
    // The largest finite float when absent.
    float getFloat(const char* name) const;
    // Null when absent; valid until the entry changes.
    const char* getString(const char* name) const;

    void clear();

    // The two tables in name order, for the parameter editor.
    const std::map<std::string, float>& floatTable() const { return floats_; }
    const std::map<std::string, std::string>& stringTable() const { return strings_; }

    // Where a local parameter file would live: writable directory + "parameters/".
    static std::string paramDirectory();
    static const char* paramFileName() { return "param.xml"; }

    // Writes the entries unscrambled, in the file layout above with <values>, <F> and <S>.
    // Made for tools: the game itself reads only scrambled files.
    bool writeToFile(const char* path) const;
    // writeToFile into paramDirectory().
    bool saveToFile() const;

    // Every tuning global from its parameter; a parameter the file lacks sets its global
    // to the largest finite float, with a log line. The turn rates get kFighterMoveOmega.
    void applyConfig() const;

    // Start-up: creates gParameters (or empties it), loads the local parameter file when
    // the platform has one and the packaged "param.xml" otherwise, then applies it.
    // False when the file did not load; the globals are applied all the same.
    static bool loadAtStartUp();

private:
    std::map<std::string, float> floats_;
    std::map<std::string, std::string> strings_;
};

// Created by Parameters::loadAtStartUp and kept for the whole process.
extern Parameters* gParameters;
