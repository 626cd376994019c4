#pragma once
// Loads the game's packaged data into the registries. For now it holds the data-file
// scramble key that every packaged file and every saved value is scrambled with.

class DataLoader {
public:
    static constexpr unsigned kScrambleKeyLength = 12;

    DataLoader();

    // Builds the scramble key. False, with a log line, when the key comes out shorter
    // than 12 characters; the key is then left empty and nothing gets unscrambled.
    bool init();

    // The key as a NUL-terminated text; empty before init().
    const char* getScrambleKey() const { return scrambleKey; }
    // Tests scramble fixtures with a key of their own; at most 12 characters are kept.
    void setScrambleKey(const char* key);

private:
    char scrambleKey[kScrambleKeyLength + 1];
};

extern DataLoader gDataLoader;
