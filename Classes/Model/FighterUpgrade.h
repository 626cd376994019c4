#pragma once
// A fighter's upgrade has no state of its own: levels live in the save and in the
// fighter types. Nothing makes one.

class FighterUpgrade {
public:
    FighterUpgrade();
    ~FighterUpgrade();
};
