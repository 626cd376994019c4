#pragma once
// Numbered integer values kept in the engine's settings store under "QRVT<n>", in the
// text form of the value codec. Nothing in the game uses it.

#include <string>

class Archive {
public:
    Archive();

    void save(int n, const std::string& text);
    // The stored text decoded and read as a decimal; 0 when there is none.
    int load(int n) const;
    bool hasKey(int /*n*/) const { return false; }
    // Writes the store's file; false when it could not be written.
    bool commit();

private:
    std::string key(int n) const;

    std::string prefix_;
};
